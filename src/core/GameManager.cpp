#include "core/GameManager.h"

#include <charconv>
#include <stdexcept>

#include "core/Const.h"
#include "core/Localization.h"
#include "core/PlayerOptions.h"
#include "core/musicScript.h"
#include "engine/AudioClips.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/LogChannel.h"
#include "engine/World.h"
#include "services/Purchaser.h"

namespace core {

namespace {

// The hub's own lines.
eng::LogChannel hubLog(plat::Platform& p) { return p.log.channel("GameManager"); }

}  // namespace

std::unique_ptr<GameManager> GameManager::instance;
std::string GameManager::systemLanguage;
eng::ObjectId GameManager::purchaser;
std::string GameManager::publishKey;
eng::World* GameManager::world_ = nullptr;
plat::Platform* GameManager::platform_ = nullptr;
eng::AudioClips* GameManager::clips_ = nullptr;

// ------------------------------------------------------------------------------------------------
// Wiring

void GameManager::configure(eng::World& world, plat::Platform& platform) {
    world_ = &world;
    platform_ = &platform;
}

void GameManager::resetForTests() {
    instance.reset();
    systemLanguage.clear();
    purchaser = {};
    publishKey.clear();
    services::Purchaser::resetForTests();
    world_ = nullptr;
    platform_ = nullptr;
    clips_ = nullptr;
    musicScript::instance = {};
}

eng::World* GameManager::configuredWorld() { return world_; }
plat::Platform* GameManager::configuredPlatform() { return platform_; }
void GameManager::configureClips(eng::AudioClips* clips) { clips_ = clips; }
eng::AudioClips* GameManager::configuredClips() { return clips_; }

eng::World& GameManager::world() {
    if (!world_) throw std::logic_error("GameManager used before GameManager::configure");
    return *world_;
}

plat::Platform& GameManager::platform() {
    if (!platform_) throw std::logic_error("GameManager used before GameManager::configure");
    return *platform_;
}

// ------------------------------------------------------------------------------------------------
// Start-up

GameManager& GameManager::getInstance() {
    if (instance) return *instance;
    (void)world();
    (void)platform();
    // The hub is shared before its start-up steps run, so that they (and whatever they call) find
    // this hub instead of making another.
    instance = std::make_unique<GameManager>();
    GameManager& hub = *instance;
    Const::load(platform().store, platform().log);
    loadPrefs();
    PlayerOptions::load();
    hub.initStore();
    hub.initAds();
    hub.initLocalize();
    hub.initGooglePlayGames();
    // Looked up only here: the first scene that uses the hub must hold "music".
    const eng::GameObject* m = world().find("music");
    hub.music = m ? m->id() : eng::ObjectId{};
    return hub;
}

void GameManager::initStore() {
    const eng::GameObject* p = world().find("Purchaser");
    purchaser = p ? p->id() : eng::ObjectId{};
    publishKey = services::Purchaser::storePublicKey(platform().store, platform().log);
}

void GameManager::initAds() {
    // The handlers reach the hub through the shared instance, so an event that arrives after a
    // test has reset the hub finds nothing instead of a stale object.
    plat::RewardedVideoHandlers h;
    h.didFailToLoadRewardedVideo = [](const std::string& loc, int error) {
        if (instance) instance->didFailToLoadRewardedVideo(loc, error);
    };
    h.didDismissRewardedVideo = [](const std::string& loc) {
        if (instance) instance->didDismissRewardedVideo(loc);
    };
    h.didCloseRewardedVideo = [](const std::string& loc) {
        if (instance) instance->didCloseRewardedVideo(loc);
    };
    h.didClickRewardedVideo = [](const std::string& loc) {
        if (instance) instance->didClickRewardedVideo(loc);
    };
    h.didCacheRewardedVideo = [](const std::string& loc) {
        if (instance) instance->didCacheRewardedVideo(loc);
    };
    h.shouldDisplayRewardedVideo = [](const std::string& loc) {
        return instance ? instance->shouldDisplayRewardedVideo(loc) : true;
    };
    h.didCompleteRewardedVideo = [](const std::string& loc, int reward) {
        if (instance) instance->didCompleteRewardedVideo(loc, reward);
    };
    h.didDisplayRewardedVideo = [](const std::string& loc) {
        if (instance) instance->didDisplayRewardedVideo(loc);
    };
    platform().ads.setRewardedVideoHandlers(std::move(h));
    ShowInterestitial();
}

void GameManager::initLocalize() {
    Localization* loc = Localization::Instance(world());
    // Asked for and not used: the game always runs in language 0.
    if (platform().systemLanguage) (void)platform().systemLanguage();
    if (loc) loc->SetLanguage(0);
}

void GameManager::initGooglePlayGames() {
    platform().social.authenticate([](bool success) {
        if (instance) instance->HandleAuthenticated(success);
    });
}

void GameManager::initGameCenter() { initGooglePlayGames(); }

// ------------------------------------------------------------------------------------------------
// Stored progress

void GameManager::loadPrefs() {
    GameData& d = GameData::getInstance();
    const plat::SettingsStore& s = platform().store;
    for (int i = 0; i < 5; ++i) processState(i, s.getString(GameData::heroStateKey(i), "0_0_0"));
    d.nCrystal = s.getInt("cystalnum", 0);
    d.nSuperBox = s.getInt("nSuperBox", 2);
    d.levelPassed = s.getInt("levelPassed", 0);
    d.isSoundOn = s.getInt("sound", 0);
    d.isSfxOn = s.getInt("sfx", 0);
    GameData::isAds = s.getInt("isAds", 0) == 0;
}

std::optional<UpgradeState> GameManager::parseState(std::string_view state) {
    UpgradeState out{};
    std::size_t pos = 0;
    for (std::size_t k = 0; k < out.size(); ++k) {
        if (pos > state.size()) return std::nullopt;  // fewer than three parts
        const std::size_t end = std::min(state.find('_', pos), state.size());
        const std::string_view part = state.substr(pos, end - pos);
        // The game writes levels as plain decimal digits: no sign, no spaces.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        const auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), out[k]);
        if (ec != std::errc()) return std::nullopt;  // too large for an int
        pos = end + 1;
    }
    return out;
}

void GameManager::processState(int no, const std::string& state) {
    std::optional<UpgradeState> levels = parseState(state);
    UpgradeState* target = GameData::getInstance().heroState(no);
    if (!target) return;
    if (!levels) {
        if (platform_)
            hubLog(*platform_).warning("upgrade state \"" + state + "\" under \"" + GameData::heroStateKey(no) +
                                   "\" is not three levels joined by \"_\"; read as 0_0_0");
        levels = UpgradeState{0, 0, 0};
    }
    *target = *levels;
}

// ------------------------------------------------------------------------------------------------
// Sound

namespace {
constexpr const char* kSoundFolder = "sound\\";  // resource folder of every sound clip
}  // namespace

std::shared_ptr<const eng::AudioClip> GameManager::loadClip(const std::string& name) {
    // Units whose sound is "" ask for it on every blow: no clip, and nothing to log.
    if (name.empty()) return nullptr;
    return clips_ ? clips_->load(kSoundFolder + name) : nullptr;
}

musicScript* GameManager::musicPlayer() const {
    const eng::GameObject* m = world().get(music);
    return m ? m->get<musicScript>() : nullptr;
}

eng::AudioSourceRef GameManager::playSfx(const std::string& str) {
    musicScript* player = musicPlayer();
    if (!player) return {};
    std::shared_ptr<const eng::AudioClip> clip = loadClip(str);
    if (GameData::getInstance().isSfxOn != 0) return {};
    eng::AudioSourceRef p = player->PlayAudioClip(std::move(clip), false);
    if (p.isNone()) return {};
    if (isPlayingSfx(str)) return p;  // a later copy: heard, not tracked
    currentSFX.push_back(p);
    sfxdic[str] = 1;
    if (str == "walk") cWalk = p;
    return p;
}

void GameManager::playMusic(const std::string& str, bool isforce) {
    if (!isforce && bgMusic.get(world()) && musicName == str) return;
    musicScript* player = musicPlayer();
    if (!player) return;
    std::shared_ptr<const eng::AudioClip> clip = loadClip(str);
    hubLog(platform()).info(clip ? clip->name() : "null");
    if (GameData::getInstance().isSoundOn != 0) return;
    if (eng::AudioSource* bg = bgMusic.get(world())) bg->stop();
    eng::AudioSourceRef p = player->PlayAudioClip(std::move(clip), true);
    // What this operation plays is the music: it follows the music volume, not the effects'.
    if (eng::AudioSource* s = p.get(world())) s->setCategory(eng::AudioCategory::music);
    if (str.starts_with("bg")) {
        bgMusic = p;
        musicName = str;
    }
}

void GameManager::stopBGMusic() {
    eng::AudioSource* bg = bgMusic.get(world());
    if (!bg) return;
    // bgMusic stays on the stopped player: playing the same name again restarts it.
    bg->stop();
    musicName.clear();
}

void GameManager::stopAllSFX() {
    for (const eng::AudioSourceRef& r : currentSFX)
        if (eng::AudioSource* p = r.get(world())) p->stop();  // trimmed players are gone already
    currentSFX.clear();
    sfxdic.clear();
}

void GameManager::stopMusic(const std::string& name) {
    const eng::GameObject* m = world().get(music);
    if (!m) return;
    const std::vector<eng::AudioSource*> players = musicScript::playersOf(*m);
    if (name.empty()) {
        if (!players.empty()) players.front()->stop();
        return;
    }
    for (eng::AudioSource* p : players) {
        if (!p->clip() || p->clip()->name() != name) continue;
        p->stop();  // one player only: the oldest of that name
        if (auto it = sfxdic.find(name); it != sfxdic.end()) it->second = 0;
        if (name == "walk") {
            if (eng::AudioSource* w = cWalk.get(world())) {
                w->stop();
                cWalk = {};
            }
        }
        return;
    }
}

bool GameManager::isPlayingSfx(const std::string& str) {
    const auto it = sfxdic.find(str);
    return it != sfxdic.end() && it->second == 1;
}

// ------------------------------------------------------------------------------------------------
// Purchases

void GameManager::buy(int index) {
    static constexpr const char* packs[] = {CONSUMABLE0, CONSUMABLE1, CONSUMABLE2, CONSUMABLE3};
    if (index < 0 || index > 3) return;
    // Buying needs only the glue's class-level state, so it goes on after "Purchaser" has left
    // with its scene; without one in the first scene the game never started the store.
    if (!purchaser) {
        hubLog(platform()).warning("buy: the first scene held no \"Purchaser\"; nothing can be bought this run");
        return;
    }
    services::Purchaser::BuyConsumable(packs[index]);
}

void GameManager::purchansedCallback(const std::string& id) {
    hubLog(platform()).info(id);
    GameData& d = GameData::getInstance();
    d.nSuperBox += services::Purchaser::boxesOf(id);
    platform().store.setInt("nSuperBox", d.nSuperBox);
    if (const eng::GameObject* bar = world().find("PanelTopBar")) world().send(bar->id(), "refreshView");
    if (const eng::GameObject* shop = world().find("PanelBuy")) world().send(shop->id(), "refreshView", {}, false);
}

void GameManager::restore() {
    if (purchaser) services::Purchaser::RestorePurchases();
}

// ------------------------------------------------------------------------------------------------
// Adverts

void GameManager::ShowInterestitial() {
    if (GameData::isAds) platform().ads.showInterstitial(plat::AdService::kDefaultPlacement);
}

void GameManager::CacheInterestial() {
    if (GameData::isAds) platform().ads.cacheInterstitial(plat::AdService::kDefaultPlacement);
}

void GameManager::CacheVideo() { platform().ads.cacheRewardedVideo(plat::AdService::kDefaultPlacement); }

void GameManager::ShowRewardedVideo() {
    if (GameData::isAds) platform().ads.showRewardedVideo(plat::AdService::kDefaultPlacement);
}

void GameManager::showBanner() {}

void GameManager::hideBanner(bool) {}

void GameManager::didFailToLoadRewardedVideo(const std::string& location, int error) {
    hubLog(platform()).info("didFailToLoadRewardedVideo: " + std::to_string(error) + " at location " + location);
}

void GameManager::didDismissRewardedVideo(const std::string& location) {
    hubLog(platform()).info("didDismissRewardedVideo: " + location);
}

void GameManager::didCloseRewardedVideo(const std::string& location) {
    hubLog(platform()).info("didCloseRewardedVideo: " + location);
}

void GameManager::didClickRewardedVideo(const std::string& location) {
    hubLog(platform()).info("didClickRewardedVideo: " + location);
}

void GameManager::didCacheRewardedVideo(const std::string& location) {
    hubLog(platform()).info("didCacheRewardedVideo: " + location);
    isCachedVideo = true;
}

bool GameManager::shouldDisplayRewardedVideo(const std::string& location) {
    hubLog(platform()).info("shouldDisplayRewardedVideo: " + location);
    return true;
}

void GameManager::didCompleteRewardedVideo(const std::string& location, int reward) {
    hubLog(platform()).info("didCompleteRewardedVideo: reward " + std::to_string(reward) + " at location " + location);
    GameData& d = GameData::getInstance();
    const eng::GameObject* panel = world().find("PanelUpgrade");
    const eng::ObjectId panelId = panel ? panel->id() : eng::ObjectId{};
    if (d.rewarded_video_type == 2) {
        if (panelId) world().send(panelId, "resetUpgrades");
    } else if (d.rewarded_video_type == 1) {
        d.nCrystal += 2;
        platform().store.setInt("cystalnum", d.nCrystal);
        if (panelId) world().send(panelId, "refreshView");
        platform().store.flush();
    } else {
        return;
    }
    platform().ads.cacheInterstitial(plat::AdService::kDefaultPlacement);
    isCachedVideo = false;
}

void GameManager::didDisplayRewardedVideo(const std::string& location) {
    hubLog(platform()).info("didDisplayRewardedVideo: " + location);
}

// ------------------------------------------------------------------------------------------------
// Leaderboard

void GameManager::HandleAuthenticated(bool success) {
    if (!success) return;
    isAuthored = true;
    // The score of a battle that ended before this answer. Before any battle bestScore is only
    // its starting 0, which nobody scored: it would stand on the board as a result.
    if (battleScored) ReportScore(Const::LEADER_BOARD_ID, GameData::getInstance().bestScore);
}

void GameManager::submitGameCenter() {
    battleScored = true;
    if (isAuthored) ReportScore(Const::LEADER_BOARD_ID, GameData::getInstance().bestScore);
}

void GameManager::ReportScore(const std::string& leaderboardId, std::int64_t score) {
    hubLog(platform()).info("submitting score to GC...");
    if (!platform().social.isAuthenticated()) return;
    platform().social.reportScore(score, leaderboardId, [](bool success) {
        if (instance) instance->HandleScoreReported(success);
    });
}

void GameManager::HandleScoreReported(bool) {}

void GameManager::ShowLeaderboard() {
    hubLog(platform()).info("showLeaderboard");
    if (platform().social.isAuthenticated()) platform().social.showLeaderboard(Const::LEADER_BOARD_ID);
}

void GameManager::ShowAchievements() {
    if (platform().social.isAuthenticated()) platform().social.showAchievements();
}

}  // namespace core
