// The battle scene as the game ships it, played by the headless runner of the real binary: the
// first night from the start menu, hiring by click and by key.
#include <gtest/gtest.h>

#include <string>

#include "support/GameRun.h"

using gbtest::GameRun;

TEST(IconScript, TheFirstNightHiresByClickAndByKey) {
    const GameRun r = gbtest::runGame(
        "load Game\n"
        "click btnPlay\n"
        "key escape\n"  // past the first night's tutorial
        "click h1\n"
        "get GameData\n"
        "click h1\n"  // within the cool-down: nothing
        "get GameData\n"
        "click h3\n"  // not on the first night
        "find PanelTip/text\n"
        "seconds 1.5\n"
        "key 1\n"  // cooled down: a second blademan
        "get GameData\n"
        "objects tag=Player\n",
        "--headless --seed 3 --script -");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 5u) << r.err;
    const auto& first = r.lines[0];
    EXPECT_EQ(first["coin"], 80);
    EXPECT_EQ(first["nPeople"], 1);
    EXPECT_EQ(first["heroBuild"], 1);
    EXPECT_EQ(first["unitScore"], 100);
    EXPECT_EQ(r.lines[1], first) << "the second click within the cool-down changes nothing";
    EXPECT_EQ(r.lines[2]["active"], true);
    EXPECT_EQ(r.lines[2]["components"]["UiText"]["text"], "Unlocks on Night 2");
    EXPECT_EQ(r.lines[3]["heroBuild"], 2);
    EXPECT_EQ(r.lines[3]["nPeople"], 2);
    int blademen = 0;
    for (const auto& o : r.lines[4]) blademen += o["name"] == "new_blademan";
    EXPECT_EQ(blademen, 2);
}
