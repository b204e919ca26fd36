// The upgrade shop through the real binary: buying levels with crystals (what is stored, what the
// lights show), paging, the one-time hint across runs, the ways out over the start menu, the
// game-over panel and the campaign map, and a bought level on a hero hired in the next battle.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "support/GameRun.h"

namespace {

using gbtest::GameRun;
using gbtest::GameRunner;
using nlohmann::json;

constexpr const char* kOpenFromMenu = "load Game\nclick PanelStartMenu/panel/btnUpgradeShop\n";
// Ends in a slash, so callers append a control's path inside the panel.
constexpr const char* kShop = "PanelUpgrade/panel/";

// Zero repeats give an empty string, so a case can leave a step out by asking for it no times.
std::string repeat(const std::string& line, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += line;
    return out;
}

std::string click(const std::string& path, int times = 1) { return repeat("click " + std::string(kShop) + path + "\n", times); }

// Seven `find` lines, one per light of the row.
std::string findLights(int row) {
    // The answers come back in the order of the lights, which lit() relies on. There are seven
    // lights although levels stop at six, so the last is expected to stay dark.
    std::string out;
    for (int k = 0; k < 7; ++k)
        out += "find " + std::string(kShop) + "sel" + std::to_string(row) + "/lights/crystal" + std::to_string(k) + "\n";
    return out;
}

// The lights drawn among the seven answers from `at` on; -1 when they are not the first n.
int lit(const GameRun& r, std::size_t at) {
    int n = 0;
    for (std::size_t k = 0; k < 7; ++k) {
        // While the lit ones form an unbroken start, n equals k at each lit light. With lights 0
        // and 2 on, n is 1 when k is 2, and the result is -1.
        const bool on = r.lines.at(at + k)["components"]["UiImage"]["enabled"].get<bool>();
        if (on && n != static_cast<int>(k)) return -1;
        n += on;
    }
    return n;
}

TEST(UpgradeShopScriptRun, PlusBuysOneLevelPerCrystalUpToSixAndStoresOnlyThatHero) {
    struct Case {
        int pagesOn;       // right arrow presses before buying
        const char* key;   // the hero's stored state
    };
    // The same first row is used in both cases; two presses of the right arrow make it stand for
    // hero 2 in place of hero 0.
    for (const Case& c : {Case{0, "hero0state"}, Case{2, "hero2state"}}) {
        SCOPED_TRACE(c.key);
        // Answers by index: 0 to 6 are the fresh row, 7 to 13 the same row after buying, 14 to 20
        // the row below, 21 the crystal label, 22 GameData, 23 to 27 the five heroes' stored
        // states and 28 the stored crystals. Adding a query in the middle shifts all the checks
        // after it.
        const GameRun r = gbtest::runGame("set store levelPassed 1\nset store cystalnum 10\n" + std::string(kOpenFromMenu) +
                                          findLights(0) +  // a fresh hero shows no level bought
                                          click("arrowRight", c.pagesOn) + click("sel0/plus", 7) + findLights(0) + findLights(1) +
                                          "find " + kShop + "coinTab/text\nget GameData\n"
                                          "get store hero0state\nget store hero1state\nget store hero2state\n"
                                          "get store hero3state\nget store hero4state\nget store cystalnum\n");
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 29u) << r.err;
        EXPECT_EQ(lit(r, 0), 0);
        // Seven presses with ten crystals: six are paid for, leaving 10 - 6 = 4, and the last
        // finds the level at its limit.
        EXPECT_EQ(lit(r, 7), 6) << "level 6 lights six";
        EXPECT_EQ(lit(r, 14), 0);
        EXPECT_EQ(r.lines[21]["text"], "x 4") << "the seventh press at level 6 costs nothing";
        EXPECT_EQ(r.lines[22]["nCrystal"], 4);
        // Heroes that were not upgraded must have no stored entry at all, hence null and not
        // "0_0_0". Buying in the first row raises the first of the three numbers.
        for (int i = 0; i < 5; ++i) {
            const std::string key = "hero" + std::to_string(i) + "state";
            EXPECT_EQ(r.lines[23 + static_cast<std::size_t>(i)], key == c.key ? json("6_0_0") : json(nullptr)) << key;
        }
        EXPECT_EQ(r.lines[28], 4);
        EXPECT_NE(r.err.find("UPDATE SHOP: script was enabled"), std::string::npos);
    }
}

// No crystal count is stored beforehand, so both the balance and the hero's state must still be
// absent after the refused presses.
TEST(UpgradeShopScriptRun, NoCrystalsBuyNothing) {
    const GameRun r = gbtest::runGame("set store levelPassed 1\n" + std::string(kOpenFromMenu) + click("sel1/plus", 2) +
                                      findLights(1) + "get store hero0state\nget store cystalnum\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 9u) << r.err;
    EXPECT_EQ(lit(r, 0), 0);
    EXPECT_EQ(r.lines[7], nullptr);
    EXPECT_EQ(r.lines[8], nullptr);
}

TEST(UpgradeShopScriptRun, PagesStopAtBothEndsAndTheShopReopensOnTheLastPage) {
    // Each use adds three answers: the panel with its page number, then the left and right arrows.
    const std::string page = std::string("find PanelUpgrade\nfind ") + kShop + "arrowLeft\nfind " + kShop + "arrowRight\n";
    // At either end the page method is also sent to the panel directly, going round the disabled
    // arrow. The limit must therefore hold in the method itself, not just in the button.
    const GameRun r = gbtest::runGame("set store levelPassed 1\n" + std::string(kOpenFromMenu) + page +
                                      "send PanelUpgrade pageLeft\n" + page + click("arrowRight", 4) +
                                      "send PanelUpgrade pageRight\n" + page + "find " + kShop + "pages/sawmanUI\nfind " +
                                      kShop + "pages/gunmanUI\n" + click("btnUpgradeCLOSE") +
                                      "click PanelStartMenu/panel/btnUpgradeShop\nfind PanelUpgrade\nfind " + kShop +
                                      "pages/sawmanUI\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 13u) << r.err;
    const auto cpage = [&](std::size_t i) { return r.lines[i]["behaviours"]["PanelUpgrade"]["cpage"]; };
    const auto usable = [&](std::size_t i) { return r.lines[i]["components"]["UiButton"]["interactable"]; };
    struct Expect {
        std::size_t at;
        int page;
        bool left, right;
    };
    // The second row repeats the first after the extra pageLeft. The third follows four presses
    // and an extra pageRight, so pages run from 0 to 4.
    for (const Expect& e : {Expect{0, 0, false, true}, Expect{3, 0, false, true}, Expect{6, 4, true, false}}) {
        EXPECT_EQ(cpage(e.at), e.page) << e.at;
        EXPECT_EQ(usable(e.at + 1), e.left) << e.at;
        EXPECT_EQ(usable(e.at + 2), e.right) << e.at;
    }
    // On the last page one hero's picture is shown and the other's is hidden, so the pictures
    // follow the page number.
    EXPECT_EQ(r.lines[9]["active"], true);
    EXPECT_EQ(r.lines[10]["active"], false);
    EXPECT_EQ(cpage(11), 4) << "reopened on the page last shown";
    EXPECT_EQ(r.lines[12]["active"], true);
}

class UpgradeTipRun : public gbtest::GameRunTest {};

TEST_F(UpgradeTipRun, TheHintStaysHiddenOnceClosedAlsoAfterARestart) {
    const std::string tip = std::string("find ") + kShop + "PanelUpGradeTip\n";
    const std::string reopen = click("btnUpgradeCLOSE") + "click PanelStartMenu/panel/btnUpgradeShop\n";
    // The hint is queried five times over: on the first opening, after reopening, after its own
    // close button, after reopening once more, and finally as the stored flag.
    const GameRun first = run("set store levelPassed 1\n" + std::string(kOpenFromMenu) + tip + reopen + tip +
                              click("PanelUpGradeTip/btnTipClose") + tip + reopen + tip + "get store upgradeTipShown\n");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(first.lines.size(), 5u) << first.err;
    EXPECT_EQ(first.lines[0]["active"], true);
    EXPECT_EQ(first.lines[1]["active"], true) << "shown until closed, not just once";
    EXPECT_EQ(first.lines[2]["active"], false);
    EXPECT_EQ(first.lines[3]["active"], false);
    EXPECT_EQ(first.lines[4], 1);

    // Nothing is set up again here, as this fixture's runs share their stored state. The extra
    // frame gives the panel a chance to bring the hint back before it is queried.
    const GameRun second = run(std::string(kOpenFromMenu) + "frames 1\n" + tip);
    ASSERT_EQ(second.status, 0) << second.err;
    ASSERT_EQ(second.lines.size(), 1u) << second.err;
    EXPECT_EQ(second.lines[0]["active"], false);
}

TEST(UpgradeShopScriptRun, TitleOverTheStartMenuFadesIntoTheReloadedBattleScene) {
    // The 90 frames cover the fade out, the reload and the fade in, so the queries meet a settled
    // scene.
    const GameRun r = gbtest::runGame("set store levelPassed 1\n" + std::string(kOpenFromMenu) + click("btnTitleCtl") +
                                      "frames 90\nget state\nfind PanelUpgrade\nfind PanelFade\nfind PanelStartMenu\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 4u) << r.err;
    EXPECT_EQ(r.lines[0]["scene"], "Game");
    EXPECT_EQ(r.lines[0]["timeScale"], 0.0) << "the reloaded start menu stops time again";
    EXPECT_EQ(r.lines[1]["active"], false) << "a fresh scene: the shop waits, closed";
    EXPECT_EQ(r.lines[2]["behaviours"]["PanelFade"]["isFadeIn"], false) << "the screen is not left black";
    EXPECT_EQ(r.lines[2]["behaviours"]["PanelFade"]["alpha"], 0.0);
    EXPECT_EQ(r.lines[3]["active"], true);
}

TEST(UpgradeShopScriptRun, OverTheGameOverPanelNextLeadsToTheNextBattleOrARetry) {
    struct Case {
        const char* what;
        const char* before;
        const char* end;
        json nextLabel;  // null: the next control is hidden
        // Nights count from 0 here: night 2 is level 1, a win moves on to 2 and a defeat stays at
        // 1. The last row's 0 is never compared.
        int cLevelAfter;
    };
    // The damage is far larger than needed to end the battle at once, through the gate for a win
    // and through the base for a defeat. Night 6 has no night after it, so no next control is
    // expected.
    const Case cases[] = {
        {"night 2 won", "set store levelPassed 1\n", "send gate hurt 100000\n", "Next Night", 2},
        {"night 2 lost", "set store levelPassed 1\n", "send basement hurt 5000\n", "Try Again", 1},
        {"night 6 won", "set store levelPassed 5\n", "send gate hurt 100000\n", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Four answers for each use: the next label, the close control, the shop and the game-over
        // panel.
        const std::string shop = std::string("find ") + kShop + "btnUpgradeNext/text\nfind " + kShop +
                                 "btnUpgradeCLOSE\nfind PanelUpgrade\nfind PanelGameOver\n";
        std::string script = std::string(c.before) + "load Game\nclick PanelStartMenu/panel/btnPlay\nseconds 2\n" + c.end +
                             "frames 2\nclick PanelGameOver/panel/btnleft\n" + shop + click("btnUpgradeCLOSE") + shop +
                             "click PanelGameOver/panel/btnleft\n";
        // Added only where the control exists, since the night 6 case has nothing to press. That
        // gives 8 lines without it and 11 with it.
        if (!c.nextLabel.is_null()) script += click("btnUpgradeNext") + "frames 90\nget state\nget GameData\nfind PanelStartMenu\n";
        const GameRun r = gbtest::runGame(script);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), c.nextLabel.is_null() ? 8u : 11u) << r.err;
        EXPECT_EQ(r.lines[0]["active"], !c.nextLabel.is_null());
        if (!c.nextLabel.is_null()) {
            EXPECT_EQ(r.lines[0]["text"], c.nextLabel);
        }
        EXPECT_EQ(r.lines[1]["active"], true) << "the game-over panel shows the close control";
        EXPECT_EQ(r.lines[2]["active"], true);
        EXPECT_EQ(r.lines[6]["active"], false) << "closed";
        EXPECT_EQ(r.lines[7]["active"], true) << "the game-over panel stays under the shop";
        if (c.nextLabel.is_null()) continue;
        EXPECT_EQ(r.lines[8]["scene"], "Game");
        // A start menu would hold time at 0, as after the title button; the battle speed shows
        // that this way skips it.
        EXPECT_EQ(r.lines[8]["timeScale"], 1.5) << "the battle starts at once";
        EXPECT_EQ(r.lines[9]["cLevel"], c.cLevelAfter);
        EXPECT_EQ(r.lines[10]["active"], false);
    }
}

TEST(UpgradeShopScriptRun, TheCampaignMapOffersItsShopOnceANightIsWonAndPlaysTheSelectedNight) {
    // With nothing stored, no night has been won and the map's shop button must be hidden.
    const GameRun locked = gbtest::runGame("load LevelMenu\nfind PanelLevelMap/map/btnUpgrades\n");
    ASSERT_EQ(locked.lines.size(), 1u) << locked.err;
    EXPECT_EQ(locked.lines[0]["active"], false);

    // Night 1 is chosen although three nights are won, so a default to the newest night would be
    // noticed. The right key is pressed with the shop open to see whether the selection moves.
    const GameRun r = gbtest::runGame(
        "set store levelPassed 3\nset store cystalnum 2\nload LevelMenu\nclick PanelLevelMap/map/night1\n"
        "click PanelLevelMap/map/btnUpgrades\nkey right\nfind PanelLevelMap\n" +  // the map takes no keys under the shop
        click("arrowRight") + click("sel2/plus") + "find " + kShop + "btnUpgradeNext/text\nfind " + kShop +
        "btnUpgradeCLOSE\n" + click("btnUpgradeNext") + "frames 90\nget state\nget GameData\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 5u) << r.err;
    EXPECT_EQ(r.lines[0]["behaviours"]["PanelLevelMap"]["selected"], 1);
    EXPECT_EQ(r.lines[1]["text"], "Play");
    EXPECT_EQ(r.lines[2]["active"], true);
    EXPECT_EQ(r.lines[3]["scene"], "Game");
    EXPECT_EQ(r.lines[4]["cLevel"], 1) << "the night selected on the map";
    // One page to the right is hero 1, and the third row raises the third number. The single level
    // costs one of the two crystals.
    EXPECT_EQ(r.lines[4]["hero1State"], json::array({0, 0, 1}));
    EXPECT_EQ(r.lines[4]["nCrystal"], 1);
}

TEST(UpgradeShopScriptRun, HealthBoughtInTheShopRaisesAHiredBlademan) {
    struct Case {
        int levels;
        double factor;
    };
    // Kept across the cases: the run without upgrades has to come first, because the next one is
    // measured against its health.
    double base = 0;
    // Two levels give 1.2 times the base, a tenth of the base for each level.
    for (const Case& c : {Case{0, 1.0}, Case{2, 1.2}}) {
        SCOPED_TRACE(c.levels);
        const GameRun r = gbtest::runGame("set store levelPassed 1\nset store cystalnum 5\n" + std::string(kOpenFromMenu) +
                                          click("sel0/plus", c.levels) + click("btnUpgradeCLOSE") +
                                          "click PanelStartMenu/panel/btnPlay\nclick Icons/h1\nframes 2\n"
                                          "objects name=new_blademan\n");
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 1u) << r.err;
        // Exactly one blademan must match, or the health read below could belong to another.
        ASSERT_EQ(r.lines[0].size(), 1u);
        const double hp = r.lines[0][0]["hp"].get<double>();
        if (c.levels == 0) base = hp;
        EXPECT_GT(base, 0);
        EXPECT_NEAR(hp, base * c.factor, 1e-3);
    }
}

}  // namespace

namespace {

// The shop's free-crystals offer through the local advert service: the battle scene's start loads a
// video (1.5 s of real time), the offer shows it, and a video watched to its end pays two crystals,
// stored and shown at once; one closed early pays nothing.
TEST(UpgradeShopScriptRun, AFreeCrystalsVideoWatchedToTheEndPaysTwoCrystals) {
    struct Case {
        bool watched;
        int crystals;
    };
    // Both start with 3 crystals: a finished video gives 3 + 2 = 5, and a closed one leaves 3.
    for (const Case c : {Case{true, 5}, Case{false, 3}}) {
        SCOPED_TRACE(c.watched);
        // The hint is marked as seen beforehand so that it does not appear over the shop. The 100
        // frames before the offer leave time for the video to load; without one ready, the offer
        // would show its notice instead.
        const GameRun r = gbtest::runGame(
            std::string("set store levelPassed 1\nset store cystalnum 3\nset store upgradeTipShown 1\nload Game\nframes 100\n"
                        "click PanelStartMenu/panel/btnUpgradeShop\nclick PanelUpgrade/panel/btnFreeExp\n"
                        "click PanelWatchVideo/panel/btnYes\n") +
            (c.watched ? "frames 320\n" : "frames 30\n") +
            "card Close\nget GameData\nget store cystalnum\nfind PanelUpgrade/panel/coinTab/text\nget card\n");
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 4u) << r.err;
        EXPECT_EQ(r.lines[0]["nCrystal"], c.crystals);
        EXPECT_EQ(r.lines[1], c.crystals) << "stored";
        EXPECT_EQ(r.lines[2]["text"], "x " + std::to_string(c.crystals)) << "the shop shows it at once";
        // The advert's card must be gone in both cases, whether or not it paid.
        EXPECT_EQ(r.lines[3]["showing"], false);
    }
}

}  // namespace
