// The service hub: stored progress read into the record, upgrade state text, the start-up steps and
// their order, and that they run once per run.
#include "CoreFixture.h"

#include "core/Const.h"

#include <optional>

using core::GameData;
using core::GameManager;
using core::UpgradeState;

namespace {

// Drives core::GameManager against the fixture's world, store, log and fake advert and sign-in
// services. A test first puts values in the store and, where names matter, loads a scene; then it
// calls loadPrefs to read progress alone or getInstance to run the whole start-up. The results are
// read back from GameData, the session and the calls the fakes recorded. The hub starts once per
// session, so a test that needs several starts makes a new session for each. The store and log
// outlive a loop's rows, which is why the loops clear them.
class GameManagerTest : public coretest::CoreTest {};

TEST_F(GameManagerTest, EmptyStoreGivesAFreshInstallation) {
    loadJson(R"({"objects": []})");
    GameManager::getInstance(*world);
    const GameData& d = GameData::getInstance(*world);
    EXPECT_EQ(d.nCrystal, 0);
    // The super boxes start at two and not at zero, so a loader that merely zeroed the record
    // would fail here.
    EXPECT_EQ(d.nSuperBox, 2);
    EXPECT_EQ(d.levelPassed, 0);
    EXPECT_EQ(d.isSoundOn, 0);
    EXPECT_EQ(d.isSfxOn, 0);
    EXPECT_TRUE(session->isAds);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(*GameData::getInstance(*world).heroState(i), (UpgradeState{0, 0, 0})) << i;
    EXPECT_EQ(logLinesWith("upgrade state"), 0) << "absent keys are not bad text";
}

TEST_F(GameManagerTest, StoredProgressReachesTheRecord) {
    // nCrystal is read from the key "cystalnum". The key and the field are spelled differently,
    // and a value stored under another spelling would read as absent and leave 0.
    store.setInt("cystalnum", 31);
    // A stored 0 must win over the default of 2 that an absent key gives, so absence has to be
    // told apart from zero.
    store.setInt("nSuperBox", 0);
    store.setInt("levelPassed", 4);
    store.setInt("sound", 1);
    store.setInt("sfx", 1);
    store.setString("hero2state", "3_1_0");
    store.setString("hero4state", "6_0_2");
    GameData::getInstance(*world).hero0State = {5, 5, 5};  // replaced by the stored (absent) state
    GameManager::loadPrefs(*world);
    const GameData& d = GameData::getInstance(*world);
    EXPECT_EQ(d.nCrystal, 31);
    EXPECT_EQ(d.nSuperBox, 0);
    EXPECT_EQ(d.levelPassed, 4);
    EXPECT_EQ(d.isSoundOn, 1);
    EXPECT_EQ(d.isSfxOn, 1);
    EXPECT_EQ(d.hero0State, (UpgradeState{0, 0, 0}));
    EXPECT_EQ(d.hero1State, (UpgradeState{0, 0, 0}));
    EXPECT_EQ(d.hero2State, (UpgradeState{3, 1, 0}));
    EXPECT_EQ(d.hero3State, (UpgradeState{0, 0, 0}));
    EXPECT_EQ(d.hero4State, (UpgradeState{6, 0, 2}));
}

// Two recoveries are told apart. A number that is too large is clamped by itself, so 12_06_1
// becomes {6, 6, 1} and keeps its other parts; text that cannot be read as three unsigned ints
// resets the whole state to {0, 0, 0}. Either way one line is logged.
TEST_F(GameManagerTest, UpgradeStateTextAndItsRecovery) {
    struct Case {
        const char* text;
        UpgradeState expected;
        bool bad;
    };
    const Case cases[] = {
        {"3_1_0", {3, 1, 0}, false},
        {"0_0_0", {0, 0, 0}, false},
        {"1_2_3_4", {1, 2, 3}, false},   // parts after the third are ignored
        {"1_2_3_x", {1, 2, 3}, false},
        {"1_2_3_", {1, 2, 3}, false},
        {"5_06_1", {5, 6, 1}, false},    // decimal, whatever the game itself would write
        {"12_06_1", {6, 6, 1}, true},    // a level beyond the upgrade rows reads as the top one
        {"2147483647_0_7", {6, 0, 6}, true},
        {"", {0, 0, 0}, true},
        {"1_2", {0, 0, 0}, true},
        {"1_2_", {0, 0, 0}, true},
        {"a_b_c", {0, 0, 0}, true},
        {"1__2", {0, 0, 0}, true},
        {"-1_0_0", {0, 0, 0}, true},      // the game never writes signs
        {"+1_0_0", {0, 0, 0}, true},
        {" 1_2_3", {0, 0, 0}, true},
        {"1_2_3 ", {0, 0, 0}, true},
        {"1.5_2_3", {0, 0, 0}, true},
        {"99999999999_0_0", {0, 0, 0}, true},  // beyond an int
    };
    for (const Case& c : cases) {
        log.clear();
        store.setString("hero2state", c.text);
        // {5, 5, 5} is the expected result of no row, so a load that left the old state standing
        // on bad text would be caught.
        GameData::getInstance(*world).hero2State = {5, 5, 5};
        GameManager::loadPrefs(*world);
        EXPECT_EQ(GameData::getInstance(*world).hero2State, c.expected) << '"' << c.text << '"';
        // The quotes belong to the searched text: the log line has to name the key itself, and
        // exactly once.
        EXPECT_EQ(logLinesWith("\"hero2state\""), c.bad ? 1 : 0) << '"' << c.text << '"';
    }
}

// Stored counts outside what the game ever writes: clamped to the nearer bound (a string: the
// default) with one log line naming the key; values inside pass silently.
TEST_F(GameManagerTest, StoredCountsAreCheckedWhereRead) {
    struct Case {
        const char* key;
        plat::SettingsStore::Value stored;
        // A pointer to member lets one loop check a different field of the record in each row.
        int GameData::*field;
        int expected;
        bool logged;
    };
    // The bounds differ by key. levelPassed is held to 0..6, so 7 reads as 6 and the lowest int as
    // 0. nCrystal has a floor of 0, while the largest int still passes. The sound value is taken
    // as stored, even -7.
    const Case cases[] = {
        {"cystalnum", 2147483647, &GameData::nCrystal, 2147483647, false},
        {"cystalnum", -5, &GameData::nCrystal, 0, true},
        {"cystalnum", std::string("12"), &GameData::nCrystal, 0, true},
        {"nSuperBox", -1, &GameData::nSuperBox, 0, true},
        {"nSuperBox", std::string(""), &GameData::nSuperBox, 2, true},
        {"levelPassed", 6, &GameData::levelPassed, 6, false},
        {"levelPassed", 7, &GameData::levelPassed, 6, true},
        {"levelPassed", 2147483647, &GameData::levelPassed, 6, true},
        {"levelPassed", -2147483647 - 1, &GameData::levelPassed, 0, true},
        {"sound", -7, &GameData::isSoundOn, -7, false},
        {"sfx", std::string("on"), &GameData::isSfxOn, 0, true},
    };
    for (const Case& c : cases) {
        log.clear();
        // Without this, a bad value left by an earlier row under another key would log again and
        // break the total line count below.
        store.deleteAll();
        // The stored type is part of the case: the text "12" under an int key must give the
        // default and a log line, not 12.
        if (const int* n = std::get_if<int>(&c.stored)) store.setInt(c.key, *n);
        else store.setString(c.key, std::get<std::string>(c.stored));
        GameManager::loadPrefs(*world);
        // Several rows share a key, so the row's index, taken from its address within the array,
        // tells them apart in a failure message.
        const std::string label = std::string(c.key) + " case " + std::to_string(&c - cases);
        EXPECT_EQ(GameData::getInstance(*world).*c.field, c.expected) << label;
        EXPECT_EQ(logLinesWith(std::string("stored \"") + c.key + "\""), c.logged ? 1 : 0) << label;
        // Counting all lines as well proves that the absent keys of the row stay silent.
        EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u) << label;
    }
}

TEST_F(GameManagerTest, ProcessStateDropsAnUnknownHeroIndex) {
    GameData& d = GameData::getInstance(*world);
    // Each hero gets a state of its own, so a write that landed on the wrong hero would show.
    for (int i = 0; i < 5; ++i) *d.heroState(i) = {i, i, i};
    // 5 is the first index past the five heroes, and -1 the one before them.
    for (int no : {7, 5, -1}) {
        GameManager::processState(*world, no, "6_6_6");
        // Bad text for an unknown hero is not reported either, so the index has to be settled
        // before the text is judged.
        GameManager::processState(*world, no, "bad");
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(*d.heroState(i), (UpgradeState{i, i, i})) << i;
    EXPECT_EQ(logLinesWith("upgrade state"), 0);
    // A valid index still writes, which shows that the calls above were dropped for their index
    // alone.
    GameManager::processState(*world, 1, "2_0_6");
    EXPECT_EQ(d.hero1State, (UpgradeState{2, 0, 6}));
}

TEST_F(GameManagerTest, AdvertsAllowedOnlyWhileStoredIsAdsIsZero) {
    struct Case {
        std::optional<int> stored;
        bool isAds;
    };
    for (const Case& c : {Case{std::nullopt, true}, Case{0, true}, Case{1, false}, Case{5, false}, Case{-1, false}}) {
        store.deleteAll();
        if (c.stored) store.setInt("isAds", *c.stored);
        // Starts from the opposite of the expected value, so the result must come from loadPrefs
        // and not from what the session held before.
        session->isAds = !c.isAds;
        GameManager::loadPrefs(*world);
        EXPECT_EQ(session->isAds, c.isAds) << (c.stored ? std::to_string(*c.stored) : "absent");
    }
    store.deleteAll();
    store.setString("isAds", "1");  // text under an int key reads as absent
    GameManager::loadPrefs(*world);
    EXPECT_TRUE(session->isAds);
}

TEST_F(GameManagerTest, StartUpFindsItsObjectsSelectsTheSystemsLanguageAndSignsIn) {
    const std::string first = writeFile("First.txt", "menu=Menu\n");
    const std::string second = writeFile("Second.txt", "menu=Menü\n");
    // The raw string is closed and reopened to splice in the two file paths. Their order matters:
    // a table's position is its language index, so Second.txt at position 1 serves German.
    loadJson(R"({"objects": [{"name": "music"}, {"name": "Purchaser"},
        {"name": "texts", "components": [{"type": "Localization", "languages": [")" + first + "\", \"" + second +
             R"("]}]}]})");
    // Has to be set before getInstance, because start-up asks for the system's language once and
    // selects from the answer.
    systemLanguage = "de";
    GameManager& hub = GameManager::getInstance(*world);
    EXPECT_EQ(hub.music, world->findByPath("music")->id());
    EXPECT_EQ(session->purchaser, world->findByPath("Purchaser")->id());
    EXPECT_EQ(languageQueries, 1);
    ASSERT_NE(texts().CurrentData, nullptr) << "a language was selected";
    EXPECT_EQ(session->language, 1) << "the system's German";
    EXPECT_EQ(texts().GetString("menu"), "Menü");
    EXPECT_EQ(ads.registrations, 1);
    // The store holds no isAds, so adverts are allowed and start-up asks for an interstitial at
    // once.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"showInterstitial Default"}));
    EXPECT_EQ(social.signInRequests, 1);
    // Start-up only requests the sign-in; the flag stays false until the service answers.
    EXPECT_FALSE(hub.isAuthored);
}

TEST_F(GameManagerTest, MissingObjectsLeaveTheirHandlesNone) {
    loadJson(R"({"objects": [{"name": "music", "active": false}]})");
    GameManager& hub = GameManager::getInstance(*world);
    EXPECT_FALSE(hub.music) << "an inactive object is not found by name";
    EXPECT_FALSE(session->purchaser);
    EXPECT_TRUE(log.contains("An instance of Localization is needed in the scene, but there is none."));
}

TEST_F(GameManagerTest, ProgressIsLoadedBeforeTheAdvertsStart) {
    // A fresh session allows adverts, so if start-up began them before reading this value, an
    // interstitial would be requested and the check on ads.calls would fail.
    store.setInt("isAds", 1);
    loadJson(R"({"objects": []})");
    GameManager::getInstance(*world);
    EXPECT_EQ(ads.registrations, 1) << "the handlers are registered whatever isAds says";
    EXPECT_TRUE(ads.calls.empty()) << "no interstitial while adverts are off";
}

TEST_F(GameManagerTest, SecondGetInstanceRunsNoStartUpAgain) {
    loadJson(R"({"objects": []})");
    GameManager& hub = GameManager::getInstance(*world);
    // Changed after the first start: a second load would bring 9 crystals and {1, 1, 1} into the
    // record.
    store.setInt("cystalnum", 9);
    store.setString("hero0state", "1_1_1");
    EXPECT_EQ(&GameManager::getInstance(*world), &hub);
    EXPECT_EQ(GameData::getInstance(*world).nCrystal, 0);
    EXPECT_EQ(GameData::getInstance(*world).hero0State, (UpgradeState{0, 0, 0}));
    EXPECT_EQ(ads.registrations, 1);
    EXPECT_EQ(ads.calls.size(), 1u);
    EXPECT_EQ(social.signInRequests, 1);
}

// Battles end (the game-over panel sets bestScore and calls submitGameCenter) before and after the
// sign-in's answer; every report goes under the configured board with the score unchanged.
TEST_F(GameManagerTest, FinalScoresAreReportedOnlyWhileSignedIn) {
    struct Case {
        const char* what;
        std::vector<int> before;    // final scores of battles that end before the answer
        std::optional<bool> answer;  // the sign-in's answer; none: it has not come
        std::vector<int> after;     // final scores of battles that end after it
        std::vector<std::int64_t> reported;
    };
    // In the second row 10 and then 30 are written to bestScore before the answer, and the answer
    // reports 30 alone. After a successful answer each battle reports by itself, so 500, 120 and
    // -20 all arrive in order.
    const Case cases[] = {
        {"a battle before the answer is reported by it", {1234}, true, {}, {1234}},
        {"only the latest of the battles before the answer", {10, 30}, true, {}, {30}},
        {"no battle yet: the answer has nothing to report", {}, true, {}, {}},
        {"every battle after it, lower and negative ones unchanged", {}, true, {500, 120, -20}, {500, 120, -20}},
        {"a failed sign-in reports nothing, then or later", {5}, false, {7}, {}},
        {"no answer yet", {5}, std::nullopt, {7}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // getInstance returns a running hub unchanged, so each row needs a new session to get a
        // start-up and a sign-in request of its own.
        newSession(platform);
        social = {};
        log.clear();
        store.setString(core::Const::kLeaderboardIdKey, "night-board");
        GameManager& hub = GameManager::getInstance(*world);
        const auto battle = [&hub, this](int finalScore) {
            // submitGameCenter takes no score, so the record must hold the final one before the
            // call.
            GameData::getInstance(*world).bestScore = finalScore;
            hub.submitGameCenter();
        };
        for (int score : c.before) battle(score);
        if (c.answer) {
            // Set before the answer is delivered: the hub asks the service when it reports, and a
            // pending score would be dropped if the service still said no.
            social.authenticated = *c.answer;
            social.answerSignIn(*c.answer);
        }
        for (int score : c.after) battle(score);
        EXPECT_EQ(hub.isAuthored, c.answer.value_or(false));
        std::vector<std::int64_t> reported;
        for (const auto& [score, board] : social.reports) {
            reported.push_back(score);
            EXPECT_EQ(board, "night-board");
        }
        EXPECT_EQ(reported, c.reported);
        // The line appears once per report sent, so scores held back before the answer or after a
        // failed one leave no trace in the log.
        EXPECT_EQ(logLinesWith("submitting score to GC..."), static_cast<int>(c.reported.size()));
    }
}

TEST_F(GameManagerTest, TheBoardIdIsASettingWithADefault) {
    struct Case {
        const char* what;
        std::optional<plat::SettingsStore::Value> stored;
        std::string board;
        bool warned;
    };
    const std::string deflt = core::Const::kDefaultLeaderboardId;
    // The length limit is 200 characters: 200 pass and 201 fall back to the default. An absent key
    // gives the default silently, while a stored value that is no id gives it with a warning.
    const Case cases[] = {
        {"absent", std::nullopt, deflt, false},
        {"an id", std::string("night-board"), "night-board", false},
        {"the longest id", std::string(200, 'b'), std::string(200, 'b'), false},
        {"empty", std::string(""), deflt, true},
        {"with a space", std::string("night board"), deflt, true},
        {"too long", std::string(201, 'b'), deflt, true},
        {"a number", 5, deflt, true},
    };
    loadJson(R"({"objects": []})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The board id is kept in the session and read at start-up, so every row needs a fresh
        // session and hub. The store carries over, hence the delete below.
        newSession(platform);
        store.deleteKey(core::Const::kLeaderboardIdKey);
        if (c.stored) {
            if (const int* i = std::get_if<int>(&*c.stored)) store.setInt(core::Const::kLeaderboardIdKey, *i);
            else store.setString(core::Const::kLeaderboardIdKey, std::get<std::string>(*c.stored));
        }
        log.clear();
        GameManager::getInstance(*world);
        EXPECT_EQ(session->LEADER_BOARD_ID, c.board);
        EXPECT_EQ(logLinesWith("leaderboardId is not a leaderboard id"), c.warned ? 1 : 0);
    }
}

// The hub asks the service each time: a player it does not count as signed in sees nothing, and
// a report is not sent, though the hub's own sign-in succeeded.
TEST_F(GameManagerTest, ScreensAndReportsFollowTheServicesSignIn) {
    loadJson(R"({"objects": []})");
    GameManager& hub = GameManager::getInstance(*world);
    // Sets the hub's own flag while the service's authenticated state is controlled separately in
    // the loop, so the two can disagree.
    social.answerSignIn(true);
    ASSERT_TRUE(hub.isAuthored);
    for (const bool authenticated : {false, true}) {
        SCOPED_TRACE(authenticated);
        social.authenticated = authenticated;
        social.screens.clear();
        social.reports.clear();
        log.clear();
        hub.ShowLeaderboard();
        hub.ShowAchievements();
        hub.ReportScore("board-x", 42);
        // Both lines are logged whether or not the service counts the player as signed in; only
        // the screens and the report depend on it.
        EXPECT_EQ(logLinesWith("showLeaderboard"), 1);
        EXPECT_EQ(logLinesWith("submitting score to GC..."), 1);
        if (authenticated) {
            // No board is stored, so the leaderboard opens under the default id, while ReportScore
            // below uses the board it was given.
            EXPECT_EQ(social.screens, (std::vector<std::string>{"leaderboard gatebreaker.best", "achievements"}));
            EXPECT_EQ(social.reports, (std::vector<std::pair<std::int64_t, std::string>>{{42, "board-x"}}));
        } else {
            EXPECT_TRUE(social.screens.empty());
            EXPECT_TRUE(social.reports.empty());
        }
    }
}

TEST_F(GameManagerTest, RewardedVideoEventsGrantByTheRequestedType) {
    loadJson(R"({"objects": []})");
    GameManager& hub = GameManager::getInstance(*world);
    GameData& d = GameData::getInstance(*world);
    d.nCrystal = 3;
    // Drops the interstitial that start-up requested, so the lists compared below hold only what
    // the video events cause.
    ads.calls.clear();
    ads.handlers.didCacheRewardedVideo("Default");
    EXPECT_TRUE(hub.isCachedVideo);

    // No request set a type: nothing is granted and the cached video stays.
    ads.handlers.didCompleteRewardedVideo("Default", 10);
    EXPECT_EQ(d.nCrystal, 3);
    EXPECT_TRUE(hub.isCachedVideo);
    EXPECT_TRUE(ads.calls.empty());

    // Type 1 grants two crystals, 3 + 2 = 5. The 10 passed by the service is logged but does not
    // set the amount.
    d.rewarded_video_type = 1;
    store.flushes = 0;
    ads.handlers.didCompleteRewardedVideo("Default", 10);
    EXPECT_EQ(d.nCrystal, 5);
    EXPECT_EQ(store.getInt("cystalnum"), 5);
    // The grant is written to the store and flushed once, so it does not wait for a later save.
    EXPECT_EQ(store.flushes, 1);
    EXPECT_FALSE(hub.isCachedVideo);
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"cacheInterstitial Default"}));
    EXPECT_TRUE(log.contains("didCompleteRewardedVideo: reward 10 at location Default"));
    EXPECT_TRUE(ads.handlers.shouldDisplayRewardedVideo("Default"));
}

TEST_F(GameManagerTest, AWorldWithoutAGameSessionIsAProgrammingError) {
    // Built from the same registries but attached to no session. The accessors that must return a
    // reference throw, while the two queries answer with null.
    eng::World bare(reg, types, log, rnd, eng::WorldConfig{{dir()}});
    EXPECT_THROW(GameManager::getInstance(bare), std::logic_error);
    EXPECT_THROW(core::GameData::getInstance(bare), std::logic_error);
    EXPECT_FALSE(GameManager::instance(bare));
    EXPECT_EQ(GameManager::configuredPlatform(bare), nullptr);
}

}  // namespace
