// Key names and the physical keys behind them, with no keyboard set up (as in headless runs).
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include "engine/KeyNames.h"

// Runs a table of keys through the lookups in both directions and the display name, then tries
// codes and a name that stand for no key.
TEST(KeyNames, NamesAndScancodesGoBothWays) {
    struct Case {
        const char* name;
        int scancode;
        const char* display;
    };
    const Case cases[] = {
        {"1", SDL_SCANCODE_1, "1"},
        {"k", SDL_SCANCODE_K, "K"},
        {"space", SDL_SCANCODE_SPACE, "Space"},
        {"f11", SDL_SCANCODE_F11, "F11"},
        {"left shift", SDL_SCANCODE_LSHIFT, "Left Shift"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::KeyNames::scancodeOf(c.name), c.scancode);
        EXPECT_EQ(eng::KeyNames::fromScancode(c.scancode), c.name);
        EXPECT_EQ(eng::KeyNames::displayName(c.scancode), c.display);
    }
    // Each value misses in its own way: 0 is SDL_SCANCODE_UNKNOWN, -1 is below the range, 3 is
    // inside it but unassigned, and SDL_NUM_SCANCODES is one past the last index.
    for (const int bad : {0, -1, 3, static_cast<int>(SDL_NUM_SCANCODES)}) EXPECT_EQ(eng::KeyNames::fromScancode(bad), "") << bad;
    EXPECT_EQ(eng::KeyNames::scancodeOf("no such key"), SDL_SCANCODE_UNKNOWN);
}
