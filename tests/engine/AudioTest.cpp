// Audio: clips by resource path, audio players kept in step with the back end, handles that read as
// none once a player is gone, and the mixer opening on the dummy driver.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/AudioClip.h"
#include "engine/AudioClips.h"
#include "engine/AudioSource.h"
#include "engine/AudioSystem.h"
#include "engine/EngineFixture.h"
#include "engine/MixerBackend.h"
#include "engine/SilentBackend.h"

using namespace fixture;
namespace fs = std::filesystem;

namespace {

// tests/fixtures/audio/sound/beep.wav: 0.25 s, 8000 Hz, mono, 16-bit.
constexpr double kBeepSeconds = 0.25;

fs::path audioFixtures() { return fs::path(GB_SOURCE_DIR) / "tests/fixtures/audio"; }

// The headers of an Ogg Vorbis stream (no audio in it): enough for the silent back end, which reads
// the length from the sample rate and the last page's sample position.
void writeOggHeaders(const fs::path& file, std::uint32_t rate, std::uint64_t samples) {
    std::string out;
    auto u8 = [&](unsigned v) { out.push_back(static_cast<char>(v & 0xff)); };
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) u8(v >> (8 * i)); };
    auto u64 = [&](std::uint64_t v) { for (int i = 0; i < 8; ++i) u8(static_cast<unsigned>(v >> (8 * i))); };
    auto page = [&](unsigned type, std::uint64_t granule, std::uint32_t seq, const std::string& packet) {
        out += "OggS";
        u8(0), u8(type), u64(granule), u32(7), u32(seq), u32(0), u8(1), u8(static_cast<unsigned>(packet.size()));
        out += packet;
    };
    std::string id = std::string("\x01vorbis", 7);
    id.append(4, '\0');         // version
    id.push_back('\x01');       // channels
    for (int i = 0; i < 4; ++i) id.push_back(static_cast<char>((rate >> (8 * i)) & 0xff));
    id.append(12, '\0');        // bit rates
    id += std::string("\xb8\x01", 2);  // block sizes, framing
    page(2, 0, 0, id);
    page(4, samples, 1, std::string(1, '\0'));
    std::ofstream(file, std::ios::binary) << out;
}

class AudioTest : public EngineTest {
protected:
    AudioTest() {
        eng::registerAudioComponents(types);
        auto backend = std::make_unique<eng::SilentBackend>();
        silent = backend.get();
        audio = std::make_unique<eng::AudioSystem>(std::move(backend), audioFixtures(), log);
        world->addSystem(audio.get());
        world->loadSceneNow("Lifecycle");
    }
    // A fresh player on a fresh object, with the fixture clip.
    eng::AudioSource& player(bool loop = false, const std::string& name = "speaker") {
        eng::GameObject& o = world->createObject(name);
        auto& s = o.add<eng::AudioSource>();
        s.setClip(audio->clips().load("sound\\beep"));
        s.setLoop(loop);
        return s;
    }
    void seconds(double s) {
        for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) world->frame(1.0 / 60.0);
    }

    std::unique_ptr<eng::AudioSystem> audio;
    eng::SilentBackend* silent = nullptr;
};

}  // namespace

TEST_F(AudioTest, ResourcePathsNameSoundFilesWavBeforeOgg) {
    const fs::path dir = scratch.path();
    fs::create_directories(dir / "sound");
    fs::copy_file(audioFixtures() / "sound/beep.wav", dir / "sound/both.wav");
    writeOggHeaders(dir / "sound/both.ogg", 8000, 12000);
    writeOggHeaders(dir / "sound/tone.ogg", 8000, 12000);  // 1.5 s
    std::ofstream(dir / "sound/junk.wav") << "not a sound";
    eng::AudioClips clips(*silent, dir, log);

    EXPECT_EQ(clips.filesFor("sound\\explosion"),
              (std::vector<fs::path>{dir / "sound/explosion.wav", dir / "sound/explosion.ogg"}));
    struct Case {
        const char* path;
        const char* name;  // nullptr: no clip
        double seconds;
    };
    const Case cases[] = {
        {"sound\\both", "both", kBeepSeconds},  // the .wav wins
        {"sound\\tone", "tone", 1.5},           // else the .ogg
        {"sound/tone", "tone", 1.5},
        {"sound\\\\tone", nullptr, 0},  // two backslashes
        {"sound\\", nullptr, 0},        // the empty name some units ask for
        {"tone", nullptr, 0},           // no folder
        {"sound\\..\\sound\\tone", nullptr, 0},
        {"sound\\missing", nullptr, 0},
        {"sound\\junk", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto clip = clips.load(c.path);
        if (!c.name) {
            EXPECT_EQ(clip, nullptr);
            continue;
        }
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_NEAR(clip->seconds(), c.seconds, 1e-9);
        EXPECT_EQ(clips.load(c.path), clip);  // shared, not read again
    }

    // A miss is reported once, however often it is asked for.
    log.clear();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(clips.load("sound\\missing"), nullptr);
    EXPECT_EQ(clips.load("sound\\gone"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("'sound\\gone'"));
}

TEST_F(AudioTest, OneShotPlaysUntilStoppedOrUntilItsLengthHasPassed) {
    eng::AudioSource& s = player();
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_TRUE(s.isPlaying());  // at once, before the back end hears of it
    seconds(0.1);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(silent->voices().size(), 1u);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    frame();
    EXPECT_EQ(silent->voices().size(), 0u);

    // Left alone it ends after its length of real time, whatever the time scale.
    world->setTimeScale(0);
    s.play();
    seconds(0.2);
    EXPECT_TRUE(s.isPlaying());
    seconds(0.1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(silent->voices().size(), 0u);

    // play() restarts from the beginning: 0.2 s in, restarted, it plays a full length again.
    s.play();
    seconds(0.2);
    s.play();
    seconds(0.2);
    EXPECT_TRUE(s.isPlaying());
    seconds(0.1);
    EXPECT_FALSE(s.isPlaying());

    // Without a clip there is nothing to play.
    auto& empty = world->createObject("empty").add<eng::AudioSource>();
    empty.play();
    EXPECT_FALSE(empty.isPlaying());
}

TEST_F(AudioTest, LoopingPlayerPlaysUntilStoppedAndRestartsInsteadOfLayering) {
    eng::AudioSource& s = player(true);
    s.play();
    seconds(1.0);  // four times the clip's length
    EXPECT_TRUE(s.isPlaying());
    ASSERT_EQ(silent->voices().size(), 1u);
    EXPECT_TRUE(silent->voices().begin()->second.loop);

    s.play();
    frame();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(silent->voices().size(), 1u);  // the old voice stopped...
    EXPECT_EQ(silent->startCount(), 2u);     // ...and a new one started from the top

    s.stop();
    frame();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(silent->voices().size(), 0u);
}

TEST_F(AudioTest, RemovedPlayerStopsAndItsRefReadsAsNone) {
    eng::AudioSource& first = player(true);
    eng::GameObject& o = first.gameObject();
    auto& second = o.add<eng::AudioSource>();
    second.setClip(first.clip());
    second.setLoop(true);
    first.play();
    second.play();
    frame();
    const eng::AudioSourceRef a = first.ref(), b = second.ref();
    EXPECT_EQ(a.get(*world), &first);
    EXPECT_FALSE(a == b);
    EXPECT_EQ((o.getAll<eng::AudioSource>()), (std::vector<eng::AudioSource*>{&first, &second}));

    o.removeComponent(first);
    EXPECT_FALSE(first.isPlaying());
    frame();
    EXPECT_TRUE(a.isNone());
    EXPECT_EQ(a.get(*world), nullptr);
    EXPECT_EQ(b.get(*world), &second);  // the other player is untouched
    EXPECT_TRUE(second.isPlaying());
    EXPECT_EQ(silent->voices().size(), 1u);

    // A newer player on the same object is never mistaken for the removed one.
    auto& third = o.add<eng::AudioSource>();
    EXPECT_EQ(a.get(*world), nullptr);
    EXPECT_EQ(third.ref().get(*world), &third);
    EXPECT_EQ((o.getAll<eng::AudioSource>()), (std::vector<eng::AudioSource*>{&second, &third}));
}

TEST_F(AudioTest, PlayersOfRemovedOrDeactivatedObjectsStop) {
    eng::AudioSource& gone = player(true, "gone");
    eng::AudioSource& hidden = player(true, "hidden");
    const eng::AudioSourceRef ref = gone.ref();
    const eng::ObjectId goneId = gone.objectId();
    gone.play();
    hidden.play();
    frame();
    ASSERT_EQ(silent->voices().size(), 2u);

    world->remove(goneId);
    hidden.gameObject().setActive(false);
    EXPECT_FALSE(hidden.isPlaying());
    EXPECT_NE(ref.get(*world), nullptr);  // still there until the end of the frame
    frame();
    frame();
    EXPECT_EQ(ref.get(*world), nullptr);
    EXPECT_TRUE(ref.isNone());
    EXPECT_EQ(silent->voices().size(), 0u);
    EXPECT_TRUE(eng::AudioSourceRef().isNone());
}

TEST_F(AudioTest, SceneFilePlayersAndVolumes) {
    audio->setMasterVolume(0.5f);
    loadJson(R"({"objects": [{"name": "radio", "components": [
        {"type": "AudioSource", "clip": "sound\\beep", "loop": true, "volume": 0.3, "playOnAwake": true,
         "minDistance": 1, "maxDistance": 50, "rollOff": "linear"}]}]})");
    eng::AudioSource* s = obj("radio").get<eng::AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->clip(), nullptr);  // resolved when the scene was loaded
    EXPECT_EQ(s->clip()->name(), "beep");
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->rollOff(), eng::AudioRollOff::linear);
    EXPECT_EQ(s->maxDistance(), 50.0f);
    ASSERT_EQ(silent->voices().size(), 1u);
    EXPECT_FLOAT_EQ(silent->voices().begin()->second.volume, 0.15f);
    s->setVolume(1.0f);
    frame();
    EXPECT_FLOAT_EQ(silent->voices().begin()->second.volume, 0.5f);

    struct Case {
        const char* component;
        const char* field;
    };
    const Case bad[] = {
        {R"({"type": "AudioSource", "clip": "sound\\beep", "volume": 1.5})", "AudioSource.volume"},
        {R"({"type": "AudioSource", "rollOff": "cubic"})", "AudioSource.rollOff"},
        {R"({"type": "AudioSource", "clip": 3})", "AudioSource.clip"},
        {R"({"type": "AudioSource", "minDistance": 5, "maxDistance": 2})", "AudioSource.maxDistance"},
        {R"({"type": "AudioSource", "looping": true})", "AudioSource.looping"},
        {R"({"type": "AudioSource", "category": "speech"})", "AudioSource.category"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.component);
        try {
            loadJson(std::string(R"({"objects": [{"name": "a", "components": [)") + c.component + "]}]}", "Bad");
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(s->isPlaying());  // the running scene is untouched
}

TEST_F(AudioTest, MusicAndEffectsFollowTheirOwnVolumes) {
    audio->setMasterVolume(0.5f);
    loadJson(R"({"objects": [
        {"name": "band", "components": [{"type": "AudioSource", "clip": "sound\\beep", "loop": true, "volume": 0.8, "playOnAwake": true, "category": "music"}]},
        {"name": "bell", "components": [{"type": "AudioSource", "clip": "sound\\beep", "loop": true, "volume": 0.8, "playOnAwake": true}]}]})");
    auto heard = [&](const char* name) {
        const eng::AudioSource* s = obj(name).get<eng::AudioSource>();
        return s->inspect()["heard"].get<float>();  // what the back end was last given
    };
    struct Case {
        float music, effects;  // the category volumes set
        float band, bell;      // what the back end gives each voice: volume x master x category
    };
    const Case cases[] = {{1, 1, 0.4f, 0.4f}, {0.25f, 1, 0.1f, 0.4f}, {1, 0, 0.4f, 0}, {2, -1, 0.4f, 0}, {NAN, 0.5f, 0.4f, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.music) + " / " + std::to_string(c.effects));
        audio->setCategoryVolume(eng::AudioCategory::music, c.music);
        audio->setCategoryVolume(eng::AudioCategory::effects, c.effects);
        frame();
        float total = 0;
        for (const auto& [voice, v] : silent->voices()) total += v.volume;
        EXPECT_FLOAT_EQ(total, c.band + c.bell) << "the back end's own voices";
        EXPECT_FLOAT_EQ(heard("band"), c.band);
        EXPECT_FLOAT_EQ(heard("bell"), c.bell);
    }
}

TEST_F(AudioTest, RequestsOfOneFrameReachTheBackEndAsThePlayerWasLeft) {
    // What one frame does to a looping player, playing or idle before it; the back end hears of it
    // at that frame's sync, and a player that has gone is silenced at the next one.
    struct Case {
        const char* what;
        bool playingBefore;
        std::function<void(eng::AudioSource&)> act;
        bool playingAfter;     // isPlaying() after the frame (a player still there)
        std::size_t starts;    // voices started by the frame
        std::size_t voices;    // voices after the frame
        std::size_t voicesNext;  // after one more frame
    };
    auto object = [](eng::AudioSource& s) -> eng::GameObject& { return s.gameObject(); };
    const Case cases[] = {
        {"idle: play, stop", false, [](eng::AudioSource& s) { s.play(); s.stop(); }, false, 0, 0, 0},
        {"idle: stop, play", false, [](eng::AudioSource& s) { s.stop(); s.play(); }, true, 1, 1, 1},
        {"playing: stop, play restarts it", true, [](eng::AudioSource& s) { s.stop(); s.play(); }, true, 1, 1, 1},
        {"playing: play, stop", true, [](eng::AudioSource& s) { s.play(); s.stop(); }, false, 0, 0, 0},
        {"playing: play twice starts once", true, [](eng::AudioSource& s) { s.play(); s.play(); }, true, 1, 1, 1},
        {"playing: deactivated and reactivated", true,
         [&](eng::AudioSource& s) { object(s).setActive(false); object(s).setActive(true); }, false, 0, 0, 0},
        {"playing on awake: deactivated and reactivated restarts it", true,
         [&](eng::AudioSource& s) { s.setPlayOnAwake(true); object(s).setActive(false); object(s).setActive(true); }, true, 1, 1, 1},
        {"idle: played on an inactive object", false,
         [&](eng::AudioSource& s) { object(s).setActive(false); s.play(); }, true, 1, 1, 1},
        {"playing: component removed", true, [&](eng::AudioSource& s) { object(s).removeComponent(s); }, false, 0, 0, 0},
        {"idle: played, then its component removed", false,
         [&](eng::AudioSource& s) { s.play(); object(s).removeComponent(s); }, false, 0, 0, 0},
        {"playing: object removed", true, [&](eng::AudioSource& s) { world->remove(s.objectId()); }, true, 0, 1, 0},
        {"idle: played, then its object removed", false,
         [&](eng::AudioSource& s) { s.play(); world->remove(s.objectId()); }, true, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(silent->voices().size(), 0u);
        eng::AudioSource& s = player(true, c.what);
        const eng::AudioSourceRef ref = s.ref();
        const eng::ObjectId id = s.objectId();
        if (c.playingBefore) s.play();
        frame();
        const std::size_t before = silent->startCount();
        c.act(s);
        const bool playing = s.isPlaying();  // as the frame's code sees it before the sync
        frame();
        if (eng::AudioSource* p = ref.get(*world)) EXPECT_EQ(p->isPlaying(), c.playingAfter);
        else EXPECT_EQ(playing, c.playingAfter);
        EXPECT_EQ(silent->startCount() - before, c.starts);
        EXPECT_EQ(silent->voices().size(), c.voices);
        EXPECT_EQ(audio->voiceCount(), c.voices);
        frame();
        EXPECT_EQ(silent->voices().size(), c.voicesNext);
        EXPECT_EQ(audio->voiceCount(), c.voicesNext);
        world->remove(id);
        frame(2);
    }
}

TEST_F(AudioTest, StartsReachTheBackEndInSceneOrderAndComponentOrder) {
    // However the requests of a frame were made, the back end starts them as a walk of the scene
    // meets them: objects in scene order, each object's players in component order. A mixer gives
    // out its channels in that order, so this is what decides who is heard at the channel limit.
    eng::GameObject& a = world->createObject("a");
    eng::GameObject& b = world->createObject("b");
    std::vector<eng::AudioSource*> players;  // a0 a1 a2 b0 b1 b2
    for (eng::GameObject* o : {&a, &b})
        for (int i = 0; i < 3; ++i) {
            auto& s = o->add<eng::AudioSource>();
            s.setClip(audio->clips().load("sound\\beep"));
            s.setLoop(true);
            s.setVolume(0.1f * static_cast<float>(players.size() + 1));  // tells the voices apart
            players.push_back(&s);
        }
    auto startedVolumes = [&](std::size_t from) {
        std::map<eng::AudioBackend::Voice, float> byVoice;
        for (const auto& [voice, v] : silent->voices())
            if (voice > from) byVoice[voice] = v.volume;
        std::vector<float> out;
        for (const auto& [voice, volume] : byVoice) out.push_back(volume);
        return out;
    };
    struct Case {
        const char* what;
        std::vector<int> playOrder;  // indices into players
    };
    const Case cases[] = {
        {"in order", {0, 1, 2, 3, 4, 5}},
        {"backwards", {5, 4, 3, 2, 1, 0}},
        {"the second object first", {4, 3, 5, 1, 2, 0}},
        {"one object, oldest player last", {2, 1, 0}},
        {"one object, the first two", {1, 0}},
        {"one object, the last two", {2, 1}},
        {"one player of each object", {4, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        players[0]->play();  // already playing: played again, it restarts in its place
        frame();
        const std::size_t from = silent->startCount();
        for (int i : c.playOrder) players[static_cast<std::size_t>(i)]->play();
        frame();
        std::vector<int> sorted = c.playOrder;
        std::sort(sorted.begin(), sorted.end());
        std::vector<float> expected;
        for (int i : sorted) expected.push_back(players[static_cast<std::size_t>(i)]->volume());
        const std::vector<float> got = startedVolumes(from);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], expected[i]) << i;
        for (eng::AudioSource* p : players) p->stop();
        frame();
    }
}

TEST_F(AudioTest, ClipPathsAreLookedUpAtTheNextSyncWhetherPlayedOrNot) {
    loadJson(R"({"objects": [{"name": "shelf", "components": [
        {"type": "AudioSource", "clip": "sound\\beep"},
        {"type": "AudioSource", "clip": "sound\\absent"}]}]})");
    const std::vector<eng::AudioSource*> ps = obj("shelf").getAll<eng::AudioSource>();
    ASSERT_EQ(ps.size(), 2u);
    ASSERT_NE(ps[0]->clip(), nullptr) << "looked up when the scene came in";
    EXPECT_EQ(ps[0]->clip()->name(), "beep");
    EXPECT_FALSE(ps[0]->isPlaying());
    EXPECT_EQ(ps[1]->clip(), nullptr);
    EXPECT_TRUE(log.contains("'sound\\absent'"));

    // Set in code on a running player: there at the next frame; a missing one plays nothing.
    ps[0]->setClipPath("sound\\beep");
    EXPECT_EQ(ps[0]->clip(), nullptr);
    frame();
    EXPECT_NE(ps[0]->clip(), nullptr);
    ps[1]->play();
    EXPECT_TRUE(ps[1]->isPlaying());
    frame();
    EXPECT_FALSE(ps[1]->isPlaying());
    EXPECT_EQ(silent->voices().size(), 0u);
}

TEST(SilentBackendTest, SeededRunsMatchAWalkOfEveryVoice) {
    // Against the plain definition: after any advance, the voices are those started and not stopped
    // whose clip has not run out (loops never do), and isPlaying agrees at every point.
    const auto clips = {std::make_shared<eng::AudioClip>("none", 0.0), std::make_shared<eng::AudioClip>("short", 0.05),
                        std::make_shared<eng::AudioClip>("beep", 0.25), std::make_shared<eng::AudioClip>("long", 1.0)};
    const std::vector<std::shared_ptr<eng::AudioClip>> clip(clips);
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
        eng::SilentBackend silent;
        std::map<eng::AudioBackend::Voice, eng::SilentBackend::Playing> model;
        double now = 0;
        eng::AudioBackend::Voice last = 0;
        for (int op = 0; op < 3000; ++op) {
            switch (pick(6)) {
            case 0: case 1: {
                const eng::AudioClip& c = *clip[pick(clip.size())];
                const bool loop = pick(4) == 0;
                last = silent.play(c, loop, 0.5f);
                model[last] = {now + c.seconds(), loop, 0.5f};
                break;
            }
            case 2: {
                const eng::AudioBackend::Voice v = 1 + pick(static_cast<std::size_t>(last) + 1);  // stale ids too
                silent.stop(v);
                model.erase(v);
                break;
            }
            case 3: {
                const eng::AudioBackend::Voice v = 1 + pick(static_cast<std::size_t>(last) + 1);
                const float volume = static_cast<float>(pick(10)) / 10.0f;
                silent.setVolume(v, volume);
                if (auto it = model.find(v); it != model.end()) it->second.volume = volume;
                break;
            }
            default: {
                const double seconds[] = {0.0, 1.0 / 60.0, 0.1, 0.3};
                const double dt = seconds[pick(4)];
                silent.advance(dt);
                now += dt;
                std::erase_if(model, [now](const auto& v) { return !v.second.loop && now >= v.second.endsAt; });
                ASSERT_EQ(silent.voices().size(), model.size()) << "op " << op;
                for (const auto& [voice, p] : model) {
                    const auto it = silent.voices().find(voice);
                    ASSERT_NE(it, silent.voices().end()) << "voice " << voice;
                    EXPECT_EQ(it->second.volume, p.volume);
                }
                break;
            }
            }
            for (eng::AudioBackend::Voice v = 1; v <= last; ++v) {
                const auto it = model.find(v);
                const bool playing = it != model.end() && (it->second.loop || now < it->second.endsAt);
                ASSERT_EQ(silent.isPlaying(v), playing) << "voice " << v << " at op " << op;
            }
        }
        silent.stopAll();
        EXPECT_TRUE(silent.voices().empty());
    }
}

// A world whose audio plays through the mixer on SDL's dummy driver, with the fixtures' clips and a
// captured log. Each test opens the mixer with its own channel count; where no audio device opens
// here the test is skipped with SDL's reason.
class AudioMixerTest : public ::testing::Test {
protected:
    AudioMixerTest() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // ctest sets it; a direct run may not
        eng::registerAudioComponents(types);
        log.setEcho(false);
        log.setCapture(true);
    }
    // False, with the reason in `why`, when the mixer cannot open.
    bool open(int channels) {
        std::unique_ptr<eng::MixerBackend> made;
        try {
            made = std::make_unique<eng::MixerBackend>(channels);
        } catch (const std::runtime_error& e) {
            why = e.what();
            return false;
        }
        mixer = made.get();
        audio = std::make_unique<eng::AudioSystem>(std::move(made), audioFixtures(), log);
        world = std::make_unique<eng::World>(reg, types, log, rnd);
        world->addSystem(audio.get());
        return true;
    }

    eng::BehaviourRegistry reg;
    eng::ComponentTypes types;
    eng::Log log;
    eng::Random rnd{1};
    std::string why;
    eng::MixerBackend* mixer = nullptr;  // owned by `audio`
    std::unique_ptr<eng::AudioSystem> audio;
    std::unique_ptr<eng::World> world;
};

TEST_F(AudioMixerTest, PlaysAndStopsOnTheDummyDriver) {
    if (!open(32)) GTEST_SKIP() << why;
    eng::MixerBackend& m = *mixer;

    const auto clip = audio->clips().load("sound\\beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->seconds(), kBeepSeconds, 0.01);  // after conversion to the device's format

    // More players at once than the channels first allocated: the mixer makes more.
    std::vector<eng::AudioSource*> players;
    for (int i = 0; i < 20; ++i) {
        auto& s = world->createObject(std::to_string(i)).add<eng::AudioSource>();
        s.setClip(clip);
        s.setLoop(true);
        s.play();
        players.push_back(&s);
    }
    world->frame(1.0 / 60.0);
    EXPECT_EQ(audio->voiceCount(), 20u);
    EXPECT_GE(m.channelCount(), 20);
    for (auto* s : players) EXPECT_TRUE(s->isPlaying());

    players[0]->stop();
    players[1]->gameObject().removeComponent(*players[1]);
    world->frame(1.0 / 60.0);
    EXPECT_FALSE(players[0]->isPlaying());
    EXPECT_EQ(audio->voiceCount(), 18u);
    EXPECT_TRUE(players[2]->isPlaying());
    players[2]->play();  // restart on a channel of its own
    world->frame(1.0 / 60.0);
    EXPECT_TRUE(players[2]->isPlaying());
    EXPECT_EQ(audio->voiceCount(), 18u);
    EXPECT_FALSE(log.contains("cannot play"));

    // A one-shot sound ends on the device's own clock (the dummy driver plays in real time): its
    // player reads as not playing once the mixer has let the channel go.
    auto& once = world->createObject("once").add<eng::AudioSource>();
    once.setClip(clip);
    once.play();
    world->frame(1.0 / 60.0);
    EXPECT_TRUE(once.isPlaying());
    EXPECT_EQ(audio->voiceCount(), 19u);
    for (int i = 0; i < 400 && once.isPlaying(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        world->frame(1.0 / 60.0);
    }
    EXPECT_FALSE(once.isPlaying()) << "still playing two seconds on";
    EXPECT_EQ(audio->voiceCount(), 18u);
}

TEST_F(AudioMixerTest, OverTheChannelLimitThePlayersLaterInSceneOrderGoUnheard) {
    if (!open(4)) GTEST_SKIP() << why;
    const auto clip = audio->clips().load("sound\\beep");
    ASSERT_NE(clip, nullptr);
    std::vector<eng::AudioSource*> players;
    for (int i = 0; i < 6; ++i) {
        auto& s = world->createObject("p" + std::to_string(i)).add<eng::AudioSource>();
        s.setClip(clip);
        s.setLoop(true);
        players.push_back(&s);
    }
    for (auto it = players.rbegin(); it != players.rend(); ++it) (*it)->play();  // the last first
    world->frame(1.0 / 60.0);
    EXPECT_EQ(audio->voiceCount(), 4u);
    for (std::size_t i = 0; i < players.size(); ++i) EXPECT_EQ(players[i]->isPlaying(), i < 4) << i;
    EXPECT_TRUE(log.contains("cannot play 'beep' on 'p4'")) << "the first one left out, named once";
    EXPECT_FALSE(log.contains("'p5'"));
}

// Music is streamed from its file, and the mixer has one stream: on either back end a streamed
// clip started while another plays ends that one (its player learns it as from a sound that ran
// out), while the decoded clips' voices play on beside it.
TEST_F(AudioMixerTest, OneStreamedClipPlaysAtATimeBesideTheDecodedOnes) {
    if (!open(8)) GTEST_SKIP() << why;
    eng::SilentBackend silent;
    for (eng::AudioBackend* b : {static_cast<eng::AudioBackend*>(mixer), static_cast<eng::AudioBackend*>(&silent)}) {
        SCOPED_TRACE(std::string(b->name()));
        const fs::path beep = audioFixtures() / "sound/beep.wav";
        const auto music = b->load(beep, "beep", eng::AudioBackend::Keep::streamed);
        const auto effect = b->load(beep, "beep", eng::AudioBackend::Keep::decoded);
        EXPECT_TRUE(music->streamed());
        EXPECT_FALSE(effect->streamed());
        EXPECT_NEAR(music->seconds(), kBeepSeconds, 0.01);

        const auto first = b->play(*music, true, 0.5f);
        const auto beside = b->play(*effect, true, 1.0f);
        ASSERT_NE(first, eng::AudioBackend::kNoVoice);
        b->advance(0.01);
        EXPECT_TRUE(b->isPlaying(first));
        const auto second = b->play(*music, true, 1.0f);
        b->setVolume(second, 0.25f);
        b->advance(0.01);
        EXPECT_FALSE(b->isPlaying(first));
        EXPECT_TRUE(b->isPlaying(second));
        EXPECT_TRUE(b->isPlaying(beside));
        std::vector<eng::AudioBackend::Voice> ended;
        b->takeEnded(ended);
        EXPECT_EQ(ended, std::vector<eng::AudioBackend::Voice>{first});

        b->stop(second);  // stopped, so not reported
        b->advance(0.01);
        EXPECT_FALSE(b->isPlaying(second));
        EXPECT_TRUE(b->isPlaying(beside));

        // A stream played once ends by itself (the mixer's on the device's clock, in real time).
        const auto once = b->play(*music, false, 1.0f);
        for (int i = 0; i < 400 && b->isPlaying(once); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            b->advance(0.005);
        }
        EXPECT_FALSE(b->isPlaying(once)) << "still playing two seconds on";
        ended.clear();
        b->takeEnded(ended);
        EXPECT_EQ(ended, std::vector<eng::AudioBackend::Voice>{once});
        b->stopAll();
    }
}
