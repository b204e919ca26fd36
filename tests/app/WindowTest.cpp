// The window's side of the app: SDL events become the frame's input, the start scene falls back
// rather than failing, and the runner's screenshot command writes what the camera sees.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Camera.h"
#include "engine/WindowBackend.h"
#include "lib/GameApp.h"
#include "lib/WindowLoop.h"
#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;

using gbtest::GameRun;
using gbtest::runGame;
using gbtest::slurp;

const std::string kDemoScene = std::string(GB_SOURCE_DIR) + "/tests/fixtures/scenes/RenderDemo.json";

// The event is zeroed first, so fields not set here are 0. The default which of 0 stands for a
// real mouse; SDL_TOUCH_MOUSEID marks a press that SDL made up from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Positions are fractions of the window from 0 to 1, as SDL reports touches, not pixels: 0.25 of a
// width of 1280 is pixel 320.
SDL_Event finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The scancode is looked up from the key code through SDL's current keymap, since a real event
// carries both and the capture test reads the physical key.
SDL_Event key(SDL_Keycode k, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class WindowLoopTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, so data already exists when its
    // path is read here. The helper is static because the game, and with it the fixture, is not
    // yet complete at this point.
    WindowLoopTest() : game(options(data)) {}
    static app::Options options(const gbtest::ScratchDir& dataDir) {
        app::Options o;
        o.seed = 1;
        o.dataDir = dataDir.path().string();  // not the user's own store and log
        return o;
    }
    void SetUp() override {
        try {
            // The backend throws when it cannot open a window, which skips the test on a machine
            // without a display. TearDown still runs then, and resetting the empty pointers does
            // nothing.
            window = std::make_unique<eng::WindowBackend>("test", 1280, 720);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no video driver here: " << e.what();
        }
        game.log().setEcho(false);
        game.world().loadSceneNow(kDemoScene);
        // The camera stands off the origin, so a conversion that forgets its position gives a
        // wrong x in the tests. The output size has to match the window, because pixels are turned
        // into world units by it.
        game.world().camera().position = {1, 0};
        game.world().camera().setOutputSize(window->width(), window->height());
        loop = std::make_unique<app::WindowLoop>(game.world(), *window);
    }
    void TearDown() override {
        // The loop was built on the window, so it goes first.
        loop.reset();
        window.reset();
    }
    eng::Input& input() { return game.world().input(); }

    gbtest::ScratchDir data{"window"};  // before the game, which writes there until it goes
    app::GameApp game;
    std::unique_ptr<eng::WindowBackend> window;
    std::unique_ptr<app::WindowLoop> loop;
};

TEST_F(WindowLoopTest, PointerPressesAndDragsArriveInReferenceAndWorldPositions) {
    // The expected world positions below are worked out for 1280x720 and mean nothing at another
    // size.
    ASSERT_EQ(window->width(), 1280);
    // Ignored: a press synthesised from a touch, and the right button.
    EXPECT_TRUE(loop->handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    loop->handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    EXPECT_FALSE(input().pointerWentDown());

    // The view is 4 units high, so 720 pixels make 180 pixels a unit. Pixel 640,180 is the middle
    // column and 180 pixels above the middle row, which gives world 1,1 with the camera at 1,0.
    loop->handle(mouseButton(SDL_MOUSEBUTTONDOWN, 640, 180));
    EXPECT_TRUE(input().pointerWentDown());
    EXPECT_TRUE(input().worldTap());
    EXPECT_TRUE(input().pointerHeld);
    EXPECT_EQ(input().pointerScreen, (eng::Vec2{640, 180}));
    EXPECT_NEAR(input().pointerWorld.x, 1, 1e-4);  // the camera's centre in x, one unit above
    EXPECT_NEAR(input().pointerWorld.y, 1, 1e-4);

    loop->handle(mouseMotion(1280, 720));  // dragged to the bottom-right corner
    EXPECT_EQ(input().pointerScreen, (eng::Vec2{1280, 720}));
    // Half the view is 2 units high and 2 * 16/9 = 3.56 wide, so the bottom-right corner is at x =
    // 1 + 3.56 and y = 0 - 2.
    EXPECT_NEAR(input().pointerWorld.x, 1 + 2 * 16.0 / 9.0, 1e-3);
    EXPECT_NEAR(input().pointerWorld.y, -2, 1e-4);
    loop->handle(mouseButton(SDL_MOUSEBUTTONUP, 1280, 720));
    EXPECT_FALSE(input().pointerHeld);
    // Up, the mouse is followed too, for the hover look, until it leaves the window.
    loop->handle(mouseMotion(320, 360));
    EXPECT_EQ(input().pointerScreen, (eng::Vec2{320, 360}));
    EXPECT_TRUE(input().pointerOver);
    EXPECT_FALSE(input().pointerHeld);
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    loop->handle(leave);
    EXPECT_FALSE(input().pointerOver);

    // A whole world frame has to pass before the press is forgotten; the events above all belong
    // to one frame, however many there were.
    game.world().frame(1.0 / 60);
    EXPECT_FALSE(input().pointerWentDown()) << "a press belongs to one frame";

    // Fingers report fractions of the window.
    loop->handle(finger(SDL_FINGERDOWN, 0.25f, 0.5f));
    EXPECT_TRUE(input().pointerWentDown());
    EXPECT_EQ(input().pointerScreen, (eng::Vec2{320, 360}));
    // Pixel 320 is 320 pixels left of the middle, and 320 / 180 = 16/9 units, so x is 1 - 1.78 =
    // -0.78.
    EXPECT_NEAR(input().pointerWorld.x, 1 - 16.0 / 9.0, 1e-3);
    loop->handle(finger(SDL_FINGERUP, 0.25f, 0.5f));
    EXPECT_FALSE(input().pointerHeld);
    EXPECT_FALSE(input().pointerOver) << "a finger does not hover";
}

TEST_F(WindowLoopTest, KeysArriveByLowercaseNameAndTheWindowKeepsItsOwn) {
    // The names are what game code asks for, so they have to match exactly. A keypad digit shares
    // the name of the ordinary digit, while the keypad's Enter keeps a name of its own.
    const std::pair<SDL_Keycode, const char*> names[] = {
        {SDLK_ESCAPE, "escape"}, {SDLK_SPACE, "space"}, {SDLK_f, "f"}, {SDLK_p, "p"}, {SDLK_m, "m"},
        {SDLK_q, "q"},           {SDLK_w, "w"},         {SDLK_e, "e"}, {SDLK_1, "1"}, {SDLK_5, "5"},
        {SDLK_KP_3, "3"},        {SDLK_RIGHT, "right"}, {SDLK_LEFT, "left"}, {SDLK_RETURN, "return"},
        {SDLK_KP_ENTER, "keypad enter"},
    };
    for (auto [k, name] : names) {
        EXPECT_EQ(app::WindowLoop::keyName(k), name);
        loop->handle(key(k));
        EXPECT_TRUE(input().keyWentDown(name)) << name;
    }
    // No frame has run since the loop began, so the first press, escape, is still there to be
    // seen. The frame below then drops all of them at once.
    EXPECT_TRUE(input().backKey());
    game.world().frame(1.0 / 60);
    EXPECT_FALSE(input().keyWentDown("q"));

    // The last key of the frame comes with its physical key and the Alt state, for capturing.
    loop->handle(key(SDLK_k, KMOD_RALT));
    ASSERT_TRUE(input().lastKey());
    EXPECT_EQ(input().lastKey()->name, "k");
    EXPECT_EQ(input().lastKey()->scancode, SDL_SCANCODE_K);
    EXPECT_TRUE(input().lastKey()->alt);
    game.world().frame(1.0 / 60);
    // The captured key lasts one frame like the presses, so whoever wants it must read it in the
    // frame in which it came.
    EXPECT_FALSE(input().lastKey());

    loop->handle(key(SDLK_q, KMOD_NONE, true));
    EXPECT_FALSE(input().keyWentDown("q")) << "a held key's repeats are not new presses";

    // F11 and Alt+Enter switch full screen and are not game keys.
    const bool wasFull = window->fullscreen();
    // Handled here means consumed: the result is still true, because false is kept for the request
    // to quit. The state is compared with the one before, so two switches must lead back to it
    // whatever the window started as.
    EXPECT_TRUE(loop->handle(key(SDLK_F11)));
    EXPECT_FALSE(input().keyWentDown("f11"));
    EXPECT_NE(window->fullscreen(), wasFull);
    EXPECT_TRUE(loop->handle(key(SDLK_RETURN, KMOD_LALT)));
    EXPECT_FALSE(input().keyWentDown("return"));
    EXPECT_EQ(window->fullscreen(), wasFull);
    loop->handle(key(SDLK_RETURN));
    EXPECT_TRUE(input().keyWentDown("return")) << "Enter alone is an ordinary key";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(loop->handle(quit));
}

TEST(StartScene, FallsBackToTheDemoThenToAnEmptyWorld) {
    // The expected fallback depends on the assets present: the demo scene if its file exists,
    // otherwise no scene, which is an empty name and a world without roots.
    const std::string demo = fs::exists(app::GameApp::assetsDir() + "/scenes/Demo.json") ? "Demo" : "";
    const gbtest::ScratchDir scratch("start-scene");
    const std::string broken = scratch.write("broken.json", "{ not json");
    struct Case {
        std::string scene, opened;
    } cases[] = {{kDemoScene, "RenderDemo"}, {"NoSuchScene", demo}, {broken, demo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        app::Options o;
        o.scene = c.scene;
        o.dataDir = scratch.file("data");  // not the user's own store and log
        app::GameApp game(o);
        game.log().setEcho(false);
        // Capturing has to start before the scene is opened, or the line about the miss would not
        // be among those checked below.
        game.log().setCapture(true);
        EXPECT_EQ(game.openStartScene(), c.opened);
        EXPECT_EQ(game.world().sceneName(), c.opened);
        if (c.opened.empty()) {
            EXPECT_TRUE(game.world().roots().empty());
        }
        if (c.scene != kDemoScene) {
            EXPECT_FALSE(game.log().lines().empty()) << "the miss is logged";
        }
    }
}

TEST(Screenshot, WritesThePngAtTheSizeAskedAndSaysNothing) {
    // The fixture scene reaches its images from assets/sprites; here they are named outright, so
    // that the test does not depend on that folder.
    std::string json = slurp(kDemoScene);
    const std::string from = "../../tests/fixtures/sprites/", to = std::string(GB_SOURCE_DIR) + "/tests/fixtures/sprites/";
    // Each round searches from the start again, so this ends only because the absolute path put in
    // does not contain the relative one taken out.
    for (std::size_t at; (at = json.find(from)) != std::string::npos;) json.replace(at, from.size(), to);
    const gbtest::ScratchDir scratch("screenshot");
    const std::string sceneFile = scratch.write("RenderDemo.json", json);
    const std::string png = scratch.file("shot.png");
    const GameRun r = runGame("load " + sceneFile + "\nscreenshot " + png + "\n", "--headless --script - --size 320x180");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "") << "screenshot prints nothing on success";
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 320);
    EXPECT_EQ(s->h, 180);
    // RGBA32 means the bytes red, green, blue, alpha in this order in memory on any machine, so
    // the pixel reader below does not depend on the format the PNG was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    auto pixel = [&](int x, int y) {
        // Rows are stepped by pitch, not by width times 4, because a surface may pad its rows.
        const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    EXPECT_EQ(pixel(2, 2), 0x3b4a7a) << "the scene's background";
    EXPECT_EQ(pixel(160, 175), 0x6b4a2b) << "the ground strip at the bottom";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
}

// A failing command ends the script with status 2 and names its line. The second command would
// print something, so the empty output shows that it was not run.
TEST(Screenshot, AnUnwritablePathIsAScriptError) {
    const GameRun r = runGame("screenshot /nonexistent-folder/x.png\nget state\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 1: cannot write /nonexistent-folder/x.png"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "the run stops at the bad line";
}

}  // namespace
