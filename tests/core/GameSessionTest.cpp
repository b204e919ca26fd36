// Two games side by side: each world reaches only its own session's record, hub, wiring,
// single-instance handles, options, leaderboard and fade code, and a fresh session on a world
// starts from program start.
#include "CoreFixture.h"

#include "core/Const.h"
#include "core/PlayerOptions.h"
#include "core/musicScript.h"
#include "ui/PanelFade.h"

using core::GameData;
using core::GameManager;
using core::Localization;

namespace {

class GameSessionTest : public coretest::CoreTest {
protected:
    // A second game: its own services, session and world, wired as the first.
    struct Other {
        explicit Other(GameSessionTest& t)
            : platform{store, ads, social, t.log, std::string(GB_SOURCE_DIR) + "/assets/lang"}, session(platform),
              world(t.reg, t.types, t.log, t.rnd, eng::WorldConfig{{t.dir()}}) {
            session.attach(world);
        }
        coretest::CountingStore store;
        coretest::FakeAds ads;
        coretest::FakeSocial social;
        plat::Platform platform;
        core::GameSession session;
        eng::World world;
    };

    // Both worlds load the same scene: the language tables and the sound object.
    static constexpr const char* kScene = R"({"objects": [
        {"name": "texts", "components": [{"type": "Localization", "languages": []}]},
        {"name": "music", "components": [{"type": "musicScript"}]}]})";

    void loadBoth(Other& other) {
        loadJson(kScene);
        other.world.loadSceneNow(dir() + "CoreScene.json");
        other.world.frame(1.0 / 60.0);
    }
};

TEST_F(GameSessionTest, TwoWorldsShareNoRecordHubWiringOrInstance) {
    Other other(*this);
    loadBoth(other);
    store.setInt("cystalnum", 7);
    other.store.setInt("cystalnum", 3);
    other.store.setInt("isAds", 1);
    store.setInt(core::PlayerOptions::kMusicVolumeKey, 30);
    other.store.setString(core::Const::kLeaderboardIdKey, "other-board");

    GameManager& hub = GameManager::getInstance(*world);
    EXPECT_EQ(GameManager::instance(other.world), nullptr) << "starting one hub starts no other";
    GameManager& otherHub = GameManager::getInstance(other.world);
    EXPECT_NE(&hub, &otherHub);
    EXPECT_EQ(ads.registrations, 1);
    EXPECT_EQ(other.ads.registrations, 1);
    EXPECT_EQ(GameManager::configuredPlatform(*world), &platform);
    EXPECT_EQ(GameManager::configuredPlatform(other.world), &other.platform);

    GameData& d = GameData::getInstance(*world);
    GameData& od = GameData::getInstance(other.world);
    EXPECT_NE(&d, &od);
    EXPECT_EQ(d.nCrystal, 7);
    EXPECT_EQ(od.nCrystal, 3);
    EXPECT_TRUE(session->isAds);
    EXPECT_FALSE(other.session.isAds);
    d.coin = 100;
    EXPECT_EQ(od.coin, 0);

    // Sound: the clip cache handed to one game is not the other's.
    addSilentAudio(beepClips({"beep"}));
    EXPECT_EQ(GameManager::configuredClips(*world), &audio->clips());
    EXPECT_EQ(GameManager::configuredClips(other.world), nullptr);

    // The single-instance behaviours: each world's own object, and forgetting one keeps the other.
    EXPECT_EQ(Localization::Instance(*world), world->findByPath("texts")->get<Localization>());
    EXPECT_EQ(Localization::Instance(other.world), other.world.findByPath("texts")->get<Localization>());
    EXPECT_EQ(core::musicScript::instance(*world), world->findByPath("music")->id());
    EXPECT_EQ(core::musicScript::instance(other.world), other.world.findByPath("music")->id());
    world->remove(world->findByPath("texts")->id());
    world->frame(1.0 / 60.0);
    EXPECT_FALSE(Localization::IsInstance(*world));
    EXPECT_TRUE(Localization::IsInstance(other.world));

    // The options: each read from its own store when its hub started, each change stored in its
    // own store and heard by its own audio system only.
    core::PlayerOptions& options = core::PlayerOptions::of(*world);
    core::PlayerOptions& otherOptions = core::PlayerOptions::of(other.world);
    EXPECT_NE(&options, &otherOptions);
    EXPECT_EQ(options.current().musicVolume, 30);
    EXPECT_EQ(otherOptions.current().musicVolume, 100);
    options.configure(audio.get(), nullptr);
    options.load();
    EXPECT_FLOAT_EQ(audio->categoryVolume(eng::AudioCategory::music), 0.3f);
    otherOptions.setSfxVolume(40);
    EXPECT_EQ(other.store.getInt(core::PlayerOptions::kSfxVolumeKey), 40);
    EXPECT_FALSE(store.hasKey(core::PlayerOptions::kSfxVolumeKey));
    EXPECT_EQ(options.current().sfxVolume, 100);
    EXPECT_FLOAT_EQ(audio->categoryVolume(eng::AudioCategory::effects), 1.0f) << "not the other game's system";

    // Const's fields that are not constants, and the fade code that outlives a scene.
    EXPECT_EQ(session->LEADER_BOARD_ID, core::Const::kDefaultLeaderboardId);
    EXPECT_EQ(other.session.LEADER_BOARD_ID, "other-board");
    session->deviceType = core::Const::IPAD;
    EXPECT_EQ(other.session.deviceType, "");
    ui::PanelFade::returnType(*world) = 3;
    EXPECT_EQ(ui::PanelFade::returnType(other.world), -100);
}

TEST_F(GameSessionTest, AFreshSessionStartsFromProgramStart) {
    loadJson(kScene);
    GameManager::getInstance(*world).isCachedVideo = true;
    const coretest::FakeSocial::Done oldSignIn = std::move(social.answerSignIn);
    GameData::getInstance(*world).coin = 55;
    session->isAds = false;
    core::PlayerOptions::of(*world).setUiScale(150);
    session->LEADER_BOARD_ID = "old-board";
    ui::PanelFade::returnType(*world) = 2;
    ASSERT_TRUE(Localization::IsInstance(*world));
    const eng::ObjectId music = core::musicScript::instance(*world);
    ASSERT_TRUE(music);

    newSession(platform);
    EXPECT_EQ(GameManager::instance(*world), nullptr);
    EXPECT_EQ(GameData::getInstance(*world).coin, 0);
    EXPECT_TRUE(session->isAds);
    EXPECT_FALSE(core::musicScript::instance(*world));
    EXPECT_FALSE(Localization::instance(*world)) << "found again by searching the scene";
    EXPECT_EQ(Localization::Instance(*world), world->findByPath("texts")->get<Localization>());
    EXPECT_EQ(core::PlayerOptions::of(*world).current().uiScale, 100);
    EXPECT_EQ(session->LEADER_BOARD_ID, core::Const::kDefaultLeaderboardId);
    EXPECT_EQ(ui::PanelFade::returnType(*world), -100);

    // A platform answer meant for the old game reaches nothing, not the new hub.
    GameManager& hub = GameManager::getInstance(*world);
    EXPECT_FALSE(hub.isCachedVideo);
    ASSERT_TRUE(oldSignIn);
    oldSignIn(true);
    EXPECT_FALSE(hub.isAuthored);
    ads.handlers.didCacheRewardedVideo("Default");
    EXPECT_TRUE(hub.isCachedVideo) << "the handlers registered by the new hub reach it";
}

}  // namespace
