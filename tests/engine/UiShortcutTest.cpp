// Keyboard shortcuts on buttons and toggles: a key presses its widget as a click would, and only
// a widget a finger could press now (active, enabled, interactable, not behind a panel).
#include <gtest/gtest.h>


#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/BehaviourRegistry.h"
#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/SceneDocument.h"
#include "engine/UiButton.h"
#include "engine/UiShortcut.h"
#include "engine/UiSystem.h"
#include "engine/UiToggle.h"
#include "engine/World.h"
#include "support/ScratchDir.h"

namespace {

// Presses keys in a scene of real widgets and checks what their bindings report. The probe sits at
// the scene's root under the name the bindings target, and notes each call it gets. Each test
// builds widget JSON, loads it under a canvas that fills the view, then sends one key per frame
// and reads the probe's lists. The component types, the probe's class and the UI system are all
// registered before a scene is loaded, because loading looks the types up by name.
class KeyProbe : public eng::Behaviour {
public:
    std::vector<int> picks;
    std::vector<bool> toggles;  // isOn as each change saw it

    static void describe(eng::ClassBuilder<KeyProbe>& c) {
        c.message("OnPick", &KeyProbe::onPick);
        c.message("OnToggle", &KeyProbe::onToggle);
    }
    void onPick(int v) { picks.push_back(v); }
    // The binding passes "self", so id is the toggle's own object. Reading isOn here shows that
    // the state has changed before the binding is called.
    void onToggle(eng::ObjectId id) { toggles.push_back(world().get(id)->get<eng::UiToggle>()->isOn); }
};

// keys is pasted in as raw JSON, which lets a test pass a malformed list. extra goes in front of
// "components" and so must end in a comma when it is not empty. n comes back as the argument of
// OnPick and tells the buttons apart.
std::string button(const std::string& name, int x, int n, const std::string& keys, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", )" + extra + R"("components": [
        {"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0], "position": [)" + std::to_string(x) + R"(, 100], "size": [80, 80]},
        {"type": "UiImage", "color": "#cc2222"},
        {"type": "UiButton", "onClick": {"target": "probe", "behaviour": "KeyProbe", "method": "OnPick", "arg": )" +
           std::to_string(n) + R"(}},
        {"type": "UiShortcut", "keys": )" + keys + "}]}";
}

class UiShortcutTest : public ::testing::Test {
protected:
    UiShortcutTest() {
        reg.add<KeyProbe>("KeyProbe");
        eng::registerPhysicsComponents(types);
        eng::registerUiComponents(types);
        log.setEcho(false);
        log.setCapture(true);
        world.addSystem(&ui);
    }
    std::string write(const std::string& json) { return scratch.write("shortcut.json", json); }
    void load(const std::string& widgets) {
        world.loadSceneNow(write(R"({"objects": [{"name": "probe", "components": [{"type": "KeyProbe"}]},
          {"name": "Canvas", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1]}],
           "children": [)" + widgets + "]}]}"));
        world.frame(0);
    }
    // The press and the frame belong together: a shortcut answers only in the frame where its key
    // goes down.
    void key(const std::string& name) {
        world.input().pressKey(name);
        world.frame(0);
    }
    KeyProbe& probe() { return *world.findByPath("probe")->get<KeyProbe>(); }

    gbtest::ScratchDir scratch{"shortcut"};  // first, so that it goes after the world
    eng::BehaviourRegistry reg;
    eng::ComponentTypes types;
    eng::Log log;
    eng::Random rnd{1};
    eng::UiSystem ui{log, std::string(GB_SOURCE_DIR) + "/assets/sprites"};
    eng::World world{reg, types, log, rnd};  // goes before the UI it refers to
};

TEST_F(UiShortcutTest, AKeyPressesItsWidgetOnceAsAClickWould) {
    load(button("a", 0, 1, R"(["Q", "space"])") + "," + button("b", 100, 2, R"(["2"])") + "," +
         R"({"name": "t", "components": [
              {"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0], "position": [200, 100], "size": [80, 80]},
              {"type": "UiToggle", "onChange": {"target": "probe", "behaviour": "KeyProbe", "method": "OnToggle", "arg": "self"}},
              {"type": "UiShortcut", "keys": ["f"]}]})");
    key("q");
    key("space");
    key("2");
    // No widget lists "w", so it adds nothing to the picks.
    key("w");
    EXPECT_EQ(probe().picks, (std::vector<int>{1, 1, 2})) << "key names from the file are matched in lower case";
    key("f");
    key("f");
    EXPECT_EQ(probe().toggles, (std::vector<bool>{true, false}));
    // A frame without a new press must leave the three picks as they are.
    world.frame(0);
    EXPECT_EQ(probe().picks.size(), 3u) << "only the frame in which the key went down";
}

TEST_F(UiShortcutTest, AKeyReachesOnlyWhatAFingerCould) {
    // Each button is out of reach for its own reason. The cover spans 150 to 450 by 50 to 350, so
    // it hides the third button, at 200 to 280 by 100 to 180, entirely, and stays clear of the
    // greyed one, which ends at 80.
    load(button("greyed", 0, 1, R"(["1"])") + "," + button("hidden", 100, 2, R"(["2"])", R"("active": false, )") + "," +
         button("covered", 200, 3, R"(["3"])") + "," +
         R"({"name": "cover", "components": [
              {"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0], "position": [150, 50], "size": [300, 300]},
              {"type": "UiImage", "color": "#00000080", "raycastTarget": true}]})");
    world.findByPath("Canvas/greyed")->get<eng::UiButton>()->interactable = false;
    key("1");
    key("2");
    key("3");
    EXPECT_TRUE(probe().picks.empty());
    world.setActive(*world.findByPath("Canvas/cover"), false);
    key("3");
    // Exactly one 3: the press made while the cover was up was dropped, not kept for later.
    EXPECT_EQ(probe().picks, std::vector<int>{3});
}

TEST_F(UiShortcutTest, KeysMustBeAListOfNames) {
    // In turn: a bare string, an empty list, an entry that is not a string, and an empty name.
    for (const char* keys : {R"("q")", "[]", "[1]", R"([""])"}) {
        EXPECT_THROW(load(button("a", 0, 1, keys)), eng::SceneError) << keys;
    }
}

}  // namespace
