// The campaign map in a small world: the keys a desktop keyboard sends for Enter, which the headless
// runner cannot name, and a map whose scene lacks the fade.
#include <gtest/gtest.h>

#include <string>

#include "core/CoreFixture.h"
#include "engine/Input.h"
#include "engine/UiSystem.h"
#include "ui/MenuBehaviours.h"
#include "ui/PanelFade.h"
#include "ui/PanelLevelMap.h"

namespace {

// Builds a scene with six nights, night0 to night5, each an image with a button, and lists their
// names in the same order in the map's nights array. withFade decides only whether a PanelFade
// object follows.
std::string sceneJson(bool withFade) {
    std::string nodes, refs;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "night" + std::to_string(i);
        // The entry can end in a comma because the PanelLevelMap object always follows the nights;
        // in refs the separator goes before each name but the first.
        nodes += R"({"name": ")" + name + R"(", "components": [{"type": "UiImage"}, {"type": "UiButton"}]},)";
        refs += std::string(i ? ", " : "") + "\"" + name + "\"";
    }
    std::string json = R"({"objects": [)" + nodes +
                       R"({"name": "PanelLevelMap", "components": [{"type": "PanelLevelMap", "nights": [)" + refs + "]}]}";
    if (withFade) json += R"(, {"name": "PanelFade", "components": [{"type": "UiImage"}, {"type": "PanelFade"}]})";
    return json + "]}";
}

class LevelMapTest : public coretest::CoreTest {
protected:
    // Registration comes before any loadJson, since the scene text names its components by type.
    LevelMapTest() {
        ui::registerMenuBehaviours(reg);
        eng::registerUiComponents(types);
    }

    // The key is queued first and then one frame runs, so the checks after a press see its effect.
    void press(const std::string& key) {
        world->input().pressKey(key);
        world->frame(1.0 / 60.0);
    }
    const ui::PanelLevelMap& map() { return *obj("PanelLevelMap").get<ui::PanelLevelMap>(); }
};

// With levelPassed 2 the first night not yet won has index 2; one press of left goes to index 1,
// the pick expected here.
TEST_F(LevelMapTest, EitherEnterKeyPlaysTheSelection) {
    for (const char* key : {"return", "keypad enter"}) {
        SCOPED_TRACE(key);
        newSession(platform);  // no fade code and no night picked by the case before
        store.setInt("levelPassed", 2);
        loadJson(sceneJson(true));
        press("left");
        press(key);
        EXPECT_EQ(ui::PanelFade::returnType(*world), 3);
        EXPECT_EQ(core::GameData::getInstance(*world).pickedLevel, 1);
        EXPECT_TRUE(map().leaving);
    }
}

// Flag, fade code and pick are checked together, so that a refused departure leaves none of them
// half set.
TEST_F(LevelMapTest, WithoutTheFadeTheMapStaysOpen) {
    loadJson(sceneJson(false));
    press("return");
    EXPECT_FALSE(map().leaving) << "a player can still go back";
    EXPECT_EQ(ui::PanelFade::returnType(*world), -100);
    EXPECT_EQ(core::GameData::getInstance(*world).pickedLevel, core::GameData::kNoPick) << "no battle to take it";
    EXPECT_TRUE(log.contains("level map: no PanelFade in the scene; staying on the map"));
}

}  // namespace
