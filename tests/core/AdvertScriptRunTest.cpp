// Interstitials in the real game through the real binary: two battles ended in one run, the card
// after the second ending (and none after the first), game time held while it shows; none at all
// with adverts off or with every load failing.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

#include "support/GameRun.h"

namespace {

using gbtest::GameRun;

// A battle played for two seconds of real time (the battle controller's loads answer in 1.5 s),
// then lost. Night 4 is on offer, so no tutorial stops the time.
const std::string kBattleLost =
    "load Game\n"
    "click btnPlay\n"
    "frames 120\n"
    "send GameMain gameFailed\n"
    "frames 1\n";

struct AdvertRun {
    const char* name;
    const char* store;  // script lines run before the first load
    const char* args;
    bool interstitial;  // the second ending shows the card
    const char* logged;  // a line the run must log
};

void PrintTo(const AdvertRun& c, std::ostream* os) { *os << c.name; }

class Interstitial : public ::testing::TestWithParam<AdvertRun> {};

TEST_P(Interstitial, ShowsAfterTheSecondBattleEndOnlyWhileAdvertsAreOnAndLoaded) {
    const AdvertRun& c = GetParam();
    std::string script = std::string(c.store) + "set store levelPassed 3\n" + kBattleLost +
                         "get card\n" + kBattleLost +
                         "get card\n"
                         "get state\n"
                         "frames 60\n"
                         "get state\n"
                         "frames 150\n"
                         "get card\n";
    if (c.interstitial) script += "card Close\nframes 30\nget state\n";
    const GameRun r = gbtest::runGame(script, c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), c.interstitial ? 6u : 5u) << r.out << r.err;
    EXPECT_EQ(r.lines[0]["showing"], false) << "the first ending shows none";
    EXPECT_NE(r.err.find(c.logged), std::string::npos) << r.err;
    EXPECT_EQ(r.lines[1]["showing"], c.interstitial);
    EXPECT_EQ(r.lines[4]["showing"], c.interstitial);
    if (!c.interstitial) {
        EXPECT_EQ(r.err.find("stand-in interstitial"), std::string::npos);
        EXPECT_GT(r.lines[3]["gameTime"].get<double>(), r.lines[2]["gameTime"].get<double>()) << "the time runs on";
        return;
    }
    EXPECT_NE(r.err.find("ads: no interstitial is loaded at Default; nothing shown"), std::string::npos)
        << "the start-up request finds nothing loaded yet";
    EXPECT_EQ(r.lines[1]["title"], "Advert");
    EXPECT_EQ(r.lines[1]["buttons"], nlohmann::json::array()) << "it cannot be closed during its countdown";
    EXPECT_EQ(r.lines[2]["timeScale"], 0.0);
    EXPECT_EQ(r.lines[3]["gameTime"], r.lines[2]["gameTime"]) << "game time stands still behind the card";
    EXPECT_EQ(r.lines[4]["buttons"], nlohmann::json::array({"Close"}));
    EXPECT_EQ(r.lines[5]["timeScale"], 1.5) << "closing it gives the battle speed back";
    EXPECT_GT(r.lines[5]["gameTime"].get<double>(), r.lines[3]["gameTime"].get<double>());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Interstitial,
    ::testing::Values(AdvertRun{"AdvertsOn", "", gbtest::kHeadlessScript, true, "ads: showing the stand-in interstitial"},
                      AdvertRun{"AdvertsOff", "set store isAds 1\n", gbtest::kHeadlessScript, false,
                            "didCacheRewardedVideo: Default"},
                      AdvertRun{"LoadsFailBySetting", "set store adsLoadFails 1\n", gbtest::kHeadlessScript, false,
                            "didFailToLoadRewardedVideo: 2 at location Default"},
                      AdvertRun{"LoadsFailByOption", "", "--headless --script - --ads-fail", false,
                            "didFailToLoadRewardedVideo: 2 at location Default"}),
    [](const ::testing::TestParamInfo<AdvertRun>& i) { return std::string(i.param.name); });

}  // namespace
