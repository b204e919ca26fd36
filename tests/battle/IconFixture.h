#pragma once
// The battle's controls as the game ships them: the top bar and the icon row from their scene parts
// (tests/fixtures/scenes/IconsBattle.json), the real battle controller, the UI that routes clicks
// and keys, and a silent audio system for the mute toggles. Stand-ins record what reaches the
// strikes, the tip and the panels. The world is wired to the core as the app wires it (CoreTest).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/HireBehaviours.h"
#include "battle/IconHero.h"
#include "battle/PanelTopBar.h"
#include "battle/TestGenerator.h"
#include "combat/RealUnitTable.h"
#include "core/CoreFixture.h"
#include "core/musicScript.h"
#include "engine/UiImage.h"
#include "engine/UiSystem.h"
#include "engine/UiText.h"
#include "engine/UiToggle.h"

namespace icontest {

// A template, strike or panel: records the messages the controls send it, as "name" or "name:arg".
class IconProbe : public eng::Behaviour {
public:
    std::string label;
    std::vector<std::string> heard;

    static void describe(eng::ClassBuilder<IconProbe>& c) {
        c.field("label", &IconProbe::label);
        c.message("startMove", &IconProbe::startMove);
        c.message("refreshView", &IconProbe::refreshView);
        c.message("notUnlocked", &IconProbe::notUnlocked);
        c.message("PeopleReachLimit", &IconProbe::PeopleReachLimit);
    }
    void startMove() { heard.push_back("startMove"); }
    void refreshView() { heard.push_back("refreshView"); }
    void notUnlocked(int level) { heard.push_back("notUnlocked:" + std::to_string(level)); }
    void PeopleReachLimit() { heard.push_back("PeopleReachLimit"); }
};

class IconTest : public coretest::CoreTest {
protected:
    static constexpr const char* kIcons[] = {"h1", "h2", "h3", "h4", "h5", "s1", "s2", "s3", "superBox"};

    IconTest() {
        battle::registerHireBehaviours(reg, unittest::realUnitTable());
        reg.add<battle::TestGenerator>(battle::TestGenerator::className,
                                       [] { return std::make_unique<battle::TestGenerator>(unittest::realUnitTable()); });
        reg.add<IconProbe>("IconProbe");
        eng::registerUiComponents(types);
        ui = std::make_unique<eng::UiSystem>(log, std::string(GB_SOURCE_DIR) + "/assets/sprites");
        world->addSystem(ui.get());
        addSilentAudio(std::string(GB_SOURCE_DIR) + "/assets");
    }
    ~IconTest() override { world.reset(); }  // before the systems it refers to

    // Loads the fixture at that level code and runs the starts; game time then runs one physics
    // step per step() at time scale 1.
    void load(int level = 0) {
        core::GameData::getInstance(*world).cLevel = level;
        world->loadSceneNow(std::string(GB_SOURCE_DIR) + "/tests/fixtures/scenes/IconsBattle.json");
        world->setTimeScale(1);
        world->frame(0);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world->frame(eng::kStepSeconds, 1);
    }
    // Presses the button or toggle on that object as a finger would (the runner's `click`).
    void click(const std::string& path) {
        eng::GameObject* o = &object(path);
        ASSERT_EQ(eng::UiSystem::canClick(*o), eng::UiSystem::ClickCheck::ok) << path;
        ui->queueClick(o->id());
        world->frame(0);
    }
    void key(const std::string& name) {
        world->input().pressKey(name);
        world->frame(0);
    }

    core::GameData& data() { return core::GameData::getInstance(*world); }
    // "name" or "name/child/...": the first object of that name in scene order, then the path below it.
    eng::GameObject& object(const std::string& path) {
        const std::size_t slash = path.find('/');
        eng::GameObject* o = world->findByPath(path.substr(0, slash));
        if (o && slash != std::string::npos) o = o->child(path.substr(slash + 1));
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    IconProbe& probe(const std::string& path) { return *object(path).get<IconProbe>(); }
    std::vector<std::string>& heard(const std::string& path) { return probe(path).heard; }
    float maskFill(const std::string& icon) { return object(icon + "/iconmask").get<eng::UiImage>()->fillAmount; }
    float opacity(const std::string& icon) { return object(icon).get<eng::UiImage>()->color.a; }
    std::string text(const std::string& path) { return object(path).get<eng::UiText>()->text; }
    eng::UiToggle& toggle(const std::string& path) { return *object(path).get<eng::UiToggle>(); }
    // The heroes on the field (clones tagged "Player").
    std::vector<eng::GameObject*> heroes() {
        std::vector<eng::GameObject*> out;
        for (eng::ObjectId id : world->findWithTag("Player")) out.push_back(world->get(id));
        return out;
    }
    float spawnX() { return object("GameMain").position().x; }

    std::unique_ptr<eng::UiSystem> ui;
};

}  // namespace icontest
