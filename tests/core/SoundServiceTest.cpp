// The sound service: the hub's bookkeeping of effects and music, the "music" object's players, the
// trimming of one-shot players, the mute switches, the survival of the first "music" object and the
// back key.
#include "CoreFixture.h"

#include <algorithm>

#include "core/musicScript.h"
#include "engine/AudioSource.h"
#include "engine/AudioSystem.h"
#include "engine/SilentBackend.h"

using core::GameData;
using core::GameManager;
using core::musicScript;

namespace {

class SoundServiceTest : public coretest::CoreTest {
protected:
    SoundServiceTest() {
        // Clips of our own: the fixture beep under every name the tests ask for.
        silent = &addSilentAudio(beepClips({"explosion", "tank", "walk", "bgmusic", "bgsound"}));
    }
    ~SoundServiceTest() override { world.reset(); }  // before the audio system it refers to

    // Program start again: a new world (the old "music" object would survive any load), no hub.
    void freshRun() {
        world.reset();
        world = std::make_unique<eng::World>(reg, types, log, rnd, eng::WorldConfig{{dir()}});
        world->addSystem(audio.get());
        newSession(platform);
        GameManager::configureClips(*world, &audio->clips());
    }
    bool logged(const std::string& line) const {
        return std::find(log.lines().begin(), log.lines().end(), line) != log.lines().end();
    }

    // A scene with the "music" object and the hub started on it.
    GameManager& startHub() {
        loadJson(R"({"objects": [{"name": "music", "components": [{"type": "musicScript"}]}]})");
        return GameManager::getInstance(*world);
    }
    eng::GameObject& musicObject() { return *world->findByPath("music"); }
    musicScript& script() { return *musicObject().get<musicScript>(); }
    std::size_t playerCount() { return musicObject().getAll<eng::AudioSource>().size(); }
    eng::AudioSource* get(const eng::AudioSourceRef& r) { return r.get(*world); }
    bool playing(const eng::AudioSourceRef& r) { return get(r) && get(r)->isPlaying(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame(1.0 / 60.0);
    }

    eng::SilentBackend* silent = nullptr;
};

TEST_F(SoundServiceTest, OnlyTheFirstCopyOfAnEffectIsTracked) {
    GameManager& hub = startHub();
    const eng::AudioSourceRef first = hub.playSfx("explosion");
    const eng::AudioSourceRef second = hub.playSfx("explosion");
    ASSERT_FALSE(first.isNone());
    ASSERT_FALSE(second.isNone());
    EXPECT_FALSE(first == second) << "every call plays a fresh copy";
    EXPECT_TRUE(playing(first) && playing(second)) << "copies overlap";
    ASSERT_EQ(hub.currentSFX.size(), 1u);
    EXPECT_TRUE(hub.currentSFX[0] == first);
    EXPECT_EQ(hub.sfxdic, (std::map<std::string, int>{{"explosion", 1}}));
    EXPECT_TRUE(hub.isPlayingSfx("explosion"));
    EXPECT_FALSE(hub.isPlayingSfx("tank"));
    EXPECT_EQ(script().asgroups.size(), 2u);
    EXPECT_TRUE(hub.cWalk.isNone());

    const eng::AudioSourceRef walk = hub.playSfx("walk");
    EXPECT_TRUE(hub.cWalk == walk);

    // Stopping everything tracked leaves the untracked copy to play out, and forgets the names.
    hub.stopAllSFX();
    EXPECT_FALSE(playing(first));
    EXPECT_FALSE(playing(walk));
    EXPECT_TRUE(playing(second));
    EXPECT_TRUE(hub.currentSFX.empty());
    EXPECT_TRUE(hub.sfxdic.empty());
    const eng::AudioSourceRef again = hub.playSfx("explosion");
    ASSERT_EQ(hub.currentSFX.size(), 1u);
    EXPECT_TRUE(hub.currentSFX[0] == again);
}

TEST_F(SoundServiceTest, RecycleTrimsTheOldestOneShotPlayers) {
    struct Case {
        int played;
        double timeScale;
        std::size_t left;
    };
    const Case cases[] = {
        {31, 1.0, 16},  // more than 30: the 15 oldest go
        {30, 1.0, 30},  // 30 is still fine
        {31, 0.0, 31},  // paused: the routine stands still
        // Beyond the bound of 256 the first trim cuts down to it, then 15 go as usual.
        {356, 1.0, 241},
        {266, 1.0, 236},  // 15 go at least, even when fewer would reach the bound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("played " + std::to_string(c.played) + " at time scale " + std::to_string(c.timeScale));
        freshRun();
        GameManager& hub = startHub();
        hub.playMusic("bgmusic", false);  // a looping player is never trimmed
        std::vector<eng::AudioSourceRef> played;
        for (int i = 0; i < c.played; ++i) played.push_back(hub.playSfx("explosion"));
        world->setTimeScale(c.timeScale);
        frames(12);  // 0.2 s of real time: two rounds of "recycle" when time runs

        const std::vector<eng::AudioSourceRef>& kept = script().asgroups;
        ASSERT_EQ(kept.size(), c.left);
        EXPECT_EQ(playerCount(), c.left + 1);
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), played.end() - static_cast<long>(c.left)))
            << "the newest stay, oldest first";
        const std::size_t gone = played.size() - c.left;
        for (std::size_t i = 0; i < gone; ++i) EXPECT_TRUE(played[i].isNone()) << i;
        EXPECT_TRUE(playing(hub.bgMusic));
        // The tracked first copy may be gone; stopping everything skips it.
        hub.stopAllSFX();
        EXPECT_TRUE(hub.currentSFX.empty());
    }
}

// A crowd plays more effects than 15 per trim: the pile must not grow for as long as it fights.
TEST_F(SoundServiceTest, AFastStreamOfEffectsKeepsThePileBounded) {
    GameManager& hub = startHub();
    constexpr int kPerFrame = 20;  // 1 200 a second, against 150 a second that 15 per trim take
    std::size_t most = 0;
    for (int f = 0; f < 180; ++f) {
        for (int i = 0; i < kPerFrame; ++i) hub.playSfx(i % 2 ? "explosion" : "tank");
        frames(1);
        most = std::max(most, script().asgroups.size());
        ASSERT_EQ(playerCount(), script().asgroups.size()) << "every trimmed player left the object";
    }
    // Between two trims (0.1 s: six or seven frames) the pile grows by what those frames played.
    EXPECT_LE(most, musicScript::kMaxHeld + 7 * kPerFrame);
    EXPECT_GE(most, musicScript::kMaxHeld) << "the stream did reach the bound";
    for (const eng::AudioSourceRef& r : script().asgroups) EXPECT_NE(get(r), nullptr) << "only the oldest go";
}

TEST_F(SoundServiceTest, MutedSwitchesPlayNothing) {
    GameManager& hub = startHub();
    GameData::getInstance(*world).isSfxOn = 1;
    GameData::getInstance(*world).isSoundOn = 1;
    EXPECT_TRUE(hub.playSfx("explosion").isNone());
    hub.playMusic("bgmusic", true);
    EXPECT_TRUE(hub.sfxdic.empty());
    EXPECT_TRUE(hub.currentSFX.empty());
    EXPECT_TRUE(hub.bgMusic.isNone());
    EXPECT_EQ(hub.musicName, "");
    EXPECT_EQ(playerCount(), 0u);

    // Any non-zero value silences; unmuting starts nothing by itself.
    GameData::getInstance(*world).isSfxOn = 0;
    GameData::getInstance(*world).isSoundOn = 0;
    EXPECT_EQ(playerCount(), 0u);
    hub.playMusic("bgmusic", false);
    GameData::getInstance(*world).isSoundOn = 2;
    hub.playMusic("bgsound", false);
    EXPECT_EQ(hub.musicName, "bgmusic");
    EXPECT_TRUE(playing(hub.bgMusic));
}

TEST_F(SoundServiceTest, BackgroundMusicIsReplacedOrKept) {
    GameManager& hub = startHub();
    hub.playMusic("bgmusic", true);
    EXPECT_TRUE(logged("bgmusic")) << "the loaded clip goes to the log";
    const eng::AudioSourceRef battle = hub.bgMusic;
    ASSERT_TRUE(playing(battle));
    EXPECT_TRUE(get(battle)->loop());
    EXPECT_TRUE(get(battle)->clip()->streamed()) << "background music is read from its file as it plays";
    EXPECT_EQ(hub.musicName, "bgmusic");
    frames(1);
    const std::size_t starts = silent->startCount();

    hub.playMusic("bgmusic", false);  // already on
    frames(1);
    EXPECT_EQ(silent->startCount(), starts);
    hub.playMusic("bgmusic", true);  // forced: the same player from the beginning
    frames(1);
    EXPECT_EQ(silent->startCount(), starts + 1);
    EXPECT_TRUE(hub.bgMusic == battle);
    EXPECT_EQ(playerCount(), 1u);

    hub.playMusic("bgsound", false);
    EXPECT_FALSE(playing(battle));
    EXPECT_TRUE(playing(hub.bgMusic));
    EXPECT_FALSE(hub.bgMusic == battle);
    EXPECT_EQ(hub.musicName, "bgsound");
    EXPECT_TRUE(script().asgroups.empty()) << "looping players are not trimmed";

    // Music whose name does not begin with "bg" plays but does not become the background music.
    hub.playMusic("tank", false);
    EXPECT_EQ(hub.musicName, "bgsound");
    EXPECT_EQ(playerCount(), 3u);
    EXPECT_FALSE(musicObject().getAll<eng::AudioSource>().back()->clip()->streamed())
        << "decoded, so that a background music started later does not cut it off";
}

TEST_F(SoundServiceTest, StoppedBackgroundMusicRestartsOnTheSamePlayer) {
    GameManager& hub = startHub();
    hub.playMusic("bgsound", false);
    const eng::AudioSourceRef menu = hub.bgMusic;
    hub.stopBGMusic();
    EXPECT_FALSE(playing(menu));
    EXPECT_EQ(hub.musicName, "");
    EXPECT_TRUE(hub.bgMusic == menu);

    hub.playMusic("bgsound", false);
    EXPECT_TRUE(hub.bgMusic == menu);
    EXPECT_TRUE(playing(menu));
    EXPECT_EQ(hub.musicName, "bgsound");
    EXPECT_EQ(playerCount(), 1u);
}

TEST_F(SoundServiceTest, StopMusicStopsTheFirstPlayerOfThatName) {
    GameManager& hub = startHub();
    hub.playMusic("bgmusic", true);
    const eng::AudioSourceRef tank1 = hub.playSfx("tank");
    const eng::AudioSourceRef tank2 = hub.playSfx("tank");
    hub.stopMusic("tank");
    EXPECT_FALSE(playing(tank1));
    EXPECT_TRUE(playing(tank2));
    EXPECT_TRUE(playing(hub.bgMusic));
    EXPECT_EQ(hub.sfxdic["tank"], 0);
    EXPECT_FALSE(hub.isPlayingSfx("tank"));
    const eng::AudioSourceRef tank3 = hub.playSfx("tank");
    EXPECT_EQ(hub.currentSFX.size(), 2u) << "tracked again once stopped by name";

    const eng::AudioSourceRef walk = hub.playSfx("walk");
    hub.stopMusic("walk");
    EXPECT_FALSE(playing(walk));
    EXPECT_TRUE(hub.cWalk.isNone());

    hub.stopMusic("nosuch");
    EXPECT_TRUE(playing(tank2) && playing(tank3));

    // "" stops the oldest player, whatever it plays.
    hub.stopMusic("");
    EXPECT_FALSE(playing(hub.bgMusic));
    EXPECT_TRUE(playing(tank2));
}

TEST_F(SoundServiceTest, MissingClipsAndAMissingMusicObjectDoNothing) {
    GameManager& hub = startHub();
    hub.playMusic("bgmusic", true);
    const eng::AudioSourceRef battle = hub.bgMusic;
    for (const char* name : {"nosuch", ""}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(hub.playSfx(name).isNone());
        EXPECT_EQ(hub.sfxdic.count(name), 0u);
    }
    EXPECT_TRUE(hub.currentSFX.empty());
    EXPECT_EQ(playerCount(), 1u);
    EXPECT_FALSE(log.contains("sound\\'")) << "the empty name plays nothing and is no fault to log";

    // A "bg" name without a clip still stops the music it replaces.
    hub.playMusic("bgnothing", false);
    EXPECT_FALSE(playing(battle));
    EXPECT_TRUE(hub.bgMusic.isNone());
    EXPECT_EQ(hub.musicName, "bgnothing");
    EXPECT_EQ(playerCount(), 1u);

    world->remove(musicObject().id());
    frames(1);
    EXPECT_TRUE(hub.playSfx("explosion").isNone());
    hub.playMusic("bgsound", true);
    hub.stopMusic("");
    EXPECT_EQ(hub.musicName, "bgnothing");
}

TEST_F(SoundServiceTest, TheFirstMusicObjectOutlivesSceneChanges) {
    const std::string scene = R"({"objects": [{"name": "music", "components": [{"type": "musicScript"}]},
                                             {"name": "marker"}]})";
    loadJson(scene);
    GameManager& hub = GameManager::getInstance(*world);
    const eng::ObjectId first = musicObject().id();
    hub.playMusic("bgsound", false);
    hub.playSfx("explosion");

    for (int load = 0; load < 2; ++load) {
        world->loadSceneNow(writeFile("Next.json", scene));
        frames(2);
        int musics = 0;
        world->forEach([&](eng::GameObject& o) { musics += o.name() == "music"; }, true);
        EXPECT_EQ(musics, 1) << "the later copy removed itself";
        ASSERT_NE(world->find("music"), nullptr);
        EXPECT_EQ(world->find("music")->id(), first);
        EXPECT_EQ(musicScript::instance(*world), first);
        EXPECT_NE(world->find("marker"), nullptr);
        EXPECT_TRUE(playing(hub.bgMusic)) << "the music goes on across the load";
        EXPECT_EQ(script().asgroups.size(), 1u);
    }
    EXPECT_FALSE(hub.playSfx("tank").isNone()) << "the hub's object is still the one that plays";
}

// Which panel answers the back key: the last open one in scene order, the one drawn on top.
class BackPanel : public eng::Behaviour {
public:
    int backs = 0;
    static void describe(eng::ClassBuilder<BackPanel>& c) { c.message("OnBack", &BackPanel::OnBack); }
    void OnBack() { ++backs; }
};

TEST_F(SoundServiceTest, BackKeyLeavesTheMenuSceneAndElsewhereGoesToTheTopmostPanel) {
    struct Case {
        const char* scene;
        const char* after;
        double timeScale;  // after the key, from a stopped game
    };
    const Case cases[] = {
        {"LevelMenu", "MainMenu", 1.5},
        {"level", "LevelMenu", 1.5},
        {"Game", "Game", 0},
        {"MainMenu", "MainMenu", 0},
    };
    reg.add<BackPanel>("BackPanel");
    for (const char* name : {"LevelMenu", "level", "Game", "MainMenu"})
        writeFile(std::string(name) + ".json", R"({"objects": [{"name": "music", "components": [{"type": "musicScript"}]},
            {"name": "under", "components": [{"type": "BackPanel"}]},
            {"name": "top", "components": [{"type": "BackPanel"}]},
            {"name": "closed", "active": false, "components": [{"type": "BackPanel"}]}]})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        world->loadSceneNow(c.scene);
        frames(1);
        world->setTimeScale(0);
        log.clear();
        world->input().pressKey("escape");
        frames(1);
        EXPECT_EQ(world->sceneName(), c.after);
        EXPECT_DOUBLE_EQ(world->timeScale(), c.timeScale);
        EXPECT_TRUE(logged(std::string("back key in scene '") + c.scene + "'"));
        frames(2);
        EXPECT_EQ(world->sceneName(), c.after) << "one press, one change";
        if (c.after != std::string(c.scene)) continue;
        EXPECT_EQ(obj("top").get<BackPanel>()->backs, 1);
        EXPECT_EQ(obj("under").get<BackPanel>()->backs, 0);
    }
}

}  // namespace
