// The slider: dragging sets its value along the track, values are clamped and rounded to the step,
// the fill and handle show it, its binding hears each change; the runner's slide; the UI scale.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/InputCommands.h"
#include "engine/ScriptRunner.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "engine/UiSlider.h"
#include "engine/UiSystem.h"

namespace {

// Drags, sets and scripts a slider in a loaded scene and checks its value, its fill and handle,
// and the calls its binding makes. The probe records the value at the moment of each call, which
// shows both how often the binding fires and that the value is already set by then. Pointer input
// is fed to the world one frame at a time, while the runner's commands go through the same UI
// system. The scale test reuses the scene's corner button to check that hits follow the scaled
// layout.
class SliderProbe : public eng::Behaviour {
public:
    std::vector<float> seen;  // the value as each change binding saw it
    int picks = 0;

    static void describe(eng::ClassBuilder<SliderProbe>& c) {
        c.message("OnSlide", &SliderProbe::onSlide);
        c.message("OnPick", &SliderProbe::onPick);
    }
    void onSlide(eng::ObjectId id) {
        const eng::GameObject* o = world().get(id);
        // -1 lies outside the scene's 0 to 100, so a vanished object would show up in the list.
        seen.push_back(o ? o->get<eng::UiSlider>()->value : -1);
    }
    void onPick(int) { ++picks; }
};

// A 400 px track from x = 400 to 800 at y = 300..340: 0..100 in steps of 5, starting at 20; a
// greyed slider; a button at the top-left corner.
const char* kScene = R"({"objects": [
  {"name": "probe", "components": [{"type": "SliderProbe"}]},
  {"name": "Canvas", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1]}], "children": [
    {"name": "volume", "components": [
       {"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0], "position": [400, 300], "size": [400, 40]},
       {"type": "UiImage", "color": "#333333"},
       {"type": "UiSlider", "minValue": 0, "maxValue": 100, "step": 5, "value": 20, "fill": "./fill", "handle": "./handle",
        "onChange": {"target": "probe", "behaviour": "SliderProbe", "method": "OnSlide", "arg": "self"}}],
     "children": [
       {"name": "fill", "components": [{"type": "UiImage", "color": "#f2c14e"}]},
       {"name": "handle", "components": [{"type": "UiRect", "anchor": [0, 0.5], "size": [30, 50]}, {"type": "UiImage"}]}]},
    {"name": "grey", "components": [
       {"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0], "position": [400, 500], "size": [400, 40]},
       {"type": "UiSlider", "interactable": false}]},
    {"name": "corner", "components": [
       {"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0], "position": [0, 0], "size": [100, 100]},
       {"type": "UiButton", "onClick": {"target": "probe", "behaviour": "SliderProbe", "method": "OnPick", "arg": 1}}]}]}]})";

// The base fixture supplies the world, registries and log, which exist before the UI and the
// runner here are built on them. Tests reach widgets by path on each call, so a lookup follows
// whichever scene is loaded.
class UiSliderTest : public fixture::EngineTest {
protected:
    // Types and the probe are registered before the scene loads, since its JSON names them. The
    // input commands give the runner slide, click and focus.
    UiSliderTest() {
        eng::registerUiComponents(types);
        reg.add<SliderProbe>("SliderProbe");
        world->addSystem(&ui);
        eng::addInputCommands(runner, ui, nullptr);
        loadJson(kScene);
    }
    SliderProbe& probe() { return beh<SliderProbe>("probe"); }
    eng::UiSlider& slider() { return *obj("Canvas/volume").get<eng::UiSlider>(); }
    // One frame with the pointer at `at` on the canvas: going down, held, or just released.
    void pointer(eng::Vec2 at, bool down, bool held) {
        eng::Input& in = world->input();
        if (down) in.pressPointer(at, {0, 0});
        else in.pointerScreen = at;
        // Set after either branch, so down without held is a press and release within one frame.
        in.pointerHeld = held;
        frame();
    }
    // Gives the message of a ScriptError, or an empty string if the line ran. Other exceptions
    // pass through and fail the test.
    std::string errorOf(const std::string& line) {
        try {
            runner.runLine(line);
        } catch (const eng::ScriptError& e) {
            return e.what();
        }
        return "";
    }

    eng::UiSystem ui{log, std::string(GB_SOURCE_DIR) + "/assets/sprites"};
    std::ostringstream out, err;
    eng::ScriptRunner runner{*world, out, err};
};

TEST_F(UiSliderTest, DragFollowsThePointerFromPressToRelease) {
    struct Move {
        const char* what;
        float x;
        bool down, held;
        float value;
    };
    // The rows run in order and each starts from the drag and value the last one left. The value
    // is (x - 400) / 400 * 100, rounded to 5: 532 gives 33, nearest to 35, and 534 gives 33.5,
    // also 35.
    const Move moves[] = {
        {"press at the middle", 600, true, true, 50},
        {"drag to a third: rounded to the step", 532, false, true, 35},
        {"a small move within the step: no change", 534, false, true, 35},
        {"past the right end: the maximum", 1100, false, true, 100},
        {"past the left end: the minimum", 100, false, true, 0},
        {"released off the track: the value stays", 100, false, false, 0},
        {"moving after the release changes nothing", 700, false, false, 0},
        {"a press and release in one frame sets it too", 700, true, false, 75},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        pointer({m.x, 320}, m.down, m.held);
        EXPECT_FLOAT_EQ(slider().value, m.value);
    }
    // Eight moves make five calls, because the other three leave the value as it was.
    EXPECT_EQ(probe().seen, (std::vector<float>{50, 35, 100, 0, 75})) << "one call per change, after it";
    // The fill and the handle show the value.
    EXPECT_FLOAT_EQ(obj("Canvas/volume/fill").get<eng::UiImage>()->fillAmount, 0.75f);
    // 75 % along the track is 400 + 0.75 * 400 = 700.
    EXPECT_NEAR(ui.rectOf(obj("Canvas/volume/handle")).centre().x, 700, 1e-3);
}

TEST_F(UiSliderTest, ValuesAreClampedAndRoundedToTheStep) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float min, max, step, set, expected;
    };
    // Steps are counted from the minimum: 160 in 75..200 is 3.4 steps of 25 up, so 3, giving 75 +
    // 75 = 150. With a step of 30, 100 is 3.33 steps up and lands on 90, not on the maximum. A
    // step of 0 means no rounding.
    const Case cases[] = {
        {0, 100, 5, 42, 40},   {0, 100, 5, 43, 45},    {0, 100, 5, -10, 0},     {0, 100, 5, 130, 100},
        {75, 200, 25, 160, 150}, {75, 200, 25, 190, 200}, {0, 100, 30, 100, 90},  // the last step stops short
        {0, 1, 0, 0.37f, 0.37f}, {0, 100, 5, nan, 20},  // not a number: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " step " + std::to_string(c.step) + " set " +
                     std::to_string(c.set));
        eng::UiSlider& s = slider();
        s.minValue = c.min;
        s.maxValue = c.max;
        s.step = c.step;
        // Written straight to the field, so each case starts from the same value; it is also what
        // the not-a-number case must keep.
        s.value = 20;
        s.setValue(c.set, false);
        EXPECT_FLOAT_EQ(s.value, c.expected);
    }
    EXPECT_TRUE(probe().seen.empty()) << "without notify the binding hears nothing";
}

TEST_F(UiSliderTest, RunnerSlideSetsItAsADragWould) {
    const long long before = world->frameCount();
    // 62 is 12.4 steps of 5, so it rounds to 60, and asking for 60 next is no change.
    runner.runLine("slide Canvas/volume 62");
    EXPECT_EQ(world->frameCount(), before + 1) << "slide runs one frame";
    EXPECT_FLOAT_EQ(slider().value, 60);
    runner.runLine("slide Canvas/volume 60");
    EXPECT_EQ(probe().seen, (std::vector<float>{60})) << "no change, no call";
    // The first two name a slider that is greyed and an object that has none; the next two give a
    // bad and a missing value. A slider is no target for click, and focus accepts only "lost".
    const std::pair<const char*, const char*> cases[] = {
        {"slide Canvas/grey 1", "'Canvas/grey' is not interactable"},
        {"slide Canvas/corner 1", "no slider on 'Canvas/corner'"},
        {"slide Canvas/volume loud", "expected slide PATH VALUE, got 'loud'"},
        {"slide Canvas/volume", "expected slide PATH VALUE"},
        {"click Canvas/volume", "no button or toggle on 'Canvas/volume'"},
        {"focus found", "expected focus lost"},
    };
    for (const auto& [line, message] : cases) EXPECT_EQ(errorOf(line), message) << line;
    // None of the refused lines may have moved the slider.
    EXPECT_FLOAT_EQ(slider().value, 60);
}

TEST_F(UiSliderTest, BadSlidersStopTheLoad) {
    // In turn: a range with no width, a negative step, a value outside the range the slider has
    // when none is given, and text where a number belongs.
    const char* cases[] = {
        R"("minValue": 1, "maxValue": 1)",
        R"("step": -1)",
        R"("value": 2)",
        R"("maxValue": "loud")",
    };
    for (const char* fields : cases) {
        SCOPED_TRACE(fields);
        const std::string scene =
            std::string(R"({"objects": [{"name": "s", "components": [{"type": "UiRect"}, {"type": "UiSlider", )") + fields + "}]}]}";
        // Accepts whatever standard exception is thrown: the test fixes that the load fails, not
        // how.
        EXPECT_THROW(loadJson(scene), std::exception);
    }
}

TEST_F(UiSliderTest, UiScaleGrowsTheCanvasUpToWhereItStillFits) {
    struct Case {
        float requested;
        int width, height;
        float applied;
    };
    // The canvas is 720 / scale high, so 720 / 1.125 = 640 is the lowest allowed. A request is
    // first held to 0.75..2, then to what fits: 5 becomes 2 and then 1.125. On 1920 x 1080, 1.1
    // leaves 654.5 and passes unchanged.
    const Case cases[] = {
        {1, 1280, 720, 1},       {0.75f, 1280, 720, 0.75f},  // smaller always applies
        {2, 1280, 720, 1.125f},  // held at a 640 px high canvas
        {1.1f, 1920, 1080, 1.1f}, {2, 2560, 1080, 1.125f},   // wide screens: the height holds it
        {2, 1024, 768, 1},       // 4:3: already narrower than the smallest canvas
        {5, 1280, 720, 1.125f},  {0.1f, 1280, 720, 0.75f},   // the player's range is 0.75..2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.requested) + " on " + std::to_string(c.width) + "x" + std::to_string(c.height));
        ui.setScale(c.requested);
        // The last field is window pixels per canvas unit before the UI scale, for example 1080 /
        // 720 = 1.5.
        ui.setViewport({c.width, c.height, static_cast<float>(c.height) / 720.0f});
        EXPECT_FLOAT_EQ(ui.appliedScale(), c.applied);
        EXPECT_NEAR(ui.canvas().h, 720 / c.applied, 1e-2);
    }
    // At 75 % the corner button covers 75 x 75 pixels of the unscaled canvas the pointer reports.
    ui.setScale(0.75f);
    // With one pixel per unit, the pointer positions below can be read directly as pixels.
    ui.setViewportSource([] { return eng::Viewport{1280, 720, 1.0f}; });
    pointer({70, 70}, true, false);
    EXPECT_EQ(probe().picks, 1);
    // 90 is inside the button's unscaled 100 but outside its scaled 75, so a hit test that ignored
    // the scale would count a second pick.
    pointer({90, 90}, true, false);
    EXPECT_EQ(probe().picks, 1);
}

}  // namespace
