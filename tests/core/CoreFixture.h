#pragma once
// A small world wired to the core the way the app wires it, with platform services that record
// what the game asks of them. Each test has its own game session: nothing of the game outlives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CoreBehaviours.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/GameSession.h"
#include "core/Localization.h"
#include "engine/AudioSystem.h"
#include "engine/BehaviourRegistry.h"
#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/SilentBackend.h"
#include "engine/World.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Platform.h"
#include "services/Purchaser.h"
#include "support/ScratchDir.h"

namespace coretest {

class CountingStore : public plat::MemorySettingsStore {
public:
    int flushes = 0;
    bool flush() override {
        ++flushes;
        return true;
    }
};

class FakeAds : public plat::AdService {
public:
    int registrations = 0;
    plat::RewardedVideoHandlers handlers;
    std::vector<std::string> calls;  // "showInterstitial Default", ...

    void setRewardedVideoHandlers(plat::RewardedVideoHandlers h) override {
        ++registrations;
        handlers = std::move(h);
    }
    void cacheInterstitial(const std::string& p) override { calls.push_back("cacheInterstitial " + p); }
    void showInterstitial(const std::string& p) override { calls.push_back("showInterstitial " + p); }
    void cacheRewardedVideo(const std::string& p) override { calls.push_back("cacheRewardedVideo " + p); }
    void showRewardedVideo(const std::string& p) override { calls.push_back("showRewardedVideo " + p); }
};

class FakeSocial : public plat::SocialService {
public:
    int signInRequests = 0;
    Done answerSignIn;  // the pending sign-in's answer
    bool authenticated = false;
    std::vector<std::pair<std::int64_t, std::string>> reports;
    std::vector<std::string> screens;  // "leaderboard BOARD", "achievements"

    void authenticate(Done done) override {
        ++signInRequests;
        answerSignIn = std::move(done);
    }
    bool isAuthenticated() const override { return authenticated; }
    void reportScore(std::int64_t score, const std::string& id, Done) override { reports.emplace_back(score, id); }
    void showLeaderboard(const std::string& id) override { screens.push_back("leaderboard " + id); }
    void showAchievements() override { screens.push_back("achievements"); }
};

class CoreTest : public ::testing::Test {
protected:
    CoreTest() {
        core::registerCoreBehaviours(reg);
        eng::registerPhysicsComponents(types);
        log.setEcho(false);
        log.setCapture(true);
        platform.systemLanguage = [this] {
            ++languageQueries;
            return systemLanguage;
        };
        world = std::make_unique<eng::World>(reg, types, log, rnd, eng::WorldConfig{{dir()}});
        newSession(platform);
    }

    // A fresh game on the same world, as a new start of the program would find it (the platform's
    // store keeps what was written), working with `services`.
    void newSession(plat::Platform& services) {
        session = std::make_unique<core::GameSession>(services);
        session->attach(*world);
        services::Purchaser::connect(*session);  // as the app does: the hub buys through the glue
    }

    // The test's own folder, with a trailing '/'.
    std::string dir() const { return scratch.slash(); }
    // Writes a file under the test's folder and returns its path.
    std::string writeFile(const std::string& name, const std::string& text) const { return scratch.write(name, text); }
    // Loads a scene given as JSON text and runs its first frame.
    void loadJson(const std::string& json) {
        world->loadSceneNow(writeFile("CoreScene.json", json));
        world->frame(1.0 / 60.0);
    }
    // A scene with one object "texts" carrying a Localization over these files.
    void loadTexts(const std::vector<std::string>& files) {
        std::string list;
        for (const auto& f : files) list += (list.empty() ? "\"" : ", \"") + f + "\"";
        loadJson(R"({"objects": [{"name": "texts", "components": [{"type": "Localization", "languages": [)" + list +
                 "]}]}]}");
    }
    // The fixture beep under each of these names, in a sound folder of the test's own; returns
    // the assets folder above it, for addSilentAudio().
    std::filesystem::path beepClips(std::initializer_list<const char*> names) {
        namespace fs = std::filesystem;
        const fs::path assets = fs::path(dir()) / "assets";
        fs::create_directories(assets / "sound");
        for (const char* name : names)
            fs::copy_file(fs::path(GB_SOURCE_DIR) / "tests/fixtures/audio/sound/beep.wav",
                          assets / "sound" / (std::string(name) + ".wav"), fs::copy_options::overwrite_existing);
        return assets;
    }
    // Sound on a silent back end, as the app wires it: an audio system over the clips below `assets`
    // that the world runs and the hub plays its effects through. A fixture that adds it resets the
    // world in its destructor, before the system goes. Returns the back end, which records what it
    // was told.
    eng::SilentBackend& addSilentAudio(const std::filesystem::path& assets) {
        auto backend = std::make_unique<eng::SilentBackend>();
        eng::SilentBackend& silent = *backend;
        audio = std::make_unique<eng::AudioSystem>(std::move(backend), assets, log);
        world->addSystem(audio.get());
        core::GameManager::configureClips(*world, &audio->clips());
        return silent;
    }

    eng::GameObject& obj(const std::string& path) {
        eng::GameObject* o = world->findByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class B>
    B& behaviour(const std::string& path) {
        B* b = obj(path).get<B>();
        if (!b) throw std::runtime_error("no behaviour on " + path);
        return *b;
    }
    // The clones of a template still on the field.
    std::vector<eng::GameObject*> clonesOf(const std::string& templ) const {
        std::vector<eng::GameObject*> out;
        world->forEach([&](eng::GameObject& o) {
            if (o.name() == templ + "(Clone)" && !o.isRemoving()) out.push_back(&o);
        });
        return out;
    }
    core::Localization& texts() { return *world->findByPath("texts")->get<core::Localization>(); }
    int logLinesWith(const std::string& fragment) const {
        int n = 0;
        for (const auto& l : log.lines()) n += l.find(fragment) != std::string::npos;
        return n;
    }

    // First, so that it goes last: the world and the session may still write while they go.
    gbtest::ScratchDir scratch{"core"};
    eng::BehaviourRegistry reg;
    eng::ComponentTypes types;
    eng::Log log;
    eng::Random rnd{1};
    CountingStore store;
    FakeAds ads;
    FakeSocial social;
    plat::Platform platform{store, ads, social, log, std::string(GB_SOURCE_DIR) + "/assets/lang"};
    std::string systemLanguage = "de";
    int languageQueries = 0;
    std::unique_ptr<eng::AudioSystem> audio;  // made by addSilentAudio()
    std::unique_ptr<core::GameSession> session;  // outlives the world: objects leaving it may use it
    std::unique_ptr<eng::World> world;
};

}  // namespace coretest
