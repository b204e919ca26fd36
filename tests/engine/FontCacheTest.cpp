// Fonts: the measuring font, set to each size asked, measures as the font opened at that size.
#include <SDL_ttf.h>

#include <string>

#include <gtest/gtest.h>

#include "engine/FontCache.h"
#include "engine/Log.h"

namespace {

// Takes two fonts from one cache for the same weight and size and compares them through measure(),
// whose four numbers the defaulted equality checks together.
struct Metrics {
    int height, ascent, skip, width;
    bool operator==(const Metrics&) const = default;
};

Metrics measure(TTF_Font* f, const char* text) {
    int w = 0, h = 0;
    TTF_SizeUTF8(f, text, &w, &h);
    return {TTF_FontHeight(f), TTF_FontAscent(f), TTF_FontLineSkip(f), w};
}

TEST(FontCacheTest, TheProbeMeasuresAsTheFontOfThatSizeWhateverSizeItHadBefore) {
    eng::Log log;
    log.setEcho(false);
    eng::FontCache fonts(log, {});
    const char* text = "Wave 12: 1,250 coins";
    for (const bool bold : {false, true}) {
        // The cache outlives both loops, and the sizes rise, fall and repeat, so a size left over
        // from an earlier pass would show, as when 12 follows 64.
        for (const int px : {12, 30, 17, 30, 9, 64, 12}) {
            TTF_Font* drawn = fonts.get("", bold, px);
            // Skipping returns from the whole test, so the size 0 check is not reached either.
            if (!drawn) GTEST_SKIP() << "DejaVu Sans is not installed";
            TTF_Font* probe = fonts.probe("", bold, px);
            ASSERT_NE(probe, nullptr);
            EXPECT_NE(probe, drawn);
            EXPECT_EQ(measure(probe, text), measure(drawn, text)) << px << (bold ? " bold" : "");
        }
    }
    EXPECT_EQ(fonts.probe("", false, 0), nullptr);
}

}  // namespace
