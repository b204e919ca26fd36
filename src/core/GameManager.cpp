#include "core/GameManager.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "core/Const.h"
#include "core/GameSession.h"
#include "core/ShopCatalogue.h"
#include "core/Languages.h"
#include "core/Localization.h"
#include "core/PlayerOptions.h"
#include "core/Tally.h"
#include "core/musicScript.h"
#include "engine/AudioClips.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/InputText.h"
#include "engine/LogChannel.h"
#include "engine/World.h"

namespace core {

namespace {

// The hub's own lines.
eng::LogChannel hubLog(plat::Platform& p) { return p.log.channel("GameManager"); }

// How much of a damaged stored text a log line quotes.
constexpr std::size_t kShownStored = 40;

}  // namespace

// ------------------------------------------------------------------------------------------------
// Wiring

GameManager::GameManager(GameSession& session) : session_(session) {}

plat::Platform* GameManager::configuredPlatform(const eng::World& world) {
    GameSession* s = GameSession::find(world);
    return s ? &s->platform() : nullptr;
}

void GameManager::configureClips(const eng::World& world, eng::AudioClips* clips) {
    GameSession::of(world).clips = clips;
}

eng::AudioClips* GameManager::configuredClips(const eng::World& world) {
    GameSession* s = GameSession::find(world);
    return s ? s->clips : nullptr;
}

eng::World& GameManager::world() const { return session_.world(); }

plat::Platform& GameManager::platform() const { return session_.platform(); }

// ------------------------------------------------------------------------------------------------
// Start-up

GameManager* GameManager::instance(const eng::World& world) {
    GameSession* s = GameSession::find(world);
    return s ? s->hub.get() : nullptr;
}

GameManager& GameManager::getInstance(const eng::World& world) {
    GameSession& session = GameSession::of(world);
    if (session.hub) return *session.hub;
    (void)session.world();
    // The hub is shared before its start-up steps run, so that they (and whatever they call) find
    // this hub instead of making another.
    session.hub = std::make_unique<GameManager>(session);
    GameManager& hub = *session.hub;
    session.LEADER_BOARD_ID = Const::readLeaderboardId(hub.platform().store, hub.platform().log);
    loadPrefs(hub.world());
    session.options.load();
    hub.initStore();
    hub.initAds();
    hub.initLocalize();
    hub.initGooglePlayGames();
    // Looked up only here: the first scene that uses the hub must hold "music".
    const eng::GameObject* m = hub.world().find("music");
    hub.music = m ? m->id() : eng::ObjectId{};
    return hub;
}

void GameManager::initStore() {
    const eng::GameObject* p = world().find("Purchaser");
    session_.purchaser = p ? p->id() : eng::ObjectId{};
    session_.publishKey = ShopCatalogue::storePublicKey(platform().store, platform().log);
}

namespace {

// The hub of a session that may have gone by the time a platform service answers: null then.
GameManager* hubOf(const std::weak_ptr<GameSession* const>& session) {
    const std::shared_ptr<GameSession* const> s = session.lock();
    return s ? (*s)->hub.get() : nullptr;
}

}  // namespace

void GameManager::initAds() {
    // The handlers reach the hub through the session, so an event that arrives after the session
    // has gone finds nothing instead of a stale object.
    const std::weak_ptr<GameSession* const> session = session_.weakRef();
    plat::RewardedVideoHandlers h;
    h.didFailToLoadRewardedVideo = [session](const std::string& loc, int error) {
        if (GameManager* hub = hubOf(session)) hub->didFailToLoadRewardedVideo(loc, error);
    };
    h.didDismissRewardedVideo = [session](const std::string& loc) {
        if (GameManager* hub = hubOf(session)) hub->didDismissRewardedVideo(loc);
    };
    h.didCloseRewardedVideo = [session](const std::string& loc) {
        if (GameManager* hub = hubOf(session)) hub->didCloseRewardedVideo(loc);
    };
    h.didClickRewardedVideo = [session](const std::string& loc) {
        if (GameManager* hub = hubOf(session)) hub->didClickRewardedVideo(loc);
    };
    h.didCacheRewardedVideo = [session](const std::string& loc) {
        if (GameManager* hub = hubOf(session)) hub->didCacheRewardedVideo(loc);
    };
    h.shouldDisplayRewardedVideo = [session](const std::string& loc) {
        GameManager* hub = hubOf(session);
        return hub ? hub->shouldDisplayRewardedVideo(loc) : true;
    };
    h.didCompleteRewardedVideo = [session](const std::string& loc, int reward) {
        if (GameManager* hub = hubOf(session)) hub->didCompleteRewardedVideo(loc, reward);
    };
    h.didDisplayRewardedVideo = [session](const std::string& loc) {
        if (GameManager* hub = hubOf(session)) hub->didDisplayRewardedVideo(loc);
    };
    platform().ads.setRewardedVideoHandlers(std::move(h));
    ShowInterestitial();
}

void GameManager::initLocalize() {
    Localization* loc = Localization::Instance(world());
    // The command line's language, else the player's stored choice, else the system's.
    const std::string system = platform().systemLanguage ? platform().systemLanguage() : std::string();
    session_.language = Languages::choose(session_.forcedLanguage, platform().store, platform().log, system);
    if (loc) loc->SetLanguage(session_.language);
}

void GameManager::initGooglePlayGames() {
    platform().social.authenticate([session = session_.weakRef()](bool success) {
        if (GameManager* hub = hubOf(session)) hub->HandleAuthenticated(success);
    });
}

void GameManager::initGameCenter() { initGooglePlayGames(); }

// ------------------------------------------------------------------------------------------------
// Stored progress

namespace {

// The stored whole number under `key`: absent, the fallback; a string there, the fallback and one
// log line; a number outside lo..hi, the nearer bound and one log line.
int readStored(const plat::SettingsStore& s, plat::Platform& p, const char* key, int lo, int hi, int fallback) {
    if (!s.hasKey(key)) return fallback;
    const std::optional<int> v = s.getInt(key);
    if (!v) {
        hubLog(p).warning(std::string("stored \"") + key + "\" is not a whole number; read as " +
                          std::to_string(fallback));
        return fallback;
    }
    if (*v >= lo && *v <= hi) return *v;
    const int clamped = Tally::clamp(*v, lo, hi);
    hubLog(p).warning(std::string("stored \"") + key + "\" is " + std::to_string(*v) + ", outside " +
                      std::to_string(lo) + ".." + std::to_string(hi) + "; read as " + std::to_string(clamped));
    return clamped;
}

}  // namespace

void GameManager::loadPrefs(const eng::World& world) {
    GameSession& session = GameSession::of(world);
    GameData& d = session.record;
    plat::Platform& p = session.platform();
    const plat::SettingsStore& s = p.store;
    for (int i = 0; i < 5; ++i) processState(world, i, s.getString(GameData::heroStateKey(i), "0_0_0"));
    // Counts never below zero; the levels won never beyond the campaign.
    d.nCrystal = readStored(s, p, "cystalnum", 0, Tally::kMax, 0);
    d.nSuperBox = readStored(s, p, "nSuperBox", 0, Tally::kMax, 2);
    d.levelPassed = readStored(s, p, "levelPassed", 0, d.totalLevel, 0);
    // Switches: any whole number means something (non-zero mutes; isAds 0 shows adverts).
    d.isSoundOn = readStored(s, p, "sound", Tally::kMin, Tally::kMax, 0);
    d.isSfxOn = readStored(s, p, "sfx", Tally::kMin, Tally::kMax, 0);
    session.isAds = readStored(s, p, "isAds", Tally::kMin, Tally::kMax, 0) == 0;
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

void GameManager::processState(const eng::World& world, int no, const std::string& state) {
    std::optional<UpgradeState> levels = parseState(state);
    GameSession& session = GameSession::of(world);
    UpgradeState* target = session.record.heroState(no);
    if (!target) return;
    if (!levels) {
        hubLog(session.platform()).warning("upgrade state " + eng::InputText::quoted(state, kShownStored) + " under \"" +
                                           GameData::heroStateKey(no) +
                                           "\" is not three levels joined by \"_\"; read as 0_0_0");
        levels = UpgradeState{0, 0, 0};
    }
    bool above = false;
    for (int& level : *levels) {
        above = above || level > GameData::kMaxUpgradeLevel;
        level = std::min(level, GameData::kMaxUpgradeLevel);
    }
    if (above)
        hubLog(session.platform()).warning("upgrade state " + eng::InputText::quoted(state, kShownStored) + " under \"" + GameData::heroStateKey(no) +
                                           "\" has a level above " + std::to_string(GameData::kMaxUpgradeLevel) +
                                           "; read as " + std::to_string(GameData::kMaxUpgradeLevel));
    *target = *levels;
}

// ------------------------------------------------------------------------------------------------
// Sound

namespace {
constexpr const char* kSoundFolder = "sound\\";  // resource folder of every sound clip
}  // namespace

std::shared_ptr<const eng::AudioClip> GameManager::loadClip(const std::string& name, eng::AudioBackend::Keep keep) const {
    // Units whose sound is "" ask for it on every blow: no clip, and nothing to log.
    if (name.empty()) return nullptr;
    return session_.clips ? session_.clips->load(kSoundFolder + name, keep) : nullptr;
}

musicScript* GameManager::musicPlayer() const {
    const eng::GameObject* m = world().get(music);
    return m ? m->get<musicScript>() : nullptr;
}

GameManager::SfxName& GameManager::sfxName(const std::string& name) {
    if (sfxClipsFrom_ != session_.clips) {
        sfxNames_.clear();
        sfxClipsFrom_ = session_.clips;
    }
    if (const auto it = sfxNames_.find(std::string_view(name)); it != sfxNames_.end()) return it->second;
    return sfxNames_.emplace(name, SfxName{}).first->second;
}

std::shared_ptr<const eng::AudioClip> GameManager::sfxClip(SfxName& entry, const std::string& name) const {
    if (std::shared_ptr<const eng::AudioClip> held = entry.clip.lock()) return held;
    std::shared_ptr<const eng::AudioClip> clip = loadClip(name);
    entry.clip = clip;
    return clip;
}

eng::AudioSourceRef GameManager::playSfx(const std::string& str) {
    musicScript* player = musicPlayer();
    if (!player) return {};
    SfxName& entry = sfxName(str);
    std::shared_ptr<const eng::AudioClip> clip = sfxClip(entry, str);
    if (session_.record.isSfxOn != 0) return {};
    eng::AudioSourceRef p = player->PlayAudioClip(std::move(clip), false);
    if (p.isNone()) return {};
    if (entry.tracked ? *entry.tracked == 1 : isPlayingSfx(str)) return p;  // a later copy: heard, not tracked
    currentSFX.push_back(p);
    int& state = sfxdic[str];
    state = 1;
    entry.tracked = &state;
    if (str == "walk") cWalk = p;
    return p;
}

void GameManager::playMusic(const std::string& str, bool isforce) {
    if (!isforce && bgMusic.get(world()) && musicName == str) return;
    musicScript* player = musicPlayer();
    if (!player) return;
    // The background music is streamed from its file (half a minute decoded holds 5 MB for as long
    // as it plays); one plays at a time, as the stream allows. Other music plays beside it, decoded.
    const bool background = str.starts_with("bg");
    std::shared_ptr<const eng::AudioClip> clip =
        loadClip(str, background ? eng::AudioBackend::Keep::streamed : eng::AudioBackend::Keep::decoded);
    hubLog(platform()).info(clip ? clip->name() : "null");
    if (session_.record.isSoundOn != 0) return;
    if (eng::AudioSource* bg = bgMusic.get(world())) bg->stop();
    eng::AudioSourceRef p = player->PlayAudioClip(std::move(clip), true);
    // What this operation plays is the music: it follows the music volume, not the effects'.
    if (eng::AudioSource* s = p.get(world())) s->setCategory(eng::AudioCategory::music);
    if (background) {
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
    for (auto& kv : sfxNames_) kv.second.tracked = nullptr;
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
    // Buying needs only the glue's state in the session, so it goes on after "Purchaser" has left
    // with its scene; without one in the first scene the game never started the store.
    if (!session_.purchaser) {
        hubLog(platform()).warning("buy: the first scene held no \"Purchaser\"; nothing can be bought this run");
        return;
    }
    if (!session_.buyConsumable) {
        hubLog(platform()).warning("buy: no purchase glue is connected to this game; nothing can be bought");
        return;
    }
    session_.buyConsumable(world(), packs[index]);
}

void GameManager::purchansedCallback(const std::string& id) {
    hubLog(platform()).info(id);
    GameData& d = session_.record;
    d.nSuperBox = Tally::add(d.nSuperBox, ShopCatalogue::boxesOf(id));
    platform().store.setInt("nSuperBox", d.nSuperBox);
    if (const eng::GameObject* bar = world().find("PanelTopBar")) world().send(bar->id(), "refreshView");
    if (const eng::GameObject* shop = world().find("PanelBuy")) world().send(shop->id(), "refreshView", {}, false);
}

void GameManager::restore() {
    if (session_.purchaser && session_.restorePurchases) session_.restorePurchases(world());
}

// ------------------------------------------------------------------------------------------------
// Adverts

void GameManager::ShowInterestitial() {
    if (session_.isAds) platform().ads.showInterstitial(plat::AdService::kDefaultPlacement);
}

void GameManager::CacheInterestial() {
    if (session_.isAds) platform().ads.cacheInterstitial(plat::AdService::kDefaultPlacement);
}

void GameManager::CacheVideo() { platform().ads.cacheRewardedVideo(plat::AdService::kDefaultPlacement); }

void GameManager::ShowRewardedVideo() {
    if (session_.isAds) platform().ads.showRewardedVideo(plat::AdService::kDefaultPlacement);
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
    GameData& d = session_.record;
    const eng::GameObject* panel = world().find("PanelUpgrade");
    const eng::ObjectId panelId = panel ? panel->id() : eng::ObjectId{};
    if (d.rewarded_video_type == 2) {
        if (panelId) world().send(panelId, "resetUpgrades");
    } else if (d.rewarded_video_type == 1) {
        d.nCrystal = Tally::add(d.nCrystal, 2);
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
    if (battleScored) ReportScore(session_.LEADER_BOARD_ID, session_.record.bestScore);
}

void GameManager::submitGameCenter() {
    battleScored = true;
    if (isAuthored) ReportScore(session_.LEADER_BOARD_ID, session_.record.bestScore);
}

void GameManager::ReportScore(const std::string& leaderboardId, std::int64_t score) {
    hubLog(platform()).info("submitting score to GC...");
    if (!platform().social.isAuthenticated()) return;
    platform().social.reportScore(score, leaderboardId, [session = session_.weakRef()](bool success) {
        if (GameManager* hub = hubOf(session)) hub->HandleScoreReported(success);
    });
}

void GameManager::HandleScoreReported(bool) {}

void GameManager::ShowLeaderboard() {
    hubLog(platform()).info("showLeaderboard");
    if (platform().social.isAuthenticated()) platform().social.showLeaderboard(session_.LEADER_BOARD_ID);
}

void GameManager::ShowAchievements() {
    if (platform().social.isAuthenticated()) platform().social.showAchievements();
}

}  // namespace core
