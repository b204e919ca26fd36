// Adverts end to end on a small world: the hub over the real local advert service, its cards and
// its frame clock. Loads answer after a moment of real time; a shown advert is used up; a rewarded
// video pays what the game asked for only when it runs to its end, with the events in order.
#include "CoreFixture.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ModalCard.h"
#include "platform/LocalAdService.h"
#include "platform/ServiceClock.h"

using core::GameData;
using core::GameManager;
using core::UpgradeState;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Stands in for the upgrade shop: counts what the reward sends it and resets as the shop does.
class UpgradePanelProbe : public eng::Behaviour {
public:
    int resets = 0;
    int refreshes = 0;
    static void describe(eng::ClassBuilder<UpgradePanelProbe>& c) {
        c.message("resetUpgrades", &UpgradePanelProbe::resetUpgrades);
        c.message("refreshView", &UpgradePanelProbe::refreshView);
    }
    void resetUpgrades() {
        ++resets;
        GameData::getInstance(world()).ResetUpgrades();
    }
    void refreshView() { ++refreshes; }
};

class RewardedVideoTest : public coretest::CoreTest {
protected:
    RewardedVideoTest() {
        reg.add<UpgradePanelProbe>("UpgradePanelProbe");
        world->addSystem(&cards);
        world->addSystem(&clock);
        clock.add([this](double s) { localAds.advance(s); });
        newSession(adPlatform);
        loadJson(R"({"objects": [{"name": "PanelUpgrade", "components": [{"type": "UpgradePanelProbe"}]}]})");
        world->setTimeScale(1.5);
    }
    ~RewardedVideoTest() override { world.reset(); }  // before the cards and clock it runs

    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame(kFrame);
    }
    UpgradePanelProbe& shop() { return behaviour<UpgradePanelProbe>("PanelUpgrade"); }
    // The hub's rewarded-video log lines, in the order they were written.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const std::string& l : log.lines())
            if (l.rfind("did", 0) == 0 || l.rfind("should", 0) == 0) out.push_back(l);
        return out;
    }
    std::vector<std::string> buttons() const {
        std::vector<std::string> out;
        if (const eng::Card* c = cards.current())
            for (const eng::CardButton& b : c->buttons) out.push_back(b.label);
        return out;
    }
    // A video loaded through the hub, as the battle controller asks for one.
    GameManager& hubWithVideo() {
        GameManager& hub = GameManager::getInstance(*world);
        hub.CacheVideo();
        frames(100);
        EXPECT_TRUE(hub.isCachedVideo);
        log.clear();
        return hub;
    }

    eng::ModalCard cards{log, {}};
    plat::LocalAdService localAds{log, cards, store};
    plat::ServiceClock clock;
    plat::Platform adPlatform{store, localAds, social, log, std::string(GB_SOURCE_DIR) + "/assets/lang"};
};

TEST_F(RewardedVideoTest, LoadsAnswerAfterAMomentOfRealTimeEvenWithGameTimeStopped) {
    GameManager& hub = GameManager::getInstance(*world);
    EXPECT_TRUE(log.contains("ads: no interstitial is loaded at Default; nothing shown"))
        << "the start-up interstitial finds nothing loaded yet";
    world->setTimeScale(0);
    hub.CacheVideo();
    hub.CacheVideo();  // a second request while loading changes nothing
    frames(85);        // 1.42 s
    EXPECT_FALSE(hub.isCachedVideo);
    frames(6);
    EXPECT_TRUE(hub.isCachedVideo);
    EXPECT_EQ(events(), std::vector<std::string>{"didCacheRewardedVideo: Default"});
    EXPECT_FALSE(cards.showing()) << "a load shows nothing";
}

struct Outcome {
    const char* name;
    int type;            // GameData::rewarded_video_type when the video is asked for
    bool watched;        // the countdown runs out (else the player closes it early)
    int crystals;        // nCrystal afterwards, from 3 with upgrades worth 6 crystals
    bool granted;        // a reward of type 1 or 2 was given
    int resets, refreshes;  // messages that reached "PanelUpgrade"
};

void PrintTo(const Outcome& c, std::ostream* os) { *os << c.name; }

class RewardedVideoOutcome : public RewardedVideoTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(RewardedVideoOutcome, PaysOnlyWhatWasAskedForAndOnlyAtTheEnd) {
    const Outcome& c = GetParam();
    GameManager& hub = hubWithVideo();
    GameData& d = GameData::getInstance(*world);
    d.nCrystal = 3;
    d.hero0State = {2, 1, 0};
    d.hero3State = {0, 0, 3};
    d.rewarded_video_type = c.type;
    store.flushes = 0;

    hub.ShowRewardedVideo();
    frames(1);
    ASSERT_TRUE(cards.showing());
    EXPECT_EQ(world->timeScale(), 0.0) << "game time stands still behind the video";
    EXPECT_EQ(buttons(), std::vector<std::string>{"Close"}) << "it can be closed early";
    EXPECT_FALSE(localAds.videoReady("Default")) << "a shown video is used up";
    if (c.watched) {
        frames(298);
        EXPECT_EQ(d.nCrystal, 3) << "nothing is paid before the end";
        frames(4);
        EXPECT_EQ(d.nCrystal, c.crystals) << "paid when the countdown runs out, before the card closes";
    } else {
        frames(120);
    }
    ASSERT_TRUE(cards.press("Close"));
    frames(1);
    EXPECT_FALSE(cards.showing());
    EXPECT_EQ(world->timeScale(), 1.5);

    std::vector<std::string> expected{"shouldDisplayRewardedVideo: Default", "didDisplayRewardedVideo: Default"};
    if (c.watched)
        expected.push_back("didCompleteRewardedVideo: reward 1 at location Default");
    else
        expected.push_back("didDismissRewardedVideo: Default");
    expected.push_back("didCloseRewardedVideo: Default");
    EXPECT_EQ(events(), expected);

    EXPECT_EQ(d.nCrystal, c.crystals);
    EXPECT_EQ(store.getInt("cystalnum"), c.granted ? std::optional<int>(c.crystals) : std::nullopt);
    EXPECT_EQ(store.flushes, c.type == 1 && c.watched ? 1 : 0) << "a free-crystals reward is saved at once";
    EXPECT_EQ(shop().resets, c.resets);
    EXPECT_EQ(shop().refreshes, c.refreshes);
    EXPECT_EQ(d.hero0State, (c.resets ? UpgradeState{0, 0, 0} : UpgradeState{2, 1, 0}));
    EXPECT_EQ(hub.isCachedVideo, !c.granted);
    EXPECT_EQ(logLinesWith("ads: loading an interstitial at Default"), c.granted ? 1 : 0)
        << "after a reward the hub asks for an interstitial, not for a video";
    EXPECT_EQ(logLinesWith("ads: loading a rewarded video"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RewardedVideoOutcome,
    ::testing::Values(Outcome{"FreeCrystalsWatched", 1, true, 5, true, 0, 1},
                      Outcome{"FreeCrystalsClosedEarly", 1, false, 3, false, 0, 0},
                      Outcome{"ResetWatched", 2, true, 9, true, 1, 0},
                      Outcome{"ResetClosedEarly", 2, false, 3, false, 0, 0},
                      Outcome{"NoTypeSetWatched", 0, true, 3, false, 0, 0}),
    [](const ::testing::TestParamInfo<Outcome>& i) { return std::string(i.param.name); });

TEST_F(RewardedVideoTest, AShownAdvertIsUsedUpAndAShowWithNothingLoadedShowsNothing) {
    GameManager& hub = hubWithVideo();
    hub.ShowRewardedVideo();
    ASSERT_TRUE(cards.press("Close"));
    // The hub still believes in its video (only a reward clears it): the request finds none, shows
    // nothing and starts a load, so that the next one finds a video.
    hub.ShowRewardedVideo();
    frames(1);
    EXPECT_FALSE(cards.showing());
    EXPECT_TRUE(log.contains("ads: no rewarded video is loaded at Default; nothing shown"));
    frames(100);
    EXPECT_TRUE(localAds.videoReady("Default"));
    hub.ShowRewardedVideo();
    EXPECT_TRUE(cards.showing());
    ASSERT_TRUE(cards.press("Close"));
    log.clear();

    // Interstitials: none loaded, none shown; loaded, shown once with a wait before it can be closed.
    hub.ShowInterestitial();
    frames(1);
    EXPECT_FALSE(cards.showing());
    hub.CacheInterestial();
    frames(100);
    hub.ShowInterestitial();
    frames(1);
    ASSERT_TRUE(cards.showing());
    EXPECT_EQ(cards.current()->title, "Advert");
    EXPECT_NE(cards.current()->lines.at(0).find("advert would be"), std::string::npos) << "it says what it stands in for";
    EXPECT_TRUE(buttons().empty()) << "no way out during the countdown";
    world->input().pressKey("escape");
    frames(1);
    EXPECT_TRUE(cards.showing()) << "the back key does not skip it";
    frames(185);
    EXPECT_EQ(buttons(), std::vector<std::string>{"Close"});
    ASSERT_TRUE(cards.press("Close"));
    hub.ShowInterestitial();
    frames(1);
    EXPECT_FALSE(cards.showing()) << "used up";
    EXPECT_TRUE(events().empty()) << "interstitials raise no rewarded-video events";
}

TEST_F(RewardedVideoTest, AdvertsOffStopTheHubsOwnShowsButNotItsVideoLoad) {
    GameManager& hub = GameManager::getInstance(*world);
    session->isAds = false;
    hub.CacheInterestial();
    hub.CacheVideo();
    frames(100);
    EXPECT_TRUE(hub.isCachedVideo) << "CacheVideo asks whatever isAds says";
    EXPECT_FALSE(localAds.interstitialReady("Default"));
    hub.ShowRewardedVideo();
    hub.ShowInterestitial();
    frames(1);
    EXPECT_FALSE(cards.showing());
    // The video offer goes to the service itself, whatever isAds says.
    localAds.showRewardedVideo(plat::AdService::kDefaultPlacement);
    EXPECT_TRUE(cards.showing());
}

struct FailSetting {
    const char* name;
    std::optional<plat::SettingsStore::Value> stored;  // under "adsLoadFails"
    bool forced;                                        // the --ads-fail option
    bool fails;
    int warnings;
};

void PrintTo(const FailSetting& c, std::ostream* os) { *os << c.name; }

class LoadFailure : public RewardedVideoTest, public ::testing::WithParamInterface<FailSetting> {};

TEST_P(LoadFailure, FailingLoadsAreLoggedAndNothingEverShows) {
    const FailSetting& c = GetParam();
    if (c.stored) {
        if (const int* i = std::get_if<int>(&*c.stored))
            store.setInt(plat::LocalAdService::kLoadsFailKey, *i);
        else
            store.setString(plat::LocalAdService::kLoadsFailKey, std::get<std::string>(*c.stored));
    }
    if (c.forced) localAds.forceLoadsToFail();
    GameManager& hub = GameManager::getInstance(*world);
    for (int round = 0; round < 2; ++round) {
        hub.CacheInterestial();
        hub.CacheVideo();
        frames(100);
        hub.ShowInterestitial();
        frames(1);
        EXPECT_EQ(cards.showing(), !c.fails);
        while (cards.showing()) {
            frames(200);
            cards.press("Close");
        }
    }
    EXPECT_EQ(hub.isCachedVideo, !c.fails);
    EXPECT_EQ(logLinesWith("didFailToLoadRewardedVideo: 2 at location Default"), c.fails ? 2 : 0);
    hub.ShowRewardedVideo();
    frames(1);
    EXPECT_EQ(cards.showing(), !c.fails);
    EXPECT_EQ(logLinesWith("adsLoadFails"), c.warnings) << "a bad setting is reported once";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFailure,
    ::testing::Values(FailSetting{"Absent", std::nullopt, false, false, 0},
                      FailSetting{"Zero", plat::SettingsStore::Value{0}, false, false, 0},
                      FailSetting{"One", plat::SettingsStore::Value{1}, false, true, 0},
                      FailSetting{"OutOfRange", plat::SettingsStore::Value{7}, false, false, 1},
                      FailSetting{"Text", plat::SettingsStore::Value{std::string("1")}, false, false, 1},
                      FailSetting{"OptionOverZero", plat::SettingsStore::Value{0}, true, true, 0}),
    [](const ::testing::TestParamInfo<FailSetting>& i) { return std::string(i.param.name); });

}  // namespace
