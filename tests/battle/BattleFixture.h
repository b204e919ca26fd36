#pragma once
// The battle flow on a small field (tests/fixtures/scenes/BattleField.json): the real controller,
// wave generator, house and gate bar, with stand-ins for the units that only count what reaches
// them. The world is wired to the core as the app wires it (CoreTest).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/BattleFlowBehaviours.h"
#include "battle/LevelGenerator.h"
#include "battle/TestGenerator.h"
#include "combat/RealUnitTable.h"
#include "combat/UnitFields.h"
#include "core/CoreFixture.h"
#include "engine/SceneDocument.h"
#include "engine/UiSystem.h"

namespace battletest {

// A unit, panel or listener: counts the messages of the battle flow.
class FixtureUnit : public eng::Behaviour {
public:
    std::string label;
    int startMoves = 0;
    int refreshViews = 0;
    int gameWins = 0;
    int gameFails = 0;
    std::vector<int> hurts;

    static void describe(eng::ClassBuilder<FixtureUnit>& c) {
        c.field("label", &FixtureUnit::label);
        c.message("startMove", &FixtureUnit::startMove);
        c.message("refreshView", &FixtureUnit::refreshView);
        c.message("gameWin", &FixtureUnit::gameWin);
        c.message("gameFailed", &FixtureUnit::gameFailed);
        c.message("hurt", &FixtureUnit::hurt);
    }
    void startMove() { ++startMoves; }
    void refreshView() { ++refreshViews; }
    void gameWin() { ++gameWins; }
    void gameFailed() { ++gameFails; }
    void hurt(int damage) { hurts.push_back(damage); }
};

// The gate as the battle flow sees it: a hit-point table per level, hit points, and a death that
// marks the gate destroyed.
class FixtureGate : public eng::Behaviour {
public:
    std::vector<int> gate_hp;
    float hp = 80;

    static void describe(eng::ClassBuilder<FixtureGate>& c) {
        c.field("gate_hp", &FixtureGate::gate_hp);
        c.field("hp", &FixtureGate::hp);
        c.message("hurt", &FixtureGate::hurt);
    }
    void hurt(int damage) {
        hp -= static_cast<float>(damage);
        if (hp > 0) return;
        core::GameData::getInstance(world()).gate_destroyed = true;
        world().remove(objectId());
    }
};

// The house debris: counts its bursts (its first start after being enabled).
class FixtureCrisp : public eng::Behaviour {
public:
    int bursts = 0;
    static void describe(eng::ClassBuilder<FixtureCrisp>& c) { c.state("bursts", &FixtureCrisp::bursts); }
    void start() override { ++bursts; }
};

class BattleTest : public coretest::CoreTest {
protected:
    BattleTest() {
        battle::registerBattleFlowBehaviours(reg, unittest::realUnitTable());
        reg.add<FixtureUnit>("FixtureUnit");
        reg.add<FixtureGate>("FixtureGate");
        reg.add<FixtureCrisp>("houseCrisp");
        eng::registerSpriteComponents(types);
        eng::registerUiComponents(types);
    }

    // Loads the field with overrides such as "GameMain:TestGenerator.isTesting=true" and runs its
    // first frame (the starts run there; no physics step yet).
    void loadField(const std::vector<std::string>& overrides = {}) {
        std::vector<eng::SceneOverride> o;
        for (const auto& text : overrides) o.push_back(eng::SceneOverride::parse(text));
        world->loadSceneNow(std::string(GB_SOURCE_DIR) + "/tests/fixtures/scenes/BattleField.json", o);
        world->frame(1.0 / 60.0);
    }
    // Runs exactly n more physics steps (0.02 s of game time each), in frames of up to eight.
    void runSteps(long long n) {
        const long long target = world->stepCount() + n;
        while (world->stepCount() < target) {
            const double scale = world->timeScale();
            ASSERT_GT(scale, 0) << "time stands still";
            const int left = static_cast<int>(std::min<long long>(8, target - world->stepCount()));
            world->frame(eng::kStepSeconds * 8 / scale, left);
        }
    }
    void runSeconds(double s) { runSteps(eng::stepsFor(s)); }
    // One frame in which no physics step runs: updates and the end-of-frame removals only.
    void frameWithoutSteps() {
        const double scale = world->timeScale();
        world->setTimeScale(0);
        world->frame(1.0 / 60.0);
        world->setTimeScale(scale);
    }

    FixtureUnit& unit(const std::string& path) { return behaviour<FixtureUnit>(path); }
    battle::TestGenerator& controller() { return behaviour<battle::TestGenerator>("GameMain"); }
    battle::LevelGenerator& waves() { return behaviour<battle::LevelGenerator>("enemy"); }
    core::GameData& data() { return core::GameData::getInstance(*world); }

    int interstitialsShown() const {
        int n = 0;
        for (const auto& c : ads.calls) n += c.rfind("showInterstitial", 0) == 0;
        return n;
    }
};

}  // namespace battletest
