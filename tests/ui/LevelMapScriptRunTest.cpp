// The campaign map of the menu scene through the real binary: what the stored progress opens, the
// keyboard's selection, and the ways out (a night or endless straight into battle, back to the title).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameRun.h"

namespace {

using gbtest::GameRun;
using gbtest::runGame;

// The trailing slash lets the tests append a child's name directly, as in kMap + "btnPlay".
const std::string kMap = "PanelLevelMap/map/";

// Counts from 0 while the labels count from 1: node(4) is the path PanelLevelMap/map/night4, whose
// number reads "5".
std::string node(int i) { return kMap + "night" + std::to_string(i); }

// The map's behaviour as `find PanelLevelMap` reports it.
const nlohmann::json& mapOf(const nlohmann::json& found) { return found["behaviours"]["PanelLevelMap"]; }

// Enough game time for the fade (51 physics steps) to end, and a few frames for a background load.
const std::string kThroughTheFade = "seconds 1.2\nframes 3\n";

TEST(LevelMapScriptRun, NodesFollowTheStoredProgress) {
    struct Case {
        int levelPassed;
        std::string looks;  // per night: W won, N next, L locked
        int selected;
        bool endless;
        std::string name, state;
    };
    // The position in looks is the night's index. With 3 nights passed, indices 0 to 2 are won, 3
    // is next and selected, 4 and 5 are locked. With 6 passed no next night is left, so the
    // selection rests on the last one, 5, and endless shows. Progress below 0 reads as 0.
    const Case cases[] = {
        {0, "NLLLLL", 0, false, "Night 1: Last Light", "Your next battle"},
        {3, "WWWNLL", 3, false, "Night 4: The Giant Wakes", "Your next battle"},
        {6, "WWWWWW", 5, true, "Night 6: Storm at the Gate", "Won! Play it again any time"},
        {9, "WWWWWW", 5, true, "Night 6: Storm at the Gate", "Won! Play it again any time"},  // out of range: all won
        {-4, "NLLLLL", 0, false, "Night 1: Last Light", "Your next battle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("levelPassed " + std::to_string(c.levelPassed));
        std::string script = "set store levelPassed " + std::to_string(c.levelPassed) + "\nload LevelMenu\nfind PanelLevelMap\n";
        for (int i = 0; i < 6; ++i) script += "find " + node(i) + "\nfind " + node(i) + "/text\nfind " + node(i) + "/caption/text\n";
        script += "find " + kMap + "btnEndless\nfind " + kMap + "info/txtName\nfind " + kMap + "info/txtState\nfind " + kMap + "ring\n";
        const GameRun r = runGame(script);
        ASSERT_EQ(r.status, 0) << r.err;
        // Must stop the test on a mismatch, since the checks below index into these lines without
        // a bounds check.
        ASSERT_EQ(r.lines.size(), 1u + 18u + 4u) << r.err;
        EXPECT_EQ(mapOf(r.lines[0])["selected"], c.selected);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE("night " + std::to_string(i + 1));
            const nlohmann::json& n = r.lines[1 + 3 * static_cast<std::size_t>(i)];
            const nlohmann::json& number = r.lines[2 + 3 * static_cast<std::size_t>(i)];
            const nlohmann::json& caption = r.lines[3 + 3 * static_cast<std::size_t>(i)];
            const char look = c.looks[static_cast<std::size_t>(i)];
            const char* image = look == 'W' ? "ui/map_node_won.svg" : look == 'N' ? "ui/map_node.svg" : "ui/map_node_locked.svg";
            EXPECT_EQ(n["components"]["UiImage"]["image"], image);
            EXPECT_EQ(n["components"]["UiButton"]["interactable"], look != 'L');
            EXPECT_EQ(number["text"], std::to_string(i + 1));
            EXPECT_EQ(number["components"]["UiText"]["enabled"], look != 'L') << "a padlock stands in for the number";
            EXPECT_EQ(caption["active"], look == 'L') << "only a locked night tells how it opens";
            // The night before index i carries the number i, so the caption uses i as it is: index
            // 4, labelled "5", says "Win Night 4 to unlock". Index 0 is open in every case, so
            // "Win Night 0" is never expected.
            if (look == 'L') {
                EXPECT_EQ(caption["text"], "Win Night " + std::to_string(i) + " to unlock");
            }
        }
        EXPECT_EQ(r.lines[19]["active"], c.endless);
        EXPECT_EQ(r.lines[20]["text"], c.name);
        EXPECT_EQ(r.lines[21]["text"], c.state);
        // Works as an index because no case here selects endless, whose -2 would turn into a huge
        // number in the cast.
        const nlohmann::json& selectedNode = r.lines[1 + 3 * static_cast<std::size_t>(c.selected)];
        EXPECT_EQ(r.lines[22]["components"]["UiRect"]["position"], selectedNode["components"]["UiRect"]["position"])
            << "the ring sits on the selected night";
    }
}

// Asks for the map after every key, so answer i belongs to key i and a wrong step shows where it
// happened. The endless frame and the ring are asked for once, after the last key.
TEST(LevelMapScriptRun, ArrowsMoveOverOpenNightsAndStopAtTheEnds) {
    struct Case {
        int levelPassed;
        std::vector<std::string> keys;
        std::vector<int> selected;  // after each key
    };
    // The map opens on 3, 0 and 5 here. In the first case right and up stay on 3 because 4 is
    // locked, left and down step back to 0, further lefts stay there, and right returns to 1. In
    // the last case right goes from 5 to endless (-2), which holds against more presses until left
    // comes back to 5.
    const Case cases[] = {
        {3, {"right", "up", "left", "left", "down", "left", "left", "right"}, {3, 3, 2, 1, 0, 0, 0, 1}},
        {0, {"right", "left", "up"}, {0, 0, 0}},
        {6, {"right", "right", "up", "left", "down"}, {-2, -2, -2, 5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("levelPassed " + std::to_string(c.levelPassed));
        std::string script = "set store levelPassed " + std::to_string(c.levelPassed) + "\nload LevelMenu\n";
        for (const std::string& k : c.keys) script += "key " + k + "\nfind PanelLevelMap\n";
        script += "find " + kMap + "endlessFrame\nfind " + kMap + "ring\n";
        const GameRun r = runGame(script);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), c.keys.size() + 2) << r.err;
        for (std::size_t i = 0; i < c.keys.size(); ++i) EXPECT_EQ(mapOf(r.lines[i])["selected"], c.selected[i]) << "after key " << i;
        // The last case ends on a night: the ring shows and the endless frame does not.
        EXPECT_EQ(r.lines[c.keys.size()]["active"], false);
        EXPECT_EQ(r.lines[c.keys.size() + 1]["active"], true);
    }
}

// The first state is asked for before the script lets any seconds pass, the second after the fade,
// so one run shows both the delay and the arrival.
TEST(LevelMapScriptRun, ChoosingStartsThatBattleAtOnce) {
    struct Case {
        int levelPassed;
        std::string choose;
        int cLevel;
    };
    // cLevel is the night's index from 0, or -2 for endless. The first case needs two clicks
    // because the map opens on 3: one moves the selection to 1, the next plays it.
    const Case cases[] = {
        {3, "click " + node(1) + "\nclick " + node(1) + "\n", 1},  // a won night, selected then played
        {3, "click " + node(2) + "\nclick " + kMap + "btnPlay\n", 2},
        {3, "key left\nkey return\n", 2},
        {3, "key return\n", 3},  // the next night, as the map opens
        {6, "click " + kMap + "btnEndless\n", -2},
        {6, "key right\nkey return\n", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choose);
        const GameRun r = runGame("set store levelPassed " + std::to_string(c.levelPassed) + "\nload LevelMenu\n" + c.choose +
                                  "get state\n" + kThroughTheFade + "get state\nget GameData\nfind PanelStartMenu\n");
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 4u) << r.err;
        EXPECT_EQ(r.lines[0]["scene"], "LevelMenu") << "the fade comes first";
        EXPECT_EQ(r.lines[1]["scene"], "Game");
        EXPECT_EQ(r.lines[1]["timeScale"], 1.5) << "the battle runs at once";
        EXPECT_EQ(r.lines[2]["cLevel"], c.cLevel);
        EXPECT_EQ(r.lines[2]["levelPassed"], c.levelPassed) << "replaying changes no progress";
        EXPECT_EQ(r.lines[3]["active"], false) << "the start menu never shows";
    }
}

// Both later inputs would be valid choices without the fade: return on the selected night, and a
// click on night index 0, already won. The click must also pass without an error, or the status
// would not be 0.
TEST(LevelMapScriptRun, BackLeadsToTheTitleAndTakesNoFurtherChoice) {
    const GameRun r = runGame("set store levelPassed 2\nload LevelMenu\nclick " + kMap + "btnBack\nkey return\nclick " + node(0) +
                              "\n" + kThroughTheFade + "get state\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u) << r.err;
    EXPECT_EQ(r.lines[0]["scene"], "MainMenu") << "a choice made during the fade would have led to battle";
}

TEST(LevelMapScriptRun, LockedNightsCannotBeChosen) {
    // With 3 passed, index 3 is the next night, so 4 is the first locked one. The refused click
    // ends the run with status 2.
    const GameRun clicked = runGame("set store levelPassed 3\nload LevelMenu\nclick " + node(4) + "\n");
    EXPECT_EQ(clicked.status, 2);
    EXPECT_NE(clicked.err.find("is not interactable"), std::string::npos) << clicked.err;

    // Asked directly, the map refuses too, and endless is not open before all six are won.
    const GameRun asked = runGame("set store levelPassed 3\nload LevelMenu\nsend PanelLevelMap select 5\nsend PanelLevelMap play 4\n"
                                  "send PanelLevelMap play -2\n" + kThroughTheFade + "get state\nfind PanelLevelMap\nget GameData\n");
    ASSERT_EQ(asked.status, 0) << asked.err;
    ASSERT_EQ(asked.lines.size(), 3u) << asked.err;
    EXPECT_EQ(asked.lines[0]["scene"], "LevelMenu");
    EXPECT_EQ(mapOf(asked.lines[1])["selected"], 3);
    EXPECT_EQ(mapOf(asked.lines[1])["leaving"], false);
    // Neither the refused 4 nor the refused -2 was written as the picked level.
    EXPECT_EQ(asked.lines[2]["pickedLevel"], -100);
}

// The second state is read before return is pressed, so the 1.5 comes from loading the map and not
// from the choice. The last state then proves that the fade ran to its end.
TEST(LevelMapScriptRun, AStoppedGameGetsTimeRunningSoTheFadeCanEnd) {
    // The battle's start menu stops time; the map comes up with it still stopped.
    const GameRun r = runGame("set store levelPassed 2\nload Game\nget state\nload LevelMenu\nget state\nkey return\n" + kThroughTheFade + "get state\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u) << r.err;
    EXPECT_EQ(r.lines[0]["timeScale"], 0.0);
    EXPECT_EQ(r.lines[1]["timeScale"], 1.5);
    EXPECT_EQ(r.lines[2]["scene"], "Game");
}

}  // namespace
