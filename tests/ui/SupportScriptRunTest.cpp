// Support boxes through the real binary: opening the last one, the speed a battle resumes at after
// the confirmation, no score for looking, and the shop's local checkout: a pack bought, a checkout
// cancelled, and a purchase whose process was killed before delivery, delivered at the next start
// and only then.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

#include "support/GameRun.h"

namespace {

using gbtest::GameRun;
using gbtest::runGame;
using nlohmann::json;

// Ends in a slash so that a control's name can be appended directly.
constexpr const char* kConfirm = "PanelConfirmSupport/panel/";
constexpr const char* kPack2 = "PanelBuy/bg/selbg2/btnBuy";

// A night that offers the support box (the fourth, three won), running for a second.
std::string battle(int boxes, bool fast = false) {
    // The store is set before the scene loads. The speed toggle is clicked before the second of
    // play, so a fast battle is already fast when a test opens the confirmation.
    return "set store levelPassed 3\n"
           "set store nSuperBox " + std::to_string(boxes) + "\n"
           "load Game\n"
           "click btnPlay\n" +
           std::string(fast ? "click PanelTopBar/mainbg/ToggleSpeed\n" : "") + "seconds 1\n";
}

double timeScale(const json& state) { return state["timeScale"].get<double>(); }

TEST(SupportScriptRun, TheLastBoxGivesCoinsAndPointsOnceAndIsStoredAsNone) {
    // One runner serves both runs, because the second has to read what the first one stored.
    gbtest::GameRunner runner;
    // Only the get and find commands answer, giving eight lines: two GameData dumps around the use
    // of the box, three labels, then three controls of the confirmation opened again with no box
    // left.
    const GameRun r = runner.run(battle(1) +
                                 "click superBox\n"
                                 "get GameData\n"
                                 "click " + std::string(kConfirm) + "btnYes\n"
                                 "get GameData\n"
                                 "find PanelTopBar/mainbg/TextCoin\n"
                                 "find PanelTopBar/mainbg/TextRage\n"
                                 "find Icons/superBox/count\n"
                                 "click superBox\n" +
                                 "find " + kConfirm + "btnYes\n" + "find " + kConfirm + "btnBuy\n" +
                                 "find " + kConfirm + "txt_title\n");
    // Both checks are fatal because the lines below are read by index.
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 8u) << r.err;
    const json &before = r.lines[0], &after = r.lines[1];
    // Gains are taken as differences between the two dumps, so what the battle earned before the
    // first one does not count.
    const int coins = after["coin"].get<int>() - before["coin"].get<int>();
    EXPECT_GE(coins, 2000);
    EXPECT_LT(coins, 2100) << "2000, and at most one economy second beside it";
    EXPECT_EQ(after["rage"].get<int>() - before["rage"].get<int>(), 2000);
    EXPECT_EQ(after["nSuperBox"], 0);
    EXPECT_EQ(after["otherScore"].get<int>() - before["otherScore"].get<int>(), 1000) << "the box's score, once";
    // The label is compared with the dump from the same run, since the exact coin total can vary
    // by the economy's own income.
    EXPECT_EQ(r.lines[2]["text"], std::to_string(after["coin"].get<int>()));
    EXPECT_EQ(r.lines[3]["text"], std::to_string(after["rage"].get<int>()));
    EXPECT_EQ(r.lines[4]["text"], "x0");
    EXPECT_FALSE(r.lines[5]["active"].get<bool>()) << "no box: no yes";
    EXPECT_TRUE(r.lines[6]["active"].get<bool>()) << "the shop instead";
    EXPECT_EQ(r.lines[7]["text"], "No Support Boxes");

    // A separate process can only know the count from the store, so this 0 shows that the use was
    // saved.
    const GameRun next = runner.run("get store nSuperBox\n");
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.lines.at(0), 0) << "flushed when the box was used";
}

// Every way out of the confirmation but a box used gives the battle back its own speed, and
// looking costs and earns nothing.
TEST(SupportScriptRun, ClosingTheConfirmationResumesAtTheBattlesSpeedWithNoScore) {
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "normal");
        // Two speeds are tried because resuming at a fixed value would pass one case and fail the
        // other.
        const double speed = fast ? 3.0 : 1.5;
        // With no boxes the confirmation offers the shop button and nothing can be used up. Each
        // way out is followed by a state line, and the icon is clicked again before the next, as
        // the previous way closed the confirmation. The purchase panel is reached from the third
        // opening and has its own closing step.
        const GameRun r = runGame(battle(0, fast) +
                                  "click superBox\nget state\n"
                                  "click " + std::string(kConfirm) + "btnNo\nget state\n"
                                  "click superBox\nkey escape\nget state\n"
                                  "click superBox\nclick " + kConfirm + "btnBuy\nget state\n"
                                  "click PanelBuy/bg/btnOK\nget state\n"
                                  "get GameData\n");
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 6u) << r.err;
        EXPECT_EQ(timeScale(r.lines[0]), 0.0) << "the icon stops the battle";
        EXPECT_EQ(timeScale(r.lines[1]), speed) << "no";
        EXPECT_EQ(timeScale(r.lines[2]), speed) << "the back key";
        EXPECT_EQ(timeScale(r.lines[3]), 0.0) << "the shop keeps time stopped";
        EXPECT_EQ(timeScale(r.lines[4]), speed) << "the shop's close";
        // Opening the confirmation must not score, or this would have grown with each of the three
        // visits.
        EXPECT_EQ(r.lines[5]["otherScore"], 0) << "three openings, no box used";
    }
}

TEST(SupportScriptRun, ABoughtPackIsCreditedStoredAndShownACancelledOneChangesNothing) {
    // Starting from zero boxes brings up the shop button, and makes the result exactly the pack's
    // 70 or nothing.
    const std::string openShop = battle(0) + "click superBox\nclick " + kConfirm + "btnBuy\nclick " + kPack2 + "\n";
    const std::string after = "get card\nget store nSuperBox\nfind Icons/superBox/count\nfind PanelBuy/bg/Text_owned\n";
    struct Case {
        const char* button;
        int boxes;
    };
    for (const Case c : {Case{"Confirm", 70}, Case{"Cancel", 0}}) {
        SCOPED_TRACE(c.button);
        // A new runner for each case keeps the confirmed pack out of the cancelled case's store.
        gbtest::GameRunner runner;
        const GameRun r = runner.run(openShop + "get card\ncard " + c.button + "\n" + after);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 5u) << r.err;
        const json& card = r.lines[0];
        EXPECT_EQ(card["title"], "Local checkout");
        EXPECT_NE(card["lines"].dump().find("70 support boxes"), std::string::npos) << card;
        EXPECT_NE(card["lines"].dump().find("no money"), std::string::npos) << card;
        EXPECT_FALSE(r.lines[1]["showing"].get<bool>());
        EXPECT_EQ(r.lines[2], c.boxes);
        // Gives "x70" after the purchase and "x0" after the cancel, the form both counters use.
        std::string shown(1, 'x');
        shown += std::to_string(c.boxes);
        EXPECT_EQ(r.lines[3]["text"], shown) << "the top bar's count";
        EXPECT_EQ(r.lines[4]["text"], shown) << "the shop's count";
        const bool bought = c.boxes > 0;
        // Comparing with bought tests both directions: the line must be there after Confirm and
        // must be missing after Cancel.
        EXPECT_EQ(r.err.find("ProcessPurchase: PASS. Product: 'pack2'") != std::string::npos, bought) << r.err;
        // The failure is logged under a different product id from the "pack2" of the success line,
        // so a search for one id does not find both outcomes.
        EXPECT_EQ(r.err.find("OnPurchaseFailed: FAIL. Product: '70t_ironvigil', PurchaseFailureReason: UserCancelled") !=
                      std::string::npos,
                  !bought)
            << r.err;

        // The title screen gets two frames in which an owed purchase could be delivered. A second
        // delivery of the confirmed pack would make the count 140.
        const GameRun next = runner.run("load MainMenu\nframes 2\nget store nSuperBox\n");
        ASSERT_EQ(next.status, 0) << next.err;
        EXPECT_EQ(next.lines.at(0), c.boxes) << "kept, and nothing owed";
        EXPECT_EQ(next.err.find("ProcessPurchase"), std::string::npos) << next.err;
    }
}

// The process is killed right after the confirmed purchase was recorded as pending: the boxes
// arrive at the next start, once, and a third run finds nothing owed.
TEST(SupportScriptRun, APurchaseKilledBeforeDeliveryArrivesAtTheNextStartOnce) {
    // All three runs share this runner, since the pending record has to outlive the process that
    // wrote it.
    gbtest::GameRunner runner;
    const std::string buy = "load MainMenu\nclick Canvas/btnShop\nclick " + std::string(kPack2) + "\ncard Confirm\n";
    ::setenv("GATEBREAKER_TEST_KILL_AFTER_PENDING_PURCHASE", "1", 1);
    // The variable is set for this run alone and removed straight after, so the next starts can
    // deliver normally.
    const GameRun killed = runner.run(buy + "get store nSuperBox\n");
    ::unsetenv("GATEBREAKER_TEST_KILL_AFTER_PENDING_PURCHASE");
    // A failing status with no output means that the process died before the store query following
    // the confirmation was answered.
    EXPECT_NE(killed.status, 0);
    EXPECT_TRUE(killed.lines.empty()) << killed.out;
    // Together these two place the kill between the steps: the purchase was recorded, but its
    // processing had not begun.
    EXPECT_NE(killed.err.find("recorded as pending"), std::string::npos) << killed.err;
    EXPECT_EQ(killed.err.find("ProcessPurchase"), std::string::npos) << killed.err;

    // Both later runs use the same script, so the difference between them comes from the stored
    // state alone.
    const std::string start = "load MainMenu\nframes 2\nget store nSuperBox\nfind Canvas/btnShop/superBox/count\n";
    const GameRun second = runner.run(start);
    ASSERT_EQ(second.status, 0) << second.err;
    ASSERT_EQ(second.lines.size(), 2u) << second.err;
    EXPECT_EQ(second.lines[0], 72) << "2 at the start and the pack of 70";
    EXPECT_NE(second.err.find("ProcessPurchase: PASS. Product: 'pack2'"), std::string::npos) << second.err;

    // If the pending record survived its delivery, this run would add the pack again and show 142.
    const GameRun third = runner.run(start);
    ASSERT_EQ(third.status, 0) << third.err;
    EXPECT_EQ(third.lines.at(0), 72);
    EXPECT_EQ(third.lines.at(1)["text"], "x72");
    EXPECT_EQ(third.err.find("ProcessPurchase"), std::string::npos) << third.err;
}

}  // namespace
