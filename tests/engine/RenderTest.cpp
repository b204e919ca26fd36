// Rendering through the off-screen back end: scenes are drawn into a surface and read back pixel by
// pixel, so placement, draw order, tint, mirroring and the camera are checked as the player sees them.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <utility>
#include <sstream>

#include "EngineFixture.h"
#include "engine/Camera.h"
#include "engine/CameraShake.h"
#include "engine/CameraSystem.h"
#include "engine/OffscreenBackend.h"
#include "engine/RenderLayer.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace {

using Rgba = eng::OffscreenBackend::Rgba;

std::string image(const std::string& file) { return std::string(GB_SOURCE_DIR) + "/tests/fixtures/sprites/" + file; }

// One object with a sprite, as scene JSON. `extra` adds object keys; `sprite` adds sprite keys.
std::string spriteObject(const std::string& name, float x, float y, const std::string& sprite,
                         const std::string& extra = "", const std::string& children = "") {
    std::ostringstream o;
    o << R"({"name": ")" << name << R"(", "position": [)" << x << ", " << y << "]" << (extra.empty() ? "" : ", " + extra)
      << R"(, "components": [{"type": "Sprite", )" << sprite << "}]"
      << (children.empty() ? "" : R"(, "children": [)" + children + "]") << "}";
    return o.str();
}

std::string whiteSprite(const std::string& color, float size, const std::string& more = "") {
    std::ostringstream o;
    o << R"("image": ")" << image("white.png") << R"(", "color": ")" << color << R"(", "size": [)" << size << ", " << size << "]"
      << (more.empty() ? "" : ", " + more);
    return o.str();
}

std::string scene(const std::string& objects, const std::string& camera = R"({"size": 2, "background": "#000000"})") {
    return R"({"camera": )" + camera + R"(, "objects": [)" + objects + "]}";
}

bool near(Rgba got, Rgba want, int tolerance = 3) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

std::string str(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a) + ")";
}

constexpr Rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

class RenderTest : public fixture::EngineTest {
protected:
    RenderTest() : renderer(std::string(GB_SOURCE_DIR) + "/tests/fixtures/sprites", log) {
        world->addSystem(&cameras);
        world->addSystem(&renderer);
    }
    ~RenderTest() override { world.reset(); }

    // Loads the scene and draws it into a fresh surface of w x h.
    eng::OffscreenBackend& draw(const std::string& json, int w = 1280, int h = 720) {
        load(json);
        return redraw(w, h);
    }
    void load(const std::string& json) { loadJson(json, "Render"); }
    eng::OffscreenBackend& redraw(int w = 1280, int h = 720) {
        target = std::make_unique<eng::OffscreenBackend>(w, h);
        renderer.renderTo(*world, *target);
        return *target;
    }
    Rgba at(float wx, float wy) {
        eng::Camera c = world->camera();
        c.setOutputSize(target->width(), target->height());
        const eng::Vec2 p = c.worldToScreen({wx, wy});
        return target->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Drawn (non-background) pixels along the output's middle row.
    int drawnWidthOnMiddleRow() {
        int n = 0;
        for (int x = 0; x < target->width(); ++x)
            if (!near(target->pixel(x, target->height() / 2), kBlack, 40)) ++n;
        return n;
    }

    eng::CameraSystem cameras;
    eng::Renderer renderer;
    std::unique_ptr<eng::OffscreenBackend> target;
};

// --- placement and the camera -------------------------------------------------------------------

TEST_F(RenderTest, SpriteLandsWhereTheCameraMapsIt) {
    struct Case {
        int w, h;
        const char* camera;
        float x, y;
        int px, py;  // expected screen pixel of the sprite's centre, worked out by hand
    } cases[] = {
        {1280, 720, R"({"size": 2})", 1, 0.5f, 820, 270},               // 180 px per unit
        {1920, 1080, R"({"size": 2})", 1, 0.5f, 1230, 405},             // 270 px per unit
        {1280, 720, R"({"size": 1, "position": [1, -1]})", 1.5f, -1, 820, 360},
        {320, 180, R"({"size": 2})", -1, -1, 115, 135},                 // 45 px per unit
        {720, 720, R"({"size": 2, "position": [-3, 0]})", -3.5f, 1, 270, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.camera) + " at " + std::to_string(c.w) + "x" + std::to_string(c.h));
        auto& out = draw(scene(spriteObject("dot", c.x, c.y, whiteSprite("#00ff00", 0.2f)), c.camera), c.w, c.h);
        EXPECT_TRUE(near(out.pixel(c.px, c.py), kGreen)) << str(out.pixel(c.px, c.py));
        EXPECT_TRUE(near(out.pixel(c.w - 1 - c.px, c.h - 1 - c.py), kBlack)) << "nothing on the opposite side";
    }
}

TEST_F(RenderTest, CameraSizeScalesWhatIsSeenAndBackgroundFills) {
    for (auto [size, width] : {std::pair{2.0f, 90}, {1.0f, 180}, {4.0f, 45}}) {
        SCOPED_TRACE(size);
        // A 0.5-unit square at the centre: half-height `size` over 720 px.
        draw(scene(spriteObject("box", 0, 0, whiteSprite("#ffffff", 0.5f)),
                   R"({"size": )" + std::to_string(size) + R"(, "background": "#000000"})"));
        EXPECT_NEAR(drawnWidthOnMiddleRow(), width, 2);
    }
    // Changed at run time, the next frame follows.
    world->camera().size = 0.5f;
    redraw();
    EXPECT_NEAR(drawnWidthOnMiddleRow(), 360, 2);

    auto& out = draw(scene("", R"({"size": 2, "background": "#102030"})"), 64, 36);
    EXPECT_TRUE(near(out.pixel(0, 0), Rgba{0x10, 0x20, 0x30, 255}, 0));
    EXPECT_TRUE(near(out.pixel(63, 35), Rgba{0x10, 0x20, 0x30, 255}, 0));
}

TEST_F(RenderTest, CameraConversionsRoundTripAndMeetAtTheReferenceCanvas) {
    for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}, {2560, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        eng::Camera cam;
        cam.size = 2;
        cam.position = {0.5f, -0.25f};
        cam.setOutputSize(w, h);
        const float refWidth = 720.0f * static_cast<float>(w) / static_cast<float>(h);
        EXPECT_NEAR(cam.viewport().referenceHeight(), 720, 1e-3);
        EXPECT_NEAR(cam.viewport().referenceWidth(), refWidth, 1e-2);

        for (eng::Vec2 p : {eng::Vec2{0, 0}, {3.1f, -1.3f}, {-2.7f, 1.9f}, {100, -50}}) {
            const eng::Vec2 s = cam.screenToWorld(cam.worldToScreen(p));
            const eng::Vec2 r = cam.referenceToWorld(cam.worldToReference(p));
            EXPECT_NEAR(s.x, p.x, 1e-3);
            EXPECT_NEAR(s.y, p.y, 1e-3);
            EXPECT_NEAR(r.x, p.x, 1e-3);
            EXPECT_NEAR(r.y, p.y, 1e-3);
        }
        // The view's centre is the middle of the canvas; its top-left corner is reference (0, 0),
        // 2 units above the centre and half the view's width to the left.
        const eng::Vec2 mid = cam.worldToReference({0.5f, -0.25f});
        EXPECT_NEAR(mid.x, refWidth / 2, 1e-2);
        EXPECT_NEAR(mid.y, 360, 1e-2);
        const eng::Vec2 corner = cam.referenceToWorld({0, 0});
        EXPECT_NEAR(corner.x, 0.5f - 2.0f * static_cast<float>(w) / static_cast<float>(h), 1e-3);
        EXPECT_NEAR(corner.y, -0.25f + 2.0f, 1e-3);
        const eng::Vec2 bottom = cam.worldToScreen({0.5f, -2.25f});
        EXPECT_NEAR(bottom.x, static_cast<float>(w) / 2, 1e-2);
        EXPECT_NEAR(bottom.y, static_cast<float>(h), 1e-2);
    }
}

TEST_F(RenderTest, FitWidthGrowsTheViewAboutItsCentreNeverBelowItsSize) {
    struct Case {
        int w, h;
        float size, fitWidth, halfHeight;
    };
    for (const Case& c : {Case{800, 600, 2, 8, 3},           // 4:3 grows to show 8 units across
                          Case{1920, 1200, 2, 8, 2.5f},      // 16:10
                          Case{2560, 1080, 2, 8, 2},         // 21:9 already shows more than 8
                          Case{800, 600, 3.5f, 8, 3.5f},     // the scene's own size is a floor
                          Case{800, 600, 2, 0, 2}}) {        // no fit
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " fit " + std::to_string(c.fitWidth));
        eng::Camera cam;
        cam.size = c.size;
        cam.fitWidth = c.fitWidth;
        cam.position = {1, -1};
        cam.setOutputSize(c.w, c.h);
        EXPECT_NEAR(cam.halfHeight(), c.halfHeight, 1e-4);
        // The mapping follows: the view's left and right edges, on the centre's row.
        const eng::Vec2 left = cam.worldToScreen({1 - cam.halfWidth(), -1});
        EXPECT_NEAR(left.x, 0, 1e-2);
        EXPECT_NEAR(left.y, static_cast<float>(c.h) / 2, 1e-2);
        EXPECT_NEAR(cam.worldToScreen({1, -1 + c.halfHeight}).y, 0, 1e-2);
    }
}

TEST_F(RenderTest, SceneCameraSettingsApplyAndBadOnesAreLoggedNotFatal) {
    load(scene("", R"({"size": 1.5, "fitWidth": 8, "position": [1, 2, 0], "background": "#ff8000"})"));
    EXPECT_FLOAT_EQ(world->camera().size, 1.5f);
    EXPECT_FLOAT_EQ(world->camera().fitWidth, 8.0f);
    EXPECT_EQ(world->camera().position, (eng::Vec2{1, 2}));
    EXPECT_EQ(world->camera().background, (eng::Color{1, 128.0f / 255, 0, 1}));

    world->camera().shake(0.5f, 1.0);
    frame(10);
    load(scene("", R"({"size": -1, "fitWidth": -4, "position": "left", "zoom": 3, "_note": "comment"})"));
    EXPECT_FLOAT_EQ(world->camera().size, 2.0f) << "defaults stay where values are bad";
    EXPECT_FLOAT_EQ(world->camera().fitWidth, 0.0f);
    EXPECT_TRUE(log.contains("camera.fitWidth"));
    EXPECT_EQ(world->camera().position, (eng::Vec2{0, 0}));
    EXPECT_FALSE(world->camera().shaker().active()) << "a new scene starts still";
    EXPECT_TRUE(log.contains("camera.size"));
    EXPECT_TRUE(log.contains("camera.position"));
    EXPECT_TRUE(log.contains("camera.zoom"));
    EXPECT_FALSE(log.contains("camera._note"));

    load(R"({"objects": []})");
    EXPECT_FLOAT_EQ(world->camera().size, 2.0f) << "a scene without a camera gets the defaults";
}

// --- draw order, tint, visibility ---------------------------------------------------------------

TEST_F(RenderTest, SortingOrderThenSceneOrderDecidesWhatIsOnTop) {
    struct Case {
        int first, second;  // sorting orders of the red (first in scene) and the blue sprite
        Rgba top;
    } cases[] = {{0, 0, kBlue}, {1, 0, kRed}, {0, 1, kBlue}, {-1, -2, kRed}, {3, -3, kRed}, {-5, 5, kBlue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " vs " + std::to_string(c.second));
        draw(scene(spriteObject("red", 0, 0, whiteSprite("#ff0000", 0.6f, R"("sortingOrder": )" + std::to_string(c.first))) + "," +
                   spriteObject("blue", 0.2f, 0, whiteSprite("#0000ff", 0.6f, R"("sortingOrder": )" + std::to_string(c.second)))));
        EXPECT_TRUE(near(at(0.1f, 0), c.top)) << str(at(0.1f, 0));
        EXPECT_TRUE(near(at(-0.2f, 0), kRed)) << "the part not covered shows";
        EXPECT_TRUE(near(at(0.4f, 0), kBlue));
    }
    // Scene order is depth-first: a child comes after its parent and before the parent's next sibling.
    draw(scene(spriteObject("parent", 0, 0, whiteSprite("#ff0000", 0.6f), "",
                            spriteObject("child", 0, 0, whiteSprite("#00ff00", 0.6f))) + "," +
               spriteObject("sibling", 0.2f, 0, whiteSprite("#0000ff", 0.6f))));
    EXPECT_TRUE(near(at(-0.2f, 0), kGreen));
    EXPECT_TRUE(near(at(0.1f, 0), kBlue));
}

TEST_F(RenderTest, TintAndAlphaChangeThePixel) {
    struct Case {
        const char* color;
        const char* background;
        Rgba want;
    } cases[] = {
        {"#ffffff", "#000000", {255, 255, 255, 255}},
        {"#ff8000", "#000000", {255, 128, 0, 255}},
        {"#ff000080", "#000000", {128, 0, 0, 255}},   // half-transparent red over black
        {"#ff000080", "#ffffff", {255, 127, 127, 255}},
        {"#00ff0040", "#0000ff", {0, 64, 191, 255}},  // a quarter green over blue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.color) + " over " + c.background);
        draw(scene(spriteObject("s", 0, 0, whiteSprite(c.color, 1)), std::string(R"({"size": 2, "background": ")") + c.background + "\"}"));
        EXPECT_TRUE(near(at(0, 0), c.want, 4)) << str(at(0, 0));
    }
}

TEST_F(RenderTest, WhatIsHiddenIsNotDrawn) {
    const std::string red = whiteSprite("#ff0000", 1);
    struct Case {
        const char* why;
        std::string objects;
    } cases[] = {
        {"visible false", spriteObject("s", 0, 0, whiteSprite("#ff0000", 1, R"("visible": false)"))},
        {"alpha 0", spriteObject("s", 0, 0, whiteSprite("#ff000000", 1))},
        {"inactive object", spriteObject("s", 0, 0, red, R"("active": false)")},
        {"inactive parent", R"({"name": "p", "active": false, "children": [)" + spriteObject("s", 0, 0, red) + "]}"},
        {"no image", R"({"name": "s", "components": [{"type": "Sprite", "size": [1, 1]}]})"},
        {"missing image", R"({"name": "s", "components": [{"type": "Sprite", "image": "nowhere.png", "size": [1, 1]}]})"},
        {"zero scale", spriteObject("s", 0, 0, red, R"("scale": [0, 1])")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        draw(scene(c.objects));
        EXPECT_TRUE(near(at(0, 0), kBlack, 0)) << str(at(0, 0));
        EXPECT_EQ(renderer.lastSpriteCount(), 0u);
    }
    EXPECT_TRUE(log.contains("nowhere.png")) << "a missing image is reported";

    // Turned on again at run time, it shows in the next frame.
    draw(scene(spriteObject("s", 0, 0, red, R"("active": false)")));
    world->findByPath("s")->setActive(true);
    redraw();
    EXPECT_TRUE(near(at(0, 0), kRed));
}

// --- mirroring, rotation, pivot ----------------------------------------------------------------

TEST_F(RenderTest, MirroredAndTurnedSpritesKeepTheirPivot) {
    // halves.svg: left half red, right half blue; drawn 0.4 x 0.2 units.
    struct Probe {
        float x, y;
        Rgba want;
    };
    struct Case {
        const char* what;
        std::string objects;
        std::vector<Probe> probes;
    };
    auto halves = [](const std::string& pivot = "") {
        return R"("image": ")" + image("halves.svg") + R"(", "size": [0.4, 0.2])" + (pivot.empty() ? "" : ", " + pivot);
    };
    const Case cases[] = {
        {"plain", spriteObject("s", 0, 0, halves()), {{-0.1f, 0, kRed}, {0.1f, 0, kBlue}}},
        {"mirrored", spriteObject("s", 0, 0, halves(), R"("scale": [-1, 1])"), {{-0.1f, 0, kBlue}, {0.1f, 0, kRed}}},
        {"turned 90", spriteObject("s", 0, 0, halves(), R"("rotation": 90)"), {{0, -0.1f, kRed}, {0, 0.1f, kBlue}, {0.15f, 0, kBlack}}},
        {"mirrored and turned 90", spriteObject("s", 0, 0, halves(), R"("scale": [-1, 1], "rotation": 90)"),
         {{0, -0.1f, kBlue}, {0, 0.1f, kRed}}},
        {"upside down", spriteObject("s", 0, 0, halves(), R"("scale": [1, -1])"), {{-0.1f, 0, kRed}, {0.1f, 0, kBlue}}},
        {"mirrored by the parent",
         R"({"name": "p", "position": [1, 0], "scale": [-1, 1], "children": [)" + spriteObject("s", 0.5f, 0, halves()) + "]}",
         {{0.4f, 0, kBlue}, {0.6f, 0, kRed}, {1.5f, 0, kBlack}}},
        {"pivot at the left edge", spriteObject("s", 0, 0, halves(R"("pivot": [0, 0.5])")),
         {{0.1f, 0, kRed}, {0.3f, 0, kBlue}, {-0.1f, 0, kBlack}}},
        {"pivot at the left edge, mirrored", spriteObject("s", 0, 0, halves(R"("pivot": [0, 0.5])"), R"("scale": [-1, 1])"),
         {{-0.1f, 0, kRed}, {-0.3f, 0, kBlue}, {0.1f, 0, kBlack}}},
        {"pivot at the bottom, scaled 2", spriteObject("s", 0, 0, halves(R"("pivot": [0.5, 0])"), R"("scale": [2, 2])"),
         {{-0.2f, 0.2f, kRed}, {0.2f, 0.2f, kBlue}, {0, -0.1f, kBlack}, {0.3f, 0.35f, kBlue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        draw(scene(c.objects));
        for (const Probe& p : c.probes)
            EXPECT_TRUE(near(at(p.x, p.y), p.want, 8)) << "at " << p.x << "," << p.y << ": " << str(at(p.x, p.y));
    }
}

TEST_F(RenderTest, ImageSizeAtPixelsPerUnitWhenNoSizeIsGiven) {
    // white.png is 8 x 8 pixels: at 8 px per unit it is 1 unit = 180 px at 720p; at 16, half that.
    for (auto [ppu, width] : {std::pair{8, 180}, {16, 90}}) {
        draw(scene(R"({"name": "s", "components": [{"type": "Sprite", "image": ")" + image("white.png") +
                   R"(", "pixelsPerUnit": )" + std::to_string(ppu) + "}]}"));
        EXPECT_NEAR(drawnWidthOnMiddleRow(), width, 2) << ppu;
    }
}

TEST_F(RenderTest, AnSvgIsPlacedByItsDocumentSizeWhateverSizeItIsRasterisedAt) {
    // disc.svg: a 72 px document, the disc 70 px across with its outline. At 720p (180 px per unit)
    // and 144 px per unit it is drawn 87.5 px wide, at 720 px per unit 17.5 px: its textures hold
    // the document size (the drawn scale is above 1) and a quarter of it.
    struct Case {
        int ppu;
        float width;
        int texturePixels;
    } cases[] = {{144, 87.5f, 72}, {720, 17.5f, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ppu);
        draw(scene(R"({"name": "s", "components": [{"type": "Sprite", "image": "disc.svg", "pixelsPerUnit": )" +
                   std::to_string(c.ppu) + "}]}"));
        EXPECT_NEAR(drawnWidthOnMiddleRow(), c.width, 2);
        const eng::TextureCache::Entry& e = target->textures()->info("disc.svg");
        EXPECT_EQ(std::make_pair(e.width, e.textureWidth), std::make_pair(72, c.texturePixels));
    }
}

// --- texture pages -----------------------------------------------------------------------------

TEST_F(RenderTest, SpritesSharingAPageKeepTheirOwnPixelsAndTints) {
    // Three images in one page, drawn enlarged (linear filtering reads past each image's edge into
    // its border), a tinted copy of an image right after its untinted one, and an untinted sprite
    // after the tinted ones: the tint of one draw must not reach the next, though the texture is one.
    const std::string halves = R"("image": ")" + image("halves.svg") + R"(", "size": [2, 1])";
    draw(scene(spriteObject("halves", -2, 0.8f, halves) + "," + spriteObject("red", 0, 0.8f, whiteSprite("#ff0000", 1)) + "," +
               spriteObject("dimmed", -2, -0.8f, halves + R"(, "color": "#808080")") + "," +
               spriteObject("disc", 2, 0.8f, R"("image": ")" + image("disc.svg") + R"(", "size": [1, 1])")));
    struct Probe {
        const char* what;
        float x, y;
        Rgba want;
    } probes[] = {
        {"halves, left", -2.5f, 0.8f, kRed},          {"halves, right", -1.5f, 0.8f, kBlue},
        {"halves, left edge", -2.97f, 0.8f, kRed},    {"halves, right edge", -1.03f, 0.8f, kBlue},
        {"halves, top edge", -2.5f, 1.28f, kRed},     {"halves, bottom edge", -1.5f, 0.32f, kBlue},
        {"red", 0, 0.8f, kRed},                       {"red, left edge", -0.48f, 0.8f, kRed},
        {"red, right edge", 0.48f, 0.8f, kRed},       {"red, top edge", 0, 1.28f, kRed},
        {"dimmed, left", -2.5f, -0.8f, {128, 0, 0, 255}}, {"dimmed, right", -1.5f, -0.8f, {0, 0, 128, 255}},
        {"disc, untinted after them", 2, 0.8f, {0xf2, 0xc1, 0x4e, 255}},
    };
    for (const Probe& p : probes) EXPECT_TRUE(near(at(p.x, p.y), p.want, 6)) << p.what << ": " << str(at(p.x, p.y));

    eng::TextureCache& cache = *target->textures();
    EXPECT_EQ(cache.pageCount(), 1u);
    const eng::TextureCache::Entry& first = cache.info(image("halves.svg"));
    for (const char* file : {"white.png", "disc.svg"}) {
        const eng::TextureCache::Entry& e = cache.info(image(file));
        EXPECT_GE(e.page, 0) << file;
        EXPECT_EQ(e.texture, first.texture) << file << " shares the page";
    }
}

TEST_F(RenderTest, AnSvgDrawnLargerTakesANewSlotAndAnotherImageTakesItsOldOne) {
    // disc.svg drawn 0.1 units across (18 px: rasterised at a quarter), then 1 unit across (at its
    // document size) on the same back end, then a green sprite appears.
    load(scene(spriteObject("disc", 0, 0, R"("image": ")" + image("disc.svg") + R"(", "size": [0.1, 0.1])") + "," +
               spriteObject("green", 2, 0, whiteSprite("#00ff00", 0.5f, R"("visible": false)"))));
    target = std::make_unique<eng::OffscreenBackend>(1280, 720);
    renderer.renderTo(*world, *target);
    eng::TextureCache& cache = *target->textures();
    const eng::TextureCache::Entry& disc = cache.info(image("disc.svg"));
    ASSERT_EQ(disc.textureWidth, 18);
    const std::pair<int, int> smallAt{disc.x, disc.y};

    world->findByPath("disc")->get<eng::Sprite>()->size = {1, 1};
    renderer.renderTo(*world, *target);
    EXPECT_EQ(disc.textureWidth, 72);
    EXPECT_NE(std::make_pair(disc.x, disc.y), smallAt) << "a new slot";
    world->findByPath("green")->get<eng::Sprite>()->visible = true;
    renderer.renderTo(*world, *target);
    const eng::TextureCache::Entry& white = cache.info(image("white.png"));
    EXPECT_EQ(white.texture, disc.texture);
    EXPECT_EQ(std::make_pair(white.x, white.y), smallAt) << "the old slot is given back and reused";
    // Both draw their own pixels: the disc's fill and outline (radius 32 of 72), the new image green.
    EXPECT_TRUE(near(at(0, 0), {0xf2, 0xc1, 0x4e, 255}, 6)) << str(at(0, 0));
    EXPECT_TRUE(near(at(32.0f / 72.0f, 0), {0x2b, 0x22, 0x33, 255}, 12)) << str(at(32.0f / 72.0f, 0));
    EXPECT_TRUE(near(at(2, 0), kGreen)) << str(at(2, 0));
}

TEST_F(RenderTest, AFullPageSpillsIntoANewOneAndBothKeepTheirPixels) {
    // block.svg is a white 500 x 500 document: with its border (502 pixels) a page of 512 rows holds
    // a row of 4. Seventeen sprites drawn 2.8 units (504 px) across, each a path of its own to the
    // same file and a tint of its own: each four fill a page made as tall as they need, the next
    // starts a new one, and the last is alone in the fifth. Most lie off screen, but within reach of
    // being turned onto it, so all are rasterised; the last is drawn on top in the middle.
    auto tint = [](int k) {
        const int r = 15 * k, g = 255 - 15 * k, b = (k % 2) * 255;
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", r, g, b);
        return std::string(hex);
    };
    auto path = [](int k) {
        std::string file;
        for (int i = 0; i < k; ++i) file.append("./");
        file.append("block.svg");
        return image(file);
    };
    std::string objects;
    for (int k = 0; k <= 16; ++k) {
        const float x = k < 16 ? -9.0f + 1.2f * static_cast<float>(k) : 0.0f;
        std::string name = "b";
        name += std::to_string(k);
        if (k > 0) objects += ",";
        objects += spriteObject(name, x, 0,
                                R"("image": ")" + path(k) + R"(", "color": ")" + tint(k) + R"(", "size": [2.8, 2.8])");
    }
    draw(scene(objects));

    eng::TextureCache& cache = *target->textures();
    ASSERT_EQ(cache.pageCount(), 5u);
    for (int k = 0; k <= 16; ++k) EXPECT_EQ(cache.info(path(k)).page, k / 4) << k;
    for (int page = 0; page < 5; ++page) EXPECT_EQ(cache.atlas().pageHeight(page), 512) << "page " << page << " as tall as it needs";
    // The topmost sprite at -3 is the seventh (x -1.8), at 3 the twelfth (x 4.2), in the middle the last.
    struct Probe {
        float x;
        int k;
    } probes[] = {{-3.0f, 6}, {3.0f, 11}, {0.0f, 16}};
    for (const Probe& p : probes) {
        const int r = 15 * p.k, g = 255 - 15 * p.k, b = (p.k % 2) * 255;
        const Rgba want{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255};
        EXPECT_TRUE(near(at(p.x, 0), want, 4)) << "sprite " << p.k << ": " << str(at(p.x, 0));
    }
}

// --- layers ------------------------------------------------------------------------------------

class BoxLayer : public eng::RenderLayer {
public:
    BoxLayer(int order, SDL_Color color, SDL_FRect reference) : order_(order), color_(color), ref_(reference) {}
    int order() const override { return order_; }
    void draw(eng::World&, SDL_Renderer* r, const eng::Viewport& v) override {
        const SDL_FRect px{ref_.x * v.scale, ref_.y * v.scale, ref_.w * v.scale, ref_.h * v.scale};
        SDL_SetRenderDrawColor(r, color_.r, color_.g, color_.b, color_.a);
        SDL_RenderFillRectF(r, &px);
    }

private:
    int order_;
    SDL_Color color_;
    SDL_FRect ref_;
};

TEST_F(RenderTest, LayersDrawOverSpritesByOrderInReferencePixels) {
    BoxLayer high(2, {0, 0, 255, 255}, {600, 300, 80, 80});  // added first, drawn last
    BoxLayer low(1, {255, 0, 0, 255}, {560, 340, 80, 80});
    renderer.addLayer(&high);
    renderer.addLayer(&low);
    auto& out = draw(scene(spriteObject("s", 0, 0, whiteSprite("#00ff00", 2, R"("sortingOrder": 100)"))), 1920, 1080);
    // Reference pixels are 1.5 output pixels at 1080p.
    EXPECT_TRUE(near(out.pixel(950, 540), kBlue)) << str(out.pixel(950, 540));   // both boxes: the higher order
    EXPECT_TRUE(near(out.pixel(870, 600), kRed)) << str(out.pixel(870, 600));    // only the low box
    EXPECT_TRUE(near(out.pixel(1010, 470), kBlue)) << str(out.pixel(1010, 470)); // only the high box
    EXPECT_TRUE(near(out.pixel(1100, 700), kGreen)) << "the sprite below the layers";
    renderer.removeLayer(&high);
    renderer.removeLayer(&low);
    redraw(1920, 1080);
    EXPECT_TRUE(near(target->pixel(950, 540), kGreen));
}

// --- the shake ---------------------------------------------------------------------------------

TEST_F(RenderTest, ShakeSwingsWithinItsAmountAndLeavesTheCameraWhereItWas) {
    load(scene(""));
    eng::Camera& cam = world->camera();
    cam.position = {0.5f, -0.25f};
    cam.shake(0.3f, 0.5, 0.1);

    float widest = 0;
    int framesStill = 0, framesShaking = 0;
    for (int i = 0; i < 60; ++i) {  // one second at 1/60
        frame();
        const float off = cam.viewCentre().x - 0.5f;
        EXPECT_LE(std::fabs(off), 0.3f + 1e-5f) << "frame " << i;
        EXPECT_EQ(cam.viewCentre().y, -0.25f);
        widest = std::max(widest, std::fabs(off));
        if (i < 5) framesStill += off == 0;
        if (off != 0) ++framesShaking;
        // Game code may read and set the position while it shakes; the shake does not write it.
        EXPECT_EQ(cam.position, (eng::Vec2{0.5f, -0.25f}));
    }
    EXPECT_EQ(framesStill, 5) << "nothing moves during the delay";
    EXPECT_GT(widest, 0.15f) << "it visibly shakes";
    EXPECT_GT(framesShaking, 20);
    EXPECT_FALSE(cam.shaker().active());
    EXPECT_EQ(cam.viewCentre(), cam.position) << "back exactly where it was";

    // It runs in game time: frozen at time scale 0, twice as fast at 2.
    cam.shake(0.3f, 0.5);
    frame(3);
    const float held = cam.shaker().offsetX();
    world->setTimeScale(0);
    frame(30);
    EXPECT_EQ(cam.shaker().offsetX(), held);
    EXPECT_TRUE(cam.shaker().active());
    world->setTimeScale(2);
    frame(12);  // 0.05 + 0.4 s of game time
    EXPECT_TRUE(cam.shaker().active());
    frame(2);
    EXPECT_FALSE(cam.shaker().active());
    EXPECT_EQ(cam.viewCentre().x, 0.5f);
}

TEST(CameraShake, SettlesBeforeItEndsAndIgnoresEmptyShakes) {
    eng::CameraShake s;
    s.start(-0.4f, 1.0);
    float lastTenth = 0;
    for (int i = 1; i < 1000; ++i) {
        s.advance(0.001);
        if (i > 900) lastTenth = std::max(lastTenth, std::fabs(s.offsetX()));
    }
    EXPECT_LT(lastTenth, 0.004f) << "the swing has died down before the end";
    s.advance(0.001);
    EXPECT_FALSE(s.active());
    EXPECT_EQ(s.offsetX(), 0);
    for (auto [amount, seconds] : {std::pair{0.4f, 0.0}, {0.0f, 1.0}, {0.4f, -1.0}}) {
        s.start(amount, seconds);
        s.advance(0.1);
        EXPECT_FALSE(s.active());
        EXPECT_EQ(s.offsetX(), 0);
    }
}

}  // namespace
