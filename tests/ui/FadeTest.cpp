// The fade that carries every change of scene, in small scenes of its own: the 51 steps of game
// time, the reset of the battle fields just before the load, the scene of each code, and the exit
// panel.
#include <gtest/gtest.h>

#include <string>

#include "core/CoreFixture.h"
#include "engine/UiImage.h"
#include "engine/UiSystem.h"
#include "ui/MenuBehaviours.h"
#include "ui/PanelFade.h"

namespace {

// A world with four tiny scenes that differ only in the name of one marker object. It starts in
// "Start", a scene none of the tested codes leads to, so a change of scene name shows that the
// fade has loaded something.
class FadeTest : public coretest::CoreTest {
protected:
    FadeTest() {
        ui::registerMenuBehaviours(reg);
        eng::registerUiComponents(types);
        // Background loads complete at the end of the frame, as in headless runs.
        eng::WorldConfig cfg{{dir()}};
        cfg.backgroundLoadsWait = true;
        world = std::make_unique<eng::World>(reg, types, log, rnd, cfg);
        newSession(platform);
        // The scene files have to be in the folder before the fade asks for them; "Start" is
        // needed at once, the others when a code is sent.
        for (const char* name : {"Game", "MainMenu", "LevelMenu", "Start"})
            writeFile(std::string(name) + ".json", scene(name));
        world->loadSceneNow("Start");
        world->setTimeScale(1.5);
        world->frame(1.0 / 60.0);
    }

    // Each scene brings its own fade, with a transparent, disabled cover, and its own inactive
    // exit panel, so that both begin idle after every load.
    static std::string scene(const std::string& marker) {
        return R"({"objects": [
            {"name": "music", "components": [{"type": "musicScript"}]},
            {"name": ")" + marker + R"("},
            {"name": "PanelExit", "active": false},
            {"name": "PanelFade", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1]},
              {"type": "UiImage", "color": "#00000000", "enabled": false, "raycastTarget": true}, {"type": "PanelFade"}]}]})";
    }
    // Looked up at each call, because after a load the cover is the new scene's; a reference kept
    // across steps() could outlive its object.
    eng::UiImage& cover() { return *obj("PanelFade").get<eng::UiImage>(); }
    // Runs until exactly n more physics steps have passed.
    void steps(long long n) {
        // Each frame is told how many steps are left, so that a frame at a higher time scale does
        // not run past the target.
        const long long target = world->stepCount() + n;
        while (world->stepCount() < target) world->frame(1.0 / 60.0, static_cast<int>(target - world->stepCount()));
    }
};

TEST_F(FadeTest, DarkensForFiftyOneStepsThenResetsTheBattleAndLoads) {
    struct Case {
        int code;
        const char* scene;
    };
    // Codes 3 and -1 both lead to "Game", so the scene alone cannot tell them apart; the check of
    // returnType below does.
    for (const Case c : {Case{3, "Game"}, Case{-1, "Game"}, Case{2, "LevelMenu"}, Case{1, "MainMenu"}}) {
        SCOPED_TRACE(c.code);
        world->loadSceneNow("Start");
        world->frame(1.0 / 60.0);
        EXPECT_FALSE(cover().enabled) << "an idle fade draws nothing";
        // 7 is only a mark: it differs from the 100 coins of a fresh battle, so the moment of the
        // reset can be seen.
        core::GameData::getInstance(*world).coin = 7;
        world->send(obj("PanelFade").id(), "returnTitle", c.code);
        EXPECT_TRUE(cover().enabled);
        EXPECT_EQ(cover().color.a, 0.0f);
        // Alpha grows by 0.02 a step. Fifty additions would make exactly 1, but in float the sum
        // ends just below it, so it takes step 51 to reach black and load.
        steps(50);
        EXPECT_EQ(world->sceneName(), "Start");
        EXPECT_LT(cover().color.a, 1.0f) << "fifty additions of 0.02 stay just below black";
        EXPECT_GT(cover().color.a, 0.99f);
        EXPECT_EQ(core::GameData::getInstance(*world).coin, 7) << "the battle is reset only at the load";
        steps(1);
        EXPECT_EQ(core::GameData::getInstance(*world).coin, 100);
        EXPECT_EQ(world->sceneName(), c.scene) << "loaded at the end of the 51st step's frame";
        EXPECT_EQ(ui::PanelFade::returnType(*world), c.code) << "the code outlives the scene";
        EXPECT_FALSE(cover().enabled) << "the new scene's fade starts idle: no lightening";
        EXPECT_GE(store.flushes, 1) << "the store is saved before the next scene";
    }
}

// The pause must hold the fade at its first value for 120 frames, and not merely slow it; the same
// fade then finishes in the usual 51 steps at speed 3.
TEST_F(FadeTest, StandsStillWhileTheGameIsPausedAndAnUnknownCodeStaysBlack) {
    world->setTimeScale(0);
    world->send(obj("PanelFade").id(), "returnTitle", 3);
    for (int i = 0; i < 120; ++i) world->frame(1.0 / 60.0);
    EXPECT_EQ(cover().color.a, 0.0f) << "the fade counts game time";
    world->setTimeScale(3);
    steps(51);
    EXPECT_EQ(world->sceneName(), "Game") << "and runs faster at a higher speed, in the same steps";

    // Sent to the fade of the "Game" scene just loaded. 80 steps run well past the 51 of a fade,
    // so a load would have happened by then, and a log line written at each step would be counted
    // more than once.
    world->send(obj("PanelFade").id(), "returnTitle", 7);
    steps(80);
    EXPECT_EQ(world->sceneName(), "Game");
    EXPECT_TRUE(cover().enabled);
    EXPECT_EQ(cover().color.a, 1.0f) << "the screen stays black";
    EXPECT_EQ(logLinesWith("code 7 names no scene"), 1);
}

// The exit panel is inactive in the scene file, so it can only be active here through the message.
TEST_F(FadeTest, ExitShowsTheScenesExitPanel) {
    world->send(obj("PanelFade").id(), "exit");
    EXPECT_TRUE(obj("PanelExit").activeSelf());
}

}  // namespace
