// The texture cache: the scale SVGs are rasterised at, the image's own size read from the document,
// the textures an off-screen renderer is given as images are drawn larger, and their place in a page.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/OffscreenBackend.h"
#include "engine/TextureCache.h"

namespace {

using eng::TextureCache;

const std::string kSprites = std::string(GB_SOURCE_DIR) + "/tests/fixtures/sprites";

}  // namespace

TEST(TextureCache, RasterScaleIsTheDrawnScaleInStepsNeverSmallerNorAboveTheDocument) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float drawScale, current, want;
        const char* why;
    } cases[] = {
        {0.5f, 0, 0.5f, "units at 720p with camera size 2: drawn at half their document size"},
        {0.4348f, 0, 11.0f / 24, "camera size 2.3: the next step up"},
        {1280.0f / 1920, 0, 2.0f / 3, "a 1280-wide window: the drawn size itself"},
        {1440.0f / 1920, 0, 0.75f, "a 1440-wide window: the drawn size itself"},
        {0.504f, 0, 0.5f, "within the slack: not a step larger for a rounding"},
        {0.52f, 0, 13.0f / 24, "beyond the slack: the next step"},
        {1.0f, 0, 1.0f, "a unit at scale 2: the document size"},
        {3.0f, 0, 1.0f, "never above the document size"},
        {kInf, 0, 1.0f, "an infinite scale is the document size"},
        {0.01f, 0, 1.0f / 24, "at least one step"},
        {0.0f, 0, 1.0f / 24, "nothing drawn yet: one step"},
        {-2.0f, 0, 1.0f / 24, "a negative scale: one step"},
        {kNaN, 0, 1.0f / 24, "not a number: one step"},
        {0.3f, 0.5f, 0.5f, "drawn smaller (a shrunk window): the texture stays"},
        {0.504f, 0.5f, 0.5f, "drawn a hair larger: the texture stays"},
        {0.6f, 0.5f, 0.625f, "drawn larger (a grown window, a swelling part): rasterised larger"},
        {2.0f, 1.0f, 1.0f, "at the document size already"},
        {kNaN, 0.75f, 0.75f, "not a number: the texture stays"},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(TextureCache::rasterScale(c.drawScale, c.current), c.want)
            << c.why << " (drawn " << c.drawScale << ", current " << c.current << ")";
}

TEST(TextureCache, DocumentSizeIsReadFromTheRootElementOnly) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="3600" height="1656" viewBox="0 0 3600 1656">)", true, 3600, 1656},
        {R"(<?xml version="1.0"?><!-- x --><svg height='20' width='40'>)", true, 40, 20},
        {R"(<svg stroke-width="6" width = "72px" height="72 px">)", true, 72, 72},
        {R"(<svg width="612.7" height="641.2">)", true, 612, 641},  // whole pixels, as the rasteriser cuts them
        {"<svg\n  width=\"10\"\n  height=\"12\"\n>", true, 10, 12},
        {R"(<svg width="100%" height="100%">)", false, 0, 0},
        {R"(<svg width="10mm" height="10mm">)", false, 0, 0},
        {R"(<svg viewBox="0 0 10 10">)", false, 0, 0},
        {R"(<svg width="10">)", false, 0, 0},
        {R"(<svg width="0" height="10">)", false, 0, 0},
        {R"(<svg width="nan" height="10">)", false, 0, 0},
        {R"(<svg width="1e30" height="10">)", false, 0, 0},
        {R"(<svgx width="5" height="5"><svg width="8" height="9">)", true, 8, 9},
        {R"(<svg><rect width="5" height="5"/></svg>)", false, 0, 0},
        {"not an image", false, 0, 0},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(TextureCache::documentSize(c.text, w, h), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.w, c.h)) << c.text;
        }
    }
}

TEST(TextureCache, SvgTexturesFollowTheDrawnSizeWhileTheImageKeepsItsOwnSize) {
    eng::Log log;
    log.setEcho(false);
    log.setCapture(true);
    eng::OffscreenBackend target(64, 64);
    TextureCache cache(target.renderer(), kSprites, log);

    // disc.svg is a 72 x 72 document.
    const TextureCache::Entry& disc = cache.info("disc.svg");
    EXPECT_EQ(disc.width, 72);
    EXPECT_EQ(disc.height, 72);
    EXPECT_EQ(disc.texture, nullptr) << "nothing is rasterised before it is drawn";

    struct Step {
        float drawScale;
        int texturePixels;
        bool samePixels;  // the same texture and the same place in it as the step before
    } steps[] = {{0.5f, 36, false}, {0.3f, 36, true}, {0.5f, 36, true}, {0.9f, 66, false}, {4.0f, 72, false}, {1.0f, 72, true}};
    const void* last = nullptr;
    std::pair<int, int> lastAt{-1, -1};
    for (const Step& s : steps) {
        SCOPED_TRACE("drawn at " + std::to_string(s.drawScale));
        const TextureCache::Entry& e = cache.get("disc.svg", s.drawScale);
        ASSERT_NE(e.texture, nullptr);
        EXPECT_EQ(&e, &disc) << "one entry per image";
        EXPECT_EQ(e.textureWidth, s.texturePixels);
        EXPECT_EQ(e.textureHeight, s.texturePixels);
        EXPECT_EQ(e.texture == last && std::make_pair(e.x, e.y) == lastAt, s.samePixels);
        EXPECT_EQ(e.width, 72) << "the image's own size never changes";
        last = e.texture;
        lastAt = {e.x, e.y};
    }

    // A PNG is its own pixels, whatever the drawn size.
    const TextureCache::Entry& png = cache.get("white.png", 0.1f);
    ASSERT_NE(png.texture, nullptr);
    EXPECT_EQ(std::make_pair(png.textureWidth, png.width), std::make_pair(8, 8));

    // A missing image is reported once and then left alone.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(cache.get("nowhere.svg", 0.5f).failed);
    int reports = 0;
    for (const std::string& line : log.lines()) reports += line.find("nowhere.svg") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

TEST(TextureCache, ImagesInAPageAreFramedByCopiesOfTheirEdgePixels) {
    // What linear filtering reads just outside an image in a page must be what clamping to the edge
    // of a texture of its own would give: the nearest edge pixel. The page is copied one texel to one
    // pixel into the surface, image and border, and every border pixel compared with its neighbour
    // inside the image.
    eng::Log log;
    log.setEcho(false);
    eng::OffscreenBackend target(64, 64);
    TextureCache cache(target.renderer(), kSprites, log);
    cache.get("disc.svg", 0.25f);  // a neighbour in the page
    const TextureCache::Entry& e = cache.get("halves.svg", 1.0f);  // 40 x 20: red, then blue
    ASSERT_GE(e.page, 0);
    ASSERT_EQ(cache.info("disc.svg").texture, e.texture);
    const int w = e.textureWidth, h = e.textureHeight;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_NONE);
    const SDL_Rect src{e.x - 1, e.y - 1, w + 2, h + 2}, dst{0, 0, w + 2, h + 2};
    ASSERT_EQ(SDL_RenderCopy(target.renderer(), e.texture, &src, &dst), 0);
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    int checked = 0;
    for (int y = 0; y < h + 2; ++y)
        for (int x = 0; x < w + 2; ++x) {
            if (x > 0 && x <= w && y > 0 && y <= h) continue;
            const int ix = std::clamp(x, 1, w), iy = std::clamp(y, 1, h);
            ASSERT_EQ(target.pixel(x, y), target.pixel(ix, iy)) << "border pixel " << x << "," << y;
            ++checked;
        }
    EXPECT_EQ(checked, 2 * (w + 2) + 2 * h);
    EXPECT_EQ(target.pixel(1, 1), (eng::OffscreenBackend::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(target.pixel(w, h), (eng::OffscreenBackend::Rgba{0, 0, 255, 255}));
}

// A window being resized: an image already made is drawn enlarged until the output size has held
// still for kSettleFrames frames, then made once at the size reached; images new meanwhile are
// made at once, and the first size told is no resize.
TEST(TextureCache, WhileTheOutputIsResizedImagesMadeAlreadyWaitToGrowUntilItHoldsStill) {
    eng::Log log;
    log.setEcho(false);
    eng::OffscreenBackend target(64, 64);
    TextureCache cache(target.renderer(), kSprites, log);
    auto frame = [&](int w, int h) { cache.noteOutputSize(w, h); };

    frame(1280, 720);
    EXPECT_FALSE(cache.settling()) << "the first size is no resize";
    EXPECT_EQ(cache.get("disc.svg", 0.5f).textureWidth, 36);

    // A drag: the size changes frame after frame, the drawn scale with it.
    const float scales[] = {0.6f, 0.7f, 0.8f, 0.9f};
    for (int i = 0; i < 4; ++i) {
        frame(1280 + 100 * (i + 1), 720 + 56 * (i + 1));
        EXPECT_TRUE(cache.settling());
        EXPECT_EQ(cache.get("disc.svg", scales[i]).textureWidth, 36) << "held at " << scales[i];
    }
    const std::string disc = "disc.svg";
    const std::vector<TextureCache::Request> requests{{&disc, 0.9f}};
    cache.prepare(requests);
    EXPECT_EQ(cache.get("disc.svg", 0.9f).textureWidth, 36) << "prepare holds too";
    EXPECT_EQ(cache.get("halves.svg", 0.5f).textureWidth, 20) << "an image not made yet is made at once, at its drawn size";

    // The size holds still: after kSettleFrames frames the image is made once, at the size reached.
    for (int i = 0; i < TextureCache::kSettleFrames - 1; ++i) {
        frame(1680, 944);
        EXPECT_TRUE(cache.settling()) << i;
    }
    frame(1680, 944);
    EXPECT_FALSE(cache.settling());
    cache.prepare(requests);
    EXPECT_EQ(cache.get("disc.svg", 0.9f).textureWidth, 66);
}
