// The game record: its constructed values, what init resets and keeps, the upgrade reset's refund.
#include "CoreFixture.h"

using core::GameData;
using core::UpgradeState;

namespace {

class GameDataTest : public coretest::CoreTest {};

TEST_F(GameDataTest, OneRecordStartingAtItsConstructedValues) {
    // The record is looked up through the world, which the fixture has attached to its session;
    // asking twice must give the same object, not a copy.
    GameData& d = GameData::getInstance(*world);
    EXPECT_EQ(&d, &GameData::getInstance(*world));
    EXPECT_EQ(d.coin, 0);
    EXPECT_EQ(d.people, 5);
    EXPECT_EQ(d.totalLevel, 6);
    EXPECT_FLOAT_EQ(d.timeScale, 1.5f);
    EXPECT_EQ(d.nSuperBox, 0) << "the stored default 2 arrives only with the hub";
    EXPECT_TRUE(session->isAds);
    // heroState returns a pointer into the record for indices 0 to 4 and null outside them, so
    // callers with an unchecked index must test it. The base's levels are a separate field.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(*d.heroState(i), (UpgradeState{0, 0, 0})) << i;
    EXPECT_EQ(d.heroBaseState, (UpgradeState{0, 0, 0}));
    EXPECT_EQ(d.heroState(5), nullptr);
    EXPECT_EQ(d.heroState(-1), nullptr);
}

TEST_F(GameDataTest, InitResetsTheBattleAndKeepsProgressAndLevel) {
    GameData& d = GameData::getInstance(*world);
    // Everything away from its init value.
    d.timeScale = 3;
    // The values differ from those init sets (false, 0, 100 coins, 5 people), so a field that init
    // skips shows up below.
    d.isLock = d.gate_destroyed = d.isPause = d.isWin = d.isFail = true;
    d.coin = d.nPeople = d.rage = d.timeelaspe = d.heroBuild = d.heroDied = d.enemyKilled = d.beKilled = 7;
    d.unitScore = d.otherScore = 7;
    d.people = 20;
    d.cLevel = -2;
    d.levelPassed = 4;
    d.nCrystal = 11;
    d.nSuperBox = 3;
    d.bestScore = 900;
    d.ads_counter = 5;
    d.rewarded_video_type = 2;
    d.hero3State = {1, 2, 3};

    d.init();

    // These are not the constructed values: a new record has a time scale of 1.5 and no coins,
    // while init gives 1.0 and 100.
    EXPECT_FLOAT_EQ(d.timeScale, 1.0f);
    EXPECT_EQ(d.coin, 100);
    EXPECT_EQ(d.people, 5);
    for (int v : {d.nPeople, d.rage, d.timeelaspe, d.heroBuild, d.heroDied, d.enemyKilled, d.beKilled, d.unitScore,
                  d.otherScore})
        EXPECT_EQ(v, 0);
    for (bool b : {d.isLock, d.gate_destroyed, d.isPause, d.isWin, d.isFail}) EXPECT_FALSE(b);
    // From here on come the fields init must leave alone, each still at the value given above.
    EXPECT_EQ(d.cLevel, -2);
    EXPECT_EQ(d.levelPassed, 4);
    EXPECT_EQ(d.nCrystal, 11);
    EXPECT_EQ(d.nSuperBox, 3);
    EXPECT_EQ(d.bestScore, 900);
    EXPECT_EQ(d.ads_counter, 5);
    EXPECT_EQ(d.rewarded_video_type, 2);
    EXPECT_EQ(d.hero3State, (UpgradeState{1, 2, 3}));
}

// The refund is the sum of all fifteen levels in the record, three for each of five heroes.
TEST_F(GameDataTest, ResetUpgradesRefundsOneCrystalPerLevelAndWritesWithoutFlushing) {
    struct Case {
        std::array<UpgradeState, 5> states;
        int crystals;
        int refund;
        int balance;  // crystals afterwards: the sum, stopped at 2^31-1
    };
    // In the first case the levels add up to 3 + 0 + 18 + 1 + 0 = 22, and 5 + 22 = 27. All at 6
    // gives 5 x 3 x 6 = 90. In the last case 2147483600 + 90 would pass the largest int by 43, so
    // the balance stops there instead of wrapping.
    const Case cases[] = {
        {{{{2, 0, 1}, {0, 0, 0}, {6, 6, 6}, {0, 1, 0}, {0, 0, 0}}}, 5, 22, 27},
        {{{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}, 3, 0, 3},
        {{{{6, 6, 6}, {6, 6, 6}, {6, 6, 6}, {6, 6, 6}, {6, 6, 6}}}, 0, 90, 90},
        {{{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}}}, 0, 1, 1},
        {{{{6, 6, 6}, {6, 6, 6}, {6, 6, 6}, {6, 6, 6}, {6, 6, 6}}}, 2147483600, 90, 2147483647},
    };
    for (const Case& c : cases) {
        // A new session brings a new record, so nothing carries over from the case before. The
        // store belongs to the fixture and outlives the session, hence the separate deleteAll.
        newSession(platform);
        store.deleteAll();
        store.setString("hero1state", "4_4_4");  // stale text: the reset writes every state
        store.flushes = 0;
        // Fetched anew in each case, after newSession, because a reference from the previous round
        // would belong to the replaced session.
        GameData& d = GameData::getInstance(*world);
        for (int i = 0; i < 5; ++i) *d.heroState(i) = c.states[static_cast<std::size_t>(i)];
        d.nCrystal = c.crystals;

        d.ResetUpgrades();

        // Holds the refund alone, without the crystals already owned.
        EXPECT_EQ(d.nCrystalTotal, c.refund);
        EXPECT_EQ(d.nCrystal, c.balance);
        EXPECT_EQ(store.getInt("cystalnum"), c.balance);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(*d.heroState(i), (UpgradeState{0, 0, 0})) << "hero " << i;
            // Heroes that had no levels are written too. For hero 1 this replaces the stale
            // "4_4_4", whose levels do not count towards the refund, as that is taken from the
            // record.
            EXPECT_EQ(store.getString(GameData::heroStateKey(i)), "0_0_0") << "hero " << i;
        }
        EXPECT_EQ(store.flushes, 0) << "the callers decide when to flush";
    }
}

// The locales form a list separated by colons and tried in order: in "ja_JP:pt_PT" the first is
// not among the game's languages, so the second decides and gives 4. With no match, or an empty
// list, the answer is 0, the same as for English.
TEST_F(GameDataTest, SystemLanguageIsAskedAndAnsweredAsTheIndexOfTheFirstLanguageSpokenHere) {
    struct Case {
        const char* locales;
        int index;
    };
    for (const Case c : {Case{"de", 1}, Case{"ja", 0}, Case{"en", 0}, Case{"", 0}, Case{"ja_JP:pt_PT", 4}, Case{"tr_TR", 9}}) {
        // The platform's callback reads this member when it is called, so each case takes effect
        // without a new session.
        systemLanguage = c.locales;
        languageQueries = 0;
        EXPECT_EQ(GameData::getInstance(*world).GetSystemLaguage(), c.index) << c.locales;
        // One query for each call: the answer is not kept from an earlier case.
        EXPECT_EQ(languageQueries, 1);
    }
}

}  // namespace
