// The UI widgets: anchored layout on the canvas, which widget a press reaches, bindings and the
// runner's click/tap/key, and what the widgets draw (read back from a software surface).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "engine/InputCommands.h"
#include "engine/SceneDocument.h"
#include "engine/ScriptRunner.h"
#include "engine/UiImage.h"
#include "engine/UiSystem.h"
#include "engine/InputText.h"
#include "engine/UiText.h"
#include "engine/UiToggle.h"

namespace {

// The far end of the bindings, and a witness of what reached the field.
class UiProbe : public eng::Behaviour {
public:
    // Raised by both onClick and onPick, so a test that uses the two bindings together reads one
    // running total.
    int clicks = 0;
    // Stays -1 until onPick runs. The buttons in these tests pass positive numbers, so -1 in a
    // case table can stand for "no button acted".
    int lastInt = -1;
    eng::ObjectId lastObject;
    std::vector<bool> toggleStates;  // isOn as each change binding saw it
    int taps = 0;
    // Both points of the last tap seen; taps tells whether there has been one at all.
    eng::Vec2 tapWorld, tapScreen;
    int backKeys = 0;

    // Ties the method names used in scene JSON to the C++ handlers. The handler's parameter type
    // matters too: OnPick takes an int, so a binding that gives it "self" or no argument is
    // refused at load, which BadBindingsStopTheLoad relies on.
    static void describe(eng::ClassBuilder<UiProbe>& c) {
        c.message("OnClick", &UiProbe::onClick);
        c.message("OnPick", &UiProbe::onPick);
        c.message("OnToggle", &UiProbe::onToggle);
    }
    // The id comes from the binding argument "self", which stands for the object that carries the
    // button, not for the probe that receives the call.
    void onClick(eng::ObjectId id) {
        ++clicks;
        lastObject = id;
    }
    void onPick(int v) {
        ++clicks;
        lastInt = v;
    }
    void onToggle(eng::ObjectId id) {
        // The toggle is read during the call, so the list shows whether isOn had already flipped
        // when the binding ran. An id that finds no object records false. An object that is found
        // must carry a UiToggle, as its pointer is used unchecked.
        const eng::GameObject* o = world().get(id);
        toggleStates.push_back(o && o->get<eng::UiToggle>()->isOn);
    }
    // Reads the input once per frame, as game code on the field would. A press that a widget took
    // gives no worldTap here, and a tap or key that lasted two frames would be counted twice.
    void update() override {
        if (input().worldTap()) {
            ++taps;
            tapWorld = input().pointerWorld;
            tapScreen = input().pointerScreen;
        }
        if (input().backKey()) ++backKeys;
    }
};

// A scene with one probe and a stretched canvas holding `widgets` (JSON objects, comma-separated).
std::string uiScene(const std::string& widgets) {
    // The tail closes, in order, the children list, the Canvas object, the objects list and the
    // document. An empty `widgets` therefore leaves a valid canvas with no children. Paths in the
    // tests start with "Canvas/" because of the parent named here.
    return R"({"objects": [
      {"name": "probe", "components": [{"type": "UiProbe"}]},
      {"name": "Canvas", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1]}],
       "children": [)" +
           widgets + "]}]}";
}

// A button at (x, y) of size (w, h) on the canvas, top-left pivot, calling OnPick with `n`.
std::string button(const std::string& name, int x, int y, int w, int h, int n, const std::string& extra = "",
                   const std::string& children = "") {
    // `extra` is spliced in just before the "onClick" key, so it must be empty or whole key-value
    // pairs that end in a comma, such as "interactable": false followed by a comma. `children` is
    // a comma-separated list of objects; when it is empty the key is left out altogether.
    std::ostringstream s;
    s << R"({"name": ")" << name << R"(", "components": [)"
      << R"({"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0], "position": [)" << x << ", " << y << R"(], "size": [)" << w
      << ", " << h << "]},"
      << R"({"type": "UiImage", "color": "#cc2222"},)"
      << R"({"type": "UiButton", )" << extra
      << R"("onClick": {"target": "probe", "behaviour": "UiProbe", "method": "OnPick", "arg": )" << n << "}}]"
      << (children.empty() ? "" : R"(, "children": [)" + children + "]") << "}";
    return s.str();
}

// A plain object placed like button(), top-left at (x, y) on its parent. `components` is the JSON
// of the further components without a leading comma, since that is added here; an empty string
// leaves the UiRect alone.
std::string box(const std::string& name, int x, int y, int w, int h, const std::string& components) {
    std::ostringstream s;
    s << R"({"name": ")" << name << R"(", "components": [)"
      << R"({"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0], "position": [)" << x << ", " << y << R"(], "size": [)" << w
      << ", " << h << "]}" << (components.empty() ? "" : ", " + components) << "]}";
    return s.str();
}

// A software surface to draw on, read back pixel by pixel. The UI's textures for it go with it.
class Surface {
public:
    // The software renderer draws straight into surface_'s memory, which is what lets at() read
    // the result without a window or a read-back call.
    Surface(eng::UiSystem& ui, int w, int h) : ui_(ui), w_(w), h_(h) {
        // RGBA32 puts the bytes in memory as R, G, B, A whatever the machine's byte order; at()
        // depends on that.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        clear();
    }
    ~Surface() {
        // The order matters: textures belong to their renderer, so the UI must drop them while it
        // still exists, and the renderer must go before the surface it draws into. The UiSystem is
        // held by reference and has to outlive this object.
        ui_.releaseRenderer(renderer_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    SDL_Renderer* renderer() const { return renderer_; }
    void clear() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    // Starts from black each time, so the pixels read afterwards come from this draw alone and not
    // from an earlier scene.
    void draw(eng::World& world) {
        clear();
        // The scale is output pixels per canvas pixel, with the canvas 720 high: a 320x180 surface
        // gives 0.25, so a widget at (400, 200) lands at (100, 50).
        ui_.draw(world, renderer_, {w_, h_, static_cast<float>(h_) / 720.0f});
        // SDL may queue render commands. Without the flush the surface could be read before they
        // have been carried out.
        SDL_RenderFlush(renderer_);
    }
    SDL_Color at(int x, int y) const {
        // Rows are stepped by pitch, in bytes, because a row may be padded beyond w * 4. The point
        // is not checked, so x and y must lie within the surface.
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // One channel above 60 is enough, so a pure red or blue pixel counts, while black and the
    // faintest edge pixels do not. A dark grey such as #333333 (51 in each channel) would not
    // count either.
    bool lit(int x, int y) const {
        const SDL_Color c = at(x, y);
        return c.r > 60 || c.g > 60 || c.b > 60;
    }
    // Lit pixels within [x0, x1) x [y0, y1), and their bounding box.
    struct Spread {
        // With no lit pixel the minima stay huge and the maxima stay -1, so the box means
        // something only when count is above 0; tests check that first. maxX and maxY are the last
        // lit pixels themselves, not one past them.
        int count = 0, minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
        std::uint64_t hash = 0;
    };
    Spread spread(int x0, int y0, int x1, int y1) const {
        Spread s;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                if (!lit(x, y)) continue;
                ++s.count;
                s.minX = std::min(s.minX, x), s.maxX = std::max(s.maxX, x);
                s.minY = std::min(s.minY, y), s.maxY = std::max(s.maxY, y);
                // Mixes position and red value in scan order, so a glyph that moves or changes
                // shade gives another number. Overflow just wraps, as the type is unsigned. It
                // serves to compare two draws for equality and has no meaning by itself.
                s.hash = s.hash * 31 + static_cast<std::uint64_t>(y * 4096 + x + at(x, y).r);
            }
        return s;
    }
    int width() const { return w_; }
    int height() const { return h_; }

private:
    eng::UiSystem& ui_;
    int w_, h_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Same scale rule as Surface::draw, for tests that need the layout without drawing: 1920x1080
// gives 1.5, and so a canvas 1920 / 1.5 = 1280 wide.
eng::Viewport viewportFor(int w, int h) { return {w, h, static_cast<float>(h) / 720.0f}; }

// A small tolerance, since the boxes come out of divisions and scales that are not exact in float.
void expectBox(const eng::UiBox& a, const eng::UiBox& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.w, b.w, 1e-3);
    EXPECT_NEAR(a.h, b.h, 1e-3);
}

class UiTest : public fixture::EngineTest {
protected:
    // The component types and the probe must be known before any loadJson, as the scenes name
    // them. The ui member is already constructed when this body runs, so its address can be handed
    // to the world, which then drives it in every frame().
    UiTest() {
        eng::registerUiComponents(types);
        reg.add<UiProbe>("UiProbe");
        world->addSystem(&ui);
    }

    // Looked up by name at each call rather than kept, because each loadJson brings a new probe
    // with its counters back at their starting values.
    UiProbe& probe() { return beh<UiProbe>("probe"); }
    // The pointer goes down (and, unless held, up again) at a canvas point in this frame.
    void press(eng::Vec2 screen, bool held = false) {
        world->input().pressPointer(screen, {screen.x / 100, screen.y / 100});
        // Set after pressPointer so that it has the last word: with false, the press and the
        // release both fall in the one frame run below, which makes a complete click.
        world->input().pointerHeld = held;
        frame();
    }
    void draw(Surface& s) { s.draw(*world); }

    eng::UiSystem ui{log, std::string(GB_SOURCE_DIR) + "/assets/sprites"};
};

// ------------------------------------------------------------------------------------------------
// Layout

TEST_F(UiTest, AnchoredRectsFollowTheCanvas) {
    // Loaded once for all screen sizes. The loop only changes the viewport, so the boxes must
    // follow the new canvas without a reload.
    loadJson(uiScene(R"(
      {"name": "corner", "components": [{"type": "UiRect", "anchor": [1, 0], "pivot": [1, 0], "position": [-20, 20], "size": [200, 80]}]},
      {"name": "inset", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [10, 10], "offsetMax": [-10, -10]}],
       "children": [{"name": "foot", "components": [{"type": "UiRect", "anchor": [0.5, 1], "pivot": [0.5, 1], "position": [0, -5], "size": [50, 20]}]}]},
      {"name": "half", "scale": 0.5, "components": [{"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0], "position": [100, 100], "size": [200, 100]}],
       "children": [{"name": "fill", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [20, 0], "offsetMax": [0, 0]}]}]},
      {"name": "picture", "components": [{"type": "UiRect", "size": [1280, 720], "shrinkToFit": true}],
       "children": [{"name": "button", "components": [{"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0], "position": [32, 24], "size": [200, 60]}]}]}
    )"));
    struct Case {
        int width, height;
        float canvasWidth;  // the canvas is always 720 high; wider screens widen it
    };
    // The canvas width is width / (height / 720): 2560x1080 has scale 1.5 and gives 1706.67, and
    // 1024x768 has scale 1.0667 and gives 960. That last one is the only canvas narrower than the
    // 1280 picture, so it is the case that makes it shrink.
    for (const Case& c : {Case{1280, 720, 1280}, Case{1920, 1080, 1280}, Case{2560, 1080, 2560 / 1.5f}, Case{1024, 768, 960}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ui.setViewport(viewportFor(c.width, c.height));
        const float W = c.canvasWidth;
        EXPECT_FLOAT_EQ(ui.canvas().w, W);
        // Pinned to the top-right corner: the same 20 px margin on every screen.
        const eng::UiBox corner = ui.rectOf(obj("Canvas/corner"));
        // The pivot is the rect's own right edge, so that edge sits 20 in from the canvas and the
        // left edge a further 200: W - 20 - 200.
        EXPECT_NEAR(corner.x, W - 220, 1e-3);
        EXPECT_NEAR(corner.right(), W - 20, 1e-3);
        EXPECT_FLOAT_EQ(corner.y, 20);
        EXPECT_FLOAT_EQ(corner.h, 80);
        // Stretched with a 10 px inset; the child sits at its parent's bottom centre.
        expectBox(ui.rectOf(obj("Canvas/inset")), {10, 10, W - 20, 700});
        const eng::UiBox foot = ui.rectOf(obj("Canvas/inset/foot"));
        EXPECT_NEAR(foot.centre().x, W / 2, 1e-3);
        // The inset box runs from 10 to 710, and the child's bottom edge is 5 above that.
        EXPECT_FLOAT_EQ(foot.bottom(), 705);
        // A half-scale parent shrinks about its pivot (top-left) and takes its children along.
        expectBox(ui.rectOf(obj("Canvas/half")), {100, 100, 100, 50});
        // The offset of 20 is in the parent's unscaled pixels: halved it moves the left edge from
        // 100 to 110, and the width becomes (200 - 20) * 0.5 = 90.
        expectBox(ui.rectOf(obj("Canvas/half/fill")), {110, 100, 90, 50});
        // Shrunk to fit evenly about its centre, never grown; what lies inside shrinks with it.
        const float k = std::min(1.0f, W / 1280);
        // For W = 960, k is 0.75: the picture is 960x540 at (0, 90), and the button inside it
        // lands at (24, 108) with size 150x45. At the wider canvases k stays 1 and only the
        // horizontal centring changes.
        const eng::UiBox pictureBox{(W - 1280 * k) / 2, (720 - 720 * k) / 2, 1280 * k, 720 * k};
        expectBox(ui.rectOf(obj("Canvas/picture")), pictureBox);
        expectBox(ui.rectOf(obj("Canvas/picture/button")), {pictureBox.x + 32 * k, pictureBox.y + 24 * k, 200 * k, 60 * k});
    }
}

// ------------------------------------------------------------------------------------------------
// Which widget a press reaches

TEST_F(UiTest, PressGoesToTheTopmostWidgetThatTakesIt) {
    // Later siblings are drawn over earlier ones. "under" spans x 600-800, y 100-200 and "over"
    // spans x 700-900, y 150-250, so they share only 700-800 by 150-200. The two greyed buttons
    // differ in what lies behind them: the blocking panel or nothing.
    const std::string widgets = box("panel", 100, 100, 400, 300, R"({"type": "UiImage", "color": "#333333", "raycastTarget": true})") +
                                "," + button("greyOnPanel", 150, 150, 100, 50, 4, R"("interactable": false, )") + "," +
                                button("under", 600, 100, 200, 100, 1) + "," + button("over", 700, 150, 200, 100, 2) + "," +
                                button("greyOpen", 600, 400, 200, 100, 3, R"("interactable": false, )") + "," +
                                button("disabled", 900, 100, 100, 100, 6, R"("enabled": false, )") + "," +
                                box("label", 900, 400, 200, 100, R"({"type": "UiText", "text": "plain"})") + "," +
                                button("iconButton", 100, 500, 200, 100, 5, "",
                                       R"({"name": "icon", "components": [{"type": "UiImage", "raycastTarget": true}]})");
    struct Case {
        const char* what;
        eng::Vec2 at;
        int picked;  // -1: no button acted
        bool worldTap;
    };
    const Case cases[] = {
        {"overlap: the later button is on top", {750, 175}, 2, false},
        {"only the lower button", {650, 120}, 1, false},
        {"only the upper button", {850, 240}, 2, false},
        {"greyed button over nothing: a field tap", {700, 450}, -1, true},
        {"greyed button over a blocking panel", {200, 170}, -1, false},
        {"blocking panel", {300, 300}, -1, false},
        {"disabled button: a field tap", {950, 150}, -1, true},
        {"plain label takes nothing", {1000, 450}, -1, true},
        {"a raycast image inside a button presses the button", {150, 550}, 5, false},
        {"empty canvas", {1200, 650}, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reloaded for every case, so that the counts below start from zero and belong to this
        // press alone.
        loadJson(uiScene(widgets));
        press(c.at);
        // Works for the -1 cases as well, because the probe's lastInt starts at -1.
        EXPECT_EQ(probe().lastInt, c.picked);
        // The count is checked beside the number so that an overlap in which both buttons acted
        // would show.
        EXPECT_EQ(probe().clicks, c.picked < 0 ? 0 : 1);
        EXPECT_EQ(probe().taps, c.worldTap ? 1 : 0);
    }
}

TEST_F(UiTest, ButtonActsWhenReleasedOverIt) {
    loadJson(uiScene(button("b", 600, 100, 200, 100, 1)));
    // Starts a press that stays down. press() runs one frame and the next line another, so the
    // button is seen both freshly pressed and still held.
    press({650, 150}, true);
    frame();
    EXPECT_EQ(probe().clicks, 0) << "held: nothing yet";
    EXPECT_EQ(probe().taps, 0) << "the button took the press";
    // The button covers x 600-800, y 100-200, so this point is well clear of it. The press began
    // on the button, but the release decides.
    world->input().pointerScreen = {1000, 600};  // dragged off, then released
    world->input().pointerHeld = false;
    frame();
    EXPECT_EQ(probe().clicks, 0);

    press({650, 150}, true);
    // The pointer has not moved since the press, so this release is over the button and the click
    // comes in the frame that sees it.
    world->input().pointerHeld = false;
    frame();
    EXPECT_EQ(probe().clicks, 1);
    EXPECT_EQ(probe().lastInt, 1);
}

// ------------------------------------------------------------------------------------------------
// Bindings and the runner's commands

class UiScriptTest : public UiTest {
protected:
    // Adds click, tap and key to the runner. The base constructor has already put ui into the
    // world, and the runner member exists by the time this body runs.
    UiScriptTest() { eng::addInputCommands(runner, ui, nullptr); }
    // The error a line gives, or "" when it runs.
    std::string errorOf(const std::string& line) {
        // Only ScriptError is turned into text; any other exception still ends the test as a
        // failure. A line that wrongly runs returns "", which matches none of the expected
        // messages.
        try {
            runner.runLine(line);
        } catch (const eng::ScriptError& e) {
            return e.what();
        }
        return "";
    }
    // Declared before runner because runner is built with them and members are constructed in
    // declaration order.
    std::ostringstream out, err;
    eng::ScriptRunner runner{*world, out, err};
};

// One widget for each way a click can go: two working buttons with different argument kinds, a
// greyed one, one whose component is disabled, one under an inactive parent, an object with
// nothing to click, and a toggle whose checkmark is given by a path relative to itself.
const char* kBindings = R"(
  {"name": "self", "components": [{"type": "UiRect"},
    {"type": "UiButton", "onClick": {"target": "probe", "behaviour": "UiProbe", "method": "OnClick", "arg": "self"}}]},
  {"name": "seven", "components": [{"type": "UiRect"},
    {"type": "UiButton", "onClick": {"target": "probe", "behaviour": "UiProbe", "method": "OnPick", "arg": 7}}]},
  {"name": "grey", "components": [{"type": "UiRect"},
    {"type": "UiButton", "interactable": false, "onClick": {"target": "probe", "behaviour": "UiProbe", "method": "OnPick", "arg": 1}}]},
  {"name": "off", "components": [{"type": "UiRect"},
    {"type": "UiButton", "enabled": false, "onClick": {"target": "probe", "behaviour": "UiProbe", "method": "OnPick", "arg": 1}}]},
  {"name": "closed", "active": false, "children": [{"name": "inner", "components": [{"type": "UiRect"},
    {"type": "UiButton", "onClick": {"target": "probe", "behaviour": "UiProbe", "method": "OnPick", "arg": 1}}]}]},
  {"name": "label", "components": [{"type": "UiRect"}, {"type": "UiText", "text": "hello"}]},
  {"name": "toggle", "components": [{"type": "UiRect"},
    {"type": "UiToggle", "checkmark": "./check", "onChange": {"target": "probe", "behaviour": "UiProbe", "method": "OnToggle", "arg": "self"}}],
   "children": [{"name": "check", "components": [{"type": "UiImage"}]}]}
)";

TEST_F(UiScriptTest, ClickCallsTheBoundMethodWithItsArgument) {
    loadJson(uiScene(kBindings));
    // Taken before the command, because the frame that delivers the click is run by the command
    // itself and not by the test.
    const long long before = world->frameCount();
    runner.runLine("click Canvas/self");
    EXPECT_EQ(world->frameCount(), before + 1) << "click runs one frame";
    EXPECT_EQ(probe().clicks, 1);
    // "self" in the binding arrives as the id of the clicked object.
    EXPECT_EQ(probe().lastObject, obj("Canvas/self").id());
    // A bare name finds the object too, without its path from the canvas.
    runner.runLine("click seven");
    // Two, not one: onClick and onPick share the counter.
    EXPECT_EQ(probe().clicks, 2);
    EXPECT_EQ(probe().lastInt, 7);
    EXPECT_EQ(probe().taps, 0) << "a click is no tap on the field";
}

TEST_F(UiScriptTest, ToggleFlipsAndItsBindingSeesTheNewState) {
    loadJson(uiScene(kBindings));
    // The scene text does not switch the check object off itself; the toggle, which starts off,
    // has done so by the time the load is over.
    EXPECT_FALSE(obj("Canvas/toggle/check").activeSelf()) << "off: no checkmark";
    runner.runLine("click Canvas/toggle");
    EXPECT_TRUE(obj("Canvas/toggle").get<eng::UiToggle>()->isOn);
    EXPECT_TRUE(obj("Canvas/toggle/check").activeSelf());
    runner.runLine("click Canvas/toggle");
    // The binding is called after the flip. Were it called before, the same two clicks would have
    // recorded false, true.
    EXPECT_EQ(probe().toggleStates, (std::vector<bool>{true, false}));
    EXPECT_FALSE(obj("Canvas/toggle/check").activeSelf());
    // Set from game code: no binding call, the checkmark follows.
    obj("Canvas/toggle").get<eng::UiToggle>()->setIsOn(true, false);
    EXPECT_TRUE(obj("Canvas/toggle/check").activeSelf());
    EXPECT_EQ(probe().toggleStates.size(), 2u);
}

TEST_F(UiScriptTest, CommandsRefuseWhatAPlayerCouldNotDo) {
    loadJson(uiScene(kBindings));
    // Messages are compared whole. Greyed, disabled and hidden buttons all give the same reason,
    // while a missing object, a wrong kind of object and a malformed line each have their own.
    const std::pair<const char*, const char*> cases[] = {
        {"click Canvas/grey", "'Canvas/grey' is not interactable"},
        {"click Canvas/off", "'Canvas/off' is not interactable"},
        {"click Canvas/closed/inner", "'Canvas/closed/inner' is not interactable"},
        {"click Canvas/label", "no button or toggle on 'Canvas/label'"},
        {"click nobody", "no object 'nobody'"},
        {"click", "expected click PATH"},
        {"tap 1", "expected tap X Y"},
        {"tap 1 up", "expected tap X Y, got 'up'"},
        {"key", "expected key NAME"},
    };
    for (const auto& [line, message] : cases) EXPECT_EQ(errorOf(line), message) << line;
    // Checked at the end for all lines together: a command that reported its error but still
    // pressed the button would show here.
    EXPECT_EQ(probe().clicks, 0);
}

TEST_F(UiScriptTest, TapAndKeyLastOneFrame) {
    loadJson(uiScene(""));
    // Given in world units; the command works out the screen point from the camera.
    runner.runLine("tap 1 -1");
    EXPECT_EQ(probe().taps, 1);
    EXPECT_TRUE((probe().tapWorld == eng::Vec2{1, -1}));
    // A camera of size 2 shows 4 units over 720 pixels, so 180 pixels a unit. From the centre
    // (640, 360), x is 640 + 180 and y is 360 + 180, since world y points up and screen y down.
    EXPECT_TRUE((probe().tapScreen == eng::Vec2{820, 540})) << "size-2 camera on the 1280x720 canvas";
    runner.runLine("key escape");
    EXPECT_EQ(probe().backKeys, 1);
    // A further frame without input: had the tap or the key stayed set, the counts would go to 2.
    frame();
    EXPECT_EQ(probe().taps, 1);
    EXPECT_EQ(probe().backKeys, 1);
}

TEST_F(UiTest, BadBindingsStopTheLoad) {
    auto scene = [](const std::string& binding) {
        // The binding is pasted in as the whole value of onClick. The second object, "empty", has
        // no components, which gives one case a target that exists but lacks the behaviour.
        return uiScene(R"({"name": "b", "components": [{"type": "UiRect"}, {"type": "UiButton", "onClick": )" + binding +
                       "}]}, {\"name\": \"empty\"}");
    };
    // Each reason is only a part of the message. The two "takes" cases fail on the argument's
    // type, as OnPick needs an int; 2.5 is refused as an argument of any kind.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"target": "Canvas/nope", "behaviour": "UiProbe", "method": "OnClick", "arg": "self"})", "missing object 'Canvas/nope'"},
        {R"({"target": "Canvas/empty", "behaviour": "UiProbe", "method": "OnClick", "arg": "self"})", "has no behaviour 'UiProbe'"},
        {R"({"target": "probe", "behaviour": "Nobody", "method": "OnClick"})", "unknown behaviour 'Nobody'"},
        {R"({"target": "probe", "behaviour": "UiProbe", "method": "OnNothing"})", "has no method 'OnNothing'"},
        {R"({"target": "probe", "behaviour": "UiProbe", "method": "OnPick", "arg": "self"})", "takes"},
        {R"({"target": "probe", "behaviour": "UiProbe", "method": "OnPick"})", "takes"},
        {R"({"target": "probe", "behaviour": "UiProbe", "method": "OnPick", "arg": 2.5})", "\"self\" or a whole number"},
        {R"({"behaviour": "UiProbe", "method": "OnPick", "arg": 1})", "target"},
    };
    for (const auto& [binding, reason] : cases) {
        SCOPED_TRACE(binding);
        try {
            loadJson(scene(binding));
            // Reached only when the load did not throw, which is the failure this test looks for.
            ADD_FAILURE() << "loaded";
        } catch (const eng::SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
            // The error must lead to the place to mend: the field names the component and key, and
            // the object is the button that holds the binding, not the target it names.
            EXPECT_NE(e.field.find("UiButton.onClick"), std::string::npos) << e.field;
            EXPECT_EQ(e.object, "Canvas/b");
        }
    }
}

// ------------------------------------------------------------------------------------------------
// Drawing

TEST_F(UiTest, FillAmountCoversThatPartOfTheImage) {
    // A solid image file, so that the texture path is checked beside the plain colour.
    const std::string solid = scratch.file("ui_solid.bmp");
    {
        // White, so that tinting it with the white of the scenes gives the same pixels as a plain
        // colour, and one table of expectations serves both.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        ASSERT_EQ(SDL_SaveBMP(s, solid.c_str()), 0);
        SDL_FreeSurface(s);
    }
    // Radial fills start at the top and turn clockwise unless told otherwise. An eighth is 45
    // degrees: seen from the centre (150, 100), the point (160, 60) lies about 14 degrees from the
    // top and is covered, while (190, 90) lies about 76 degrees round and is not.
    struct Case {
        const char* fill;  // scene keys
        float covered;     // fraction of the box
        // A negative `in` means that nothing is covered, so there is no lit point to look for.
        eng::Vec2 in, out; // output pixels inside and outside the covered part
    };
    // The box is (100, 50)-(200, 150) in output pixels: 400x400 reference pixels at scale 1/4.
    const Case cases[] = {
        {R"("fillAmount": 0.6)", 0.6f, {110, 100}, {190, 100}},
        {R"("fillAmount": 0.3, "fillOrigin": "right")", 0.3f, {190, 100}, {110, 100}},
        {R"("fillAmount": 0.25, "fillMethod": "vertical")", 0.25f, {150, 145}, {150, 60}},
        {R"("fillAmount": 0.5, "fillMethod": "vertical", "fillOrigin": "top")", 0.5f, {150, 55}, {150, 145}},
        {R"("fillAmount": 0.125, "fillMethod": "radial")", 0.125f, {160, 60}, {190, 90}},
        {R"("fillAmount": 0.25, "fillMethod": "radial")", 0.25f, {175, 75}, {125, 75}},
        {R"("fillAmount": 0.75, "fillMethod": "radial")", 0.75f, {125, 125}, {125, 75}},
        {R"("fillAmount": 0.25, "fillMethod": "radial", "counterClockwise": true)", 0.25f, {125, 75}, {175, 75}},
        {R"("fillAmount": 0)", 0.0f, {-1, -1}, {150, 100}},
        {R"("fillAmount": 1, "enabled": false)", 0.0f, {-1, -1}, {150, 100}},
    };
    Surface s(ui, 320, 180);
    // Every fill is drawn both as a plain colour and from the image file, with the same expected
    // result.
    for (const std::string& image : {std::string(), solid}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.fill) + (image.empty() ? " (colour)" : " (image)"));
            loadJson(uiScene(box("bar", 400, 200, 400, 400,
                                 R"({"type": "UiImage", "image": ")" + image + R"(", "color": "#ffffff", )" + c.fill + "}")));
            draw(s);
            // The box is 100x100 output pixels, hence 10000. The tolerance of 0.02 is 200 pixels,
            // or two columns, which leaves room for the edges of the slanted cuts.
            const float covered = static_cast<float>(s.spread(100, 50, 200, 150).count) / 10000.0f;
            EXPECT_NEAR(covered, c.covered, 0.02f);
            // The count over the whole surface equals the count in the box only if no pixel was
            // lit elsewhere.
            EXPECT_EQ(s.spread(0, 0, 320, 180).count, s.spread(100, 50, 200, 150).count) << "nothing outside the box";
            if (c.in.x >= 0) {
                EXPECT_TRUE(s.lit(static_cast<int>(c.in.x), static_cast<int>(c.in.y)));
            }
            EXPECT_FALSE(s.lit(static_cast<int>(c.out.x), static_cast<int>(c.out.y)));
        }
    }
}

TEST_F(UiTest, FilledImagesShowTheirOwnPartOfTheirPage) {
    // halves.svg (left red, right blue) shares a texture page with the disc drawn before it: a cut
    // or a fan of it must take the image's own part of the page, at the right place within it.
    const std::string sprites = std::string(GB_SOURCE_DIR) + "/tests/fixtures/sprites/";
    // The radial cases look at row 60, not 75: the fan's centre is (150, 75), so row 75 would lie
    // right on the line between two quarters. At row 60 the two points are clearly in the upper
    // left and the upper right quarter.
    struct Case {
        const char* fill;
        int row;               // output pixel row of the two probes, at x = 125 (red half) and 175 (blue half)
        bool red, blue;        // whether each half shows there (else it is cut away: dark)
    };
    // The image is drawn at (100, 50)-(200, 100) in output pixels, its halves split at x = 150.
    const Case cases[] = {
        {R"("fillAmount": 1)", 75, true, true},
        {R"("fillAmount": 0.5)", 75, true, false},
        {R"("fillAmount": 0.5, "fillOrigin": "right")", 75, false, true},
        {R"("fillAmount": 0.25, "fillMethod": "radial")", 60, false, true},
        {R"("fillAmount": 0.25, "fillMethod": "radial", "counterClockwise": true)", 60, true, false},
    };
    Surface s(ui, 320, 180);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        // The disc goes first, and its 200x200 box ends at (50, 50) in output pixels, well away
        // from the points that are read.
        loadJson(uiScene(box("disc", 0, 0, 200, 200, R"({"type": "UiImage", "image": ")" + sprites + R"(disc.svg"})") + "," +
                         box("halves", 400, 200, 400, 200,
                             R"({"type": "UiImage", "image": ")" + sprites + R"(halves.svg", "color": "#ffffff", )" + c.fill + "}")));
        draw(s);
        // The colour limits are strict so that a pixel from the other half or from the disc would
        // not pass for the right one.
        const SDL_Color left = s.at(125, c.row), right = s.at(175, c.row);
        EXPECT_EQ(left.r > 200 && left.g < 40 && left.b < 40, c.red) << "red half";
        EXPECT_EQ(right.b > 200 && right.r < 40 && right.g < 40, c.blue) << "blue half";
        // "Not red" could still be a wrong colour, so a half that is cut away must also be dark.
        EXPECT_EQ(s.lit(125, c.row), c.red);
        EXPECT_EQ(s.lit(175, c.row), c.blue);
    }
}

TEST_F(UiTest, PanelsButtonsAndTheirLooks) {
    Surface s(ui, 320, 180);
    // Rounded corners cut the corner pixels only.
    for (const bool rounded : {false, true}) {
        // A radius of 80 is 20 output pixels at this scale, enough to clear the outermost corner
        // pixels while the middles of the edges stay lit.
        loadJson(uiScene(box("panel", 400, 200, 400, 400,
                             std::string(R"({"type": "UiImage", "color": "#ffffff", "cornerRadius": )") + (rounded ? "80" : "0") + "}")));
        draw(s);
        EXPECT_EQ(s.lit(100, 50), !rounded);
        EXPECT_EQ(s.lit(199, 149), !rounded);
        EXPECT_TRUE(s.lit(150, 100));
        EXPECT_TRUE(s.lit(100, 100));
        EXPECT_TRUE(s.lit(150, 50));
    }

    // A greyed button: its image and what is inside it lose their colour.
    for (const bool interactable : {true, false}) {
        SCOPED_TRACE(interactable ? "interactable" : "greyed");
        loadJson(uiScene(button("b", 400, 200, 400, 400, 1, interactable ? "" : R"("interactable": false, )",
                                box("inner", 0, 0, 100, 100, R"({"type": "UiImage", "color": "#2255ee"})"))));
        draw(s);
        // The inner box covers (100, 50)-(125, 75) in output pixels, so the second point is on it
        // and the first is on the bare button.
        const SDL_Color outer = s.at(180, 130), inner = s.at(105, 55);
        // The button's #cc2222 is (204, 34, 34) and the inner #2255ee is (34, 85, 238). Both pass
        // their limits when drawn as they are, and must fail them when greyed.
        EXPECT_EQ(outer.r > 150 && outer.g < 60, interactable) << int(outer.r) << "," << int(outer.g);
        EXPECT_EQ(inner.b > 150 && inner.r < 80, interactable) << int(inner.r) << "," << int(inner.b);
        if (!interactable) {
            // Failing the colour limits is not enough, since a darker red would too. The channels
            // must have come close together: red and green of the button start 170 apart.
            EXPECT_LT(std::abs(outer.r - outer.g), 50);
            EXPECT_LT(std::abs(inner.b - inner.r), 50);
        }
    }

    // Held, the button is darker and a little smaller; released, it is itself again once the
    // press look has passed.
    loadJson(uiScene(button("b", 400, 200, 400, 400, 1)));
    draw(s);
    // Taken before the press, as the reference for both the darker look and the return to normal.
    const SDL_Color idle = s.at(150, 100);
    // Only the second column from the left edge: lit at full size, dark as soon as the button has
    // drawn in from its sides.
    EXPECT_TRUE(s.lit(101, 100));
    press({600, 400}, true);
    draw(s);
    EXPECT_LT(s.at(150, 100).r, idle.r);
    EXPECT_FALSE(s.lit(101, 100));
    world->input().pointerHeld = false;
    frame();
    EXPECT_EQ(probe().clicks, 1);
    // The press look's length counted in frames at 60 a second; the 2 extra make up for the
    // fraction the cast drops and carry it past the end.
    frame(static_cast<int>(eng::UiSystem::kPressLookSeconds * 60) + 2);
    draw(s);
    // Exactly equal, not just near: no trace of the press look may remain.
    EXPECT_EQ(s.at(150, 100).r, idle.r);
    EXPECT_TRUE(s.lit(101, 100));
}

TEST_F(UiTest, TextDrawsItsTextAndFollowsChanges) {
    // The label's rect is (400, 200)-(800, 400) on the canvas.
    auto label = [](const std::string& keys) {
        return uiScene(box("label", 400, 200, 400, 200, R"({"type": "UiText", "text": "Hi", "size": 40, )" + keys + "}"));
    };
    // At 1280x720 the scale is 1, so output pixels and canvas pixels are the same here.
    Surface s(ui, 1280, 720);
    loadJson(label(R"("color": "#ffffff")"));
    draw(s);
    const Surface::Spread hi = s.spread(0, 0, 1280, 720);
    // Stops the test when too little was drawn, as the widths and heights compared below would
    // then mean nothing.
    ASSERT_GT(hi.count, 100);
    EXPECT_GE(hi.minX, 400);
    EXPECT_GE(hi.minY, 200);

    // Changes the live component without a reload, so the next draw has to notice that the text is
    // no longer the one it drew.
    obj("Canvas/label").get<eng::UiText>()->setText("Hello there");
    draw(s);
    const Surface::Spread hello = s.spread(0, 0, 1280, 720);
    EXPECT_GT(hello.count, hi.count);
    EXPECT_GT(hello.maxX - hello.minX, 2 * (hi.maxX - hi.minX));
    obj("Canvas/label").get<eng::UiText>()->setText("Hi");
    draw(s);
    EXPECT_EQ(s.spread(0, 0, 1280, 720).hash, hi.hash) << "the same text draws the same pixels";

    // Twice the output scale, twice the glyphs.
    Surface big(ui, 2560, 1440);
    // The label reads "Hi" again by now, so this is comparable with the first draw. The same
    // UiSystem serves both surfaces, each with a renderer of its own.
    draw(big);
    const Surface::Spread twice = big.spread(0, 0, 2560, 1440);
    // Not exactly 2, because glyphs are fitted to whole pixels at each size.
    EXPECT_NEAR(static_cast<double>(twice.maxY - twice.minY) / (hi.maxY - hi.minY), 2.0, 0.2);
}

TEST_F(UiTest, TextAlignsAndWrapsInItsRect) {
    // The first case gives no verticalAlign and expects the text at the top, which pins down the
    // default as well.
    struct Case {
        const char* keys;
        char horizontal, vertical;  // where the lit pixels sit: l/c/r, t/m/b
    };
    const Case cases[] = {
        {R"("align": "left")", 'l', 't'},
        {R"("align": "centre", "verticalAlign": "middle")", 'c', 'm'},
        {R"("align": "right", "verticalAlign": "bottom")", 'r', 'b'},
    };
    Surface s(ui, 1280, 720);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        loadJson(uiScene(box("label", 400, 200, 400, 200, R"({"type": "UiText", "text": "Abc", "size": 40, )" + std::string(c.keys) + "}")));
        draw(s);
        const Surface::Spread t = s.spread(0, 0, 1280, 720);
        ASSERT_GT(t.count, 0);
        // Lit pixels do not start right at the rect's edge: glyphs have some space at their sides
        // and a line has room above and below its letters.
        const int margin = 16;
        if (c.horizontal == 'l') {
            EXPECT_LT(t.minX - 400, margin);
        }
        if (c.horizontal == 'r') {
            EXPECT_LT(800 - t.maxX, margin);
        }
        if (c.horizontal == 'c') {
            EXPECT_NEAR((t.minX + t.maxX) / 2.0, 600, margin);
        }
        if (c.vertical == 't') {
            EXPECT_LT(t.minY - 200, margin);
        }
        if (c.vertical == 'b') {
            EXPECT_LT(400 - t.maxY, margin);
        }
        if (c.vertical == 'm') {
            EXPECT_NEAR((t.minY + t.maxY) / 2.0, 300, margin);
        }
    }

    // A long line in a narrow rect: wrapped, it stays inside the width on several lines.
    const std::string longText = R"("text": "one two three four five six seven", "size": 24)";
    for (const bool wrap : {false, true}) {
        loadJson(uiScene(box("label", 100, 100, 200, 400,
                             R"({"type": "UiText", )" + longText + R"(, "wrap": )" + (wrap ? "true" : "false") + "}")));
        draw(s);
        const Surface::Spread t = s.spread(0, 0, 1280, 720);
        // The rect spans x 100-300. Without wrapping the line has to run past 300, which shows
        // that the text is long enough for the wrapped case to prove something.
        EXPECT_EQ(t.maxX < 300, wrap);
        // A single line at size 24 stays within 50 pixels of height, so more than that means
        // several lines.
        EXPECT_EQ(t.maxY - t.minY > 50, wrap);
    }
}

TEST(UiTextDrawable, ARunawayTextIsCutAtALineOrACharacterWithinTheLimits) {
    using eng::UiText;
    std::string lines;
    for (int i = 0; i < 50000; ++i) lines += "line\n";
    const std::string wide = "\xC3\xA9";  // one two-byte character
    // Made only of two-byte characters and longer than the limit. By itself the byte limit falls
    // between two characters; with an "a" in front everything shifts by one and the limit falls
    // inside a character, so the cut must step back one byte.
    std::string bytes;
    while (bytes.size() < UiText::kMaxDrawnBytes + 1) bytes += wide;
    struct Case {
        const char* what;
        std::string text;
        bool cut;
        std::size_t bytes;  // of the drawn text before "..."; 0: the text whole
    } cases[] = {
        {"short", "Clicks: 2\nsound on", false, 0},
        {"exactly the limits", std::string(UiText::kMaxDrawnBytes, 'a'), false, 0},
        {"50,000 lines", lines, true, 100 * 5 - 1},
        {"bytes, at a character's edge", bytes, true, UiText::kMaxDrawnBytes},
        {"bytes, inside a character", "a" + bytes, true, UiText::kMaxDrawnBytes - 1},
    };
    // For the 50,000 lines the expected length is 100 lines of 5 bytes less the last newline, 499
    // bytes, with "..." put straight after the last word kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the wrong answer, so the check below fails unless drawable() writes the flag
        // in both cases.
        bool cut = !c.cut;
        const std::string drawn = UiText::drawable(c.text, &cut);
        EXPECT_EQ(cut, c.cut);
        if (!c.cut) {
            EXPECT_EQ(drawn, c.text);
            continue;
        }
        EXPECT_EQ(drawn, c.text.substr(0, c.bytes) + "...");
        EXPECT_EQ(eng::InputText::firstBadUtf8(drawn), std::string::npos) << "never half a character";
    }
}

TEST_F(UiTest, ARunawayTextIsDrawnCutWithOneLogLineNotRenderedWholeEveryFrame) {
    std::string text;
    for (int i = 0; i < 50000; ++i) text += "a line of the runaway text\n";
    loadJson(uiScene(box("label", 0, 0, 1280, 720, R"({"type": "UiText", "size": 10, "text": "short"})")));
    obj("Canvas/label").get<eng::UiText>()->setText(text);  // as a language value or a script would
    Surface s(ui, 320, 180);
    // Several draws of an unchanged text, so that a message logged at every draw could be told
    // from one logged once.
    for (int i = 0; i < 3; ++i) draw(s);
    const eng::UiText::Drawn d = obj("Canvas/label").get<eng::UiText>()->drawn;
    EXPECT_GT(d.lines, 90);
    // One more than the limit is allowed for in the count of lines.
    EXPECT_LE(d.lines, eng::UiText::kMaxDrawnLines + 1);
    int told = 0;
    // Each comparison adds 0 or 1, which counts the log lines that mention the cut.
    for (const std::string& l : log.lines()) told += l.find("is drawn cut") != std::string::npos;
    EXPECT_EQ(told, 1) << "cut once, not at every draw";
    EXPECT_GT(s.spread(0, 0, 320, 180).count, 100) << "what is kept is drawn";
}

TEST_F(UiTest, AButtonUnderARestingMouseShowsTheHoverLook) {
    // The button covers (100, 50)-(200, 150) in output pixels; the mouse rests at its centre.
    struct Case {
        const char* what;
        // `over` is the input's pointerOver flag. The pointer's position is the same in all cases,
        // so the last one shows that position alone does not make a hover.
        bool interactable, over;
        bool hovered;
    };
    const Case cases[] = {
        {"hovered", true, true, true},
        {"greyed: no hover", false, true, false},
        {"the mouse has left the window", true, false, false},
    };
    Surface s(ui, 320, 180);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadJson(uiScene(button("b", 400, 200, 400, 400, 1, c.interactable ? "" : R"("interactable": false, )")));
        draw(s);
        // Sampled before the mouse is placed, as the look to compare with; a greyed button is thus
        // compared with its own grey.
        const SDL_Color plain = s.at(150, 100);
        world->input().pointerScreen = {600, 400};
        world->input().pointerOver = c.over;
        // The hover is worked out in a frame, not in draw(), so one must run before the second
        // sample.
        frame();
        draw(s);
        const SDL_Color now = s.at(150, 100);
        // Green is the channel to watch because the button's #cc2222 has little of it, which
        // leaves plenty of room to brighten.
        EXPECT_EQ(now.g > plain.g + 10, c.hovered) << int(plain.g) << " -> " << int(now.g);
        // Cleared so that the next case takes its plain sample without a mouse over the button.
        world->input().pointerOver = false;
    }
}

TEST_F(UiTest, ShrinkToFitLowersTheSizeUntilTheLabelFits) {
    // A 300x60 rect; DejaVu Sans at 30 px is about 18 px a letter.
    struct Case {
        // shrinkToFit is the smallest share of the size allowed: 0.6 of 30 is 18, and 0 turns
        // shrinking off. By the 18 px estimate, 19 characters need about 342 px and fit after a
        // little shrinking; 36 characters still need about 389 px at size 18, so they do not fit
        // on one line but do on two.
        const char* text;
        const char* keys;
        int lines;
        bool fits, smaller;
    };
    const Case cases[] = {
        {"Short", R"("shrinkToFit": 0.6)", 1, true, false},
        {"Rather longer words", R"("shrinkToFit": 0.6)", 1, true, true},
        {"Rather longer words", R"("shrinkToFit": 0)", 1, false, false},
        {"Far too many words for one line here", R"("shrinkToFit": 0.6)", 1, false, true},
        {"Far too many words for one line here", R"("shrinkToFit": 0.6, "wrap": true)", 2, true, true},
    };
    Surface s(ui, 1280, 720);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.keys);
        loadJson(uiScene(box("label", 100, 100, 300, 60,
                             std::string(R"({"type": "UiText", "size": 30, "text": ")") + c.text + "\", " + c.keys + "}")));
        draw(s);
        const eng::UiText::Drawn d = obj("Canvas/label").get<eng::UiText>()->drawn;
        EXPECT_EQ(d.lines, c.lines);
        EXPECT_EQ(d.fits, c.fits);
        // Text that does not fit in the end is still drawn smaller, so `smaller` and `fits` are
        // separate answers.
        EXPECT_EQ(d.size < 30, c.smaller) << d.size;
        // The floor, 30 * 0.6. It holds for the unshrunk cases too, which stay at 30.
        EXPECT_GE(d.size, 18);
        const Surface::Spread t = s.spread(0, 0, 1280, 720);
        // Only text reported as fitting has to stay inside the rect, whose right and bottom edges
        // are 100 + 300 and 100 + 60.
        if (c.fits) {
            EXPECT_LE(t.maxX, 400);
            EXPECT_LE(t.maxY, 160);
        }
    }
}

}  // namespace
