#pragma once
// The service hub: one plain object, made by the first getInstance of the run and kept by the run's
// GameSession until the session ends. Making it loads the stored progress into the game record and
// starts the platform services in a fixed order; afterwards the game reaches sound, adverts,
// purchases and the leaderboard through it.
//
// The hub works in the world its session is attached to and with the session's platform services;
// the hub's class-level fields (instance, systemLanguage, purchaser, publishKey) live in the session.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/GameData.h"
#include "engine/AudioBackend.h"
#include "engine/AudioSourceRef.h"
#include "engine/ObjectId.h"
#include "platform/Platform.h"

namespace eng {
class AudioClip;
class AudioClips;
class World;
}  // namespace eng

namespace core {

class GameSession;
class musicScript;

class GameManager {
public:
    // Made by getInstance only; works in `session`'s world.
    explicit GameManager(GameSession& session);

    // --- wiring (all through the session attached to the world)
    // The platform services of the game in `world`; null when the world has no session.
    static plat::Platform* configuredPlatform(const eng::World& world);
    // Where the sound operations load their clips (resource path sound\NAME): the app's audio
    // system's cache, handed in once it exists. Null (the default): every name has no clip, so
    // nothing plays.
    static void configureClips(const eng::World& world, eng::AudioClips* clips);
    static eng::AudioClips* configuredClips(const eng::World& world);

    // The hub of the game in `world`; the first call makes it and runs the start-up steps.
    // Throws std::logic_error when the world has no session.
    static GameManager& getInstance(const eng::World& world);
    // The shared `instance`: the hub if getInstance has made it, else null; makes nothing.
    static GameManager* instance(const eng::World& world);
    // Copies the stored progress into the world's record.
    static void loadPrefs(const eng::World& world);
    // Makes `state` (upgrade state text, "2_0_6") the upgrade state of hero `no`; any `no` other
    // than 0..4 is dropped. Text that is not three decimal levels joined by "_" reads as 0_0_0.
    static void processState(const eng::World& world, int no, const std::string& state);
    // The three levels of an upgrade state text, or nothing when the text is not three unsigned
    // decimal integers joined by "_" (parts after the third are ignored).
    static std::optional<UpgradeState> parseState(std::string_view state);

    // --- fields
    int ads_counter = 0;  // kept, not used (the record counts battle endings)
    std::string fontName;               // not used
    bool isEn = true;                   // not read
    eng::ObjectId music;                // the persistent sound object "music", found at start-up

    // Sound bookkeeping, used by the sound operations. Players are held by handles that read as
    // none once the player is gone.
    std::vector<eng::AudioSourceRef> currentSFX;  // first player of each tracked effect
    std::map<std::string, int> sfxdic;            // effect name -> 1 tracked, 0 stopped by name
    eng::AudioSourceRef cWalk;                    // the player of "walk"
    eng::AudioSourceRef bgMusic;                  // the current background music's player
    std::string musicName;                        // name of the current background music

    // --- sound (played by the "music" object's musicScript; names are clip names under sound\)
    // Plays the effect once; a fresh player per call, so copies overlap. Only the first copy since
    // the name was last stopped is tracked. None when muted, without "music" or without a clip.
    eng::AudioSourceRef playSfx(const std::string& str);
    // Plays the clip looping; a name starting with "bg" becomes the background music. Without
    // `isforce` a request for the music already on does nothing.
    void playMusic(const std::string& str, bool isforce);
    void stopBGMusic();
    // Stops every tracked effect and forgets all tracking (untracked copies play out).
    void stopAllSFX();
    // Stops the first player on "music" whose clip is `musicName` ("" = the first player at all).
    void stopMusic(const std::string& musicName);
    bool isPlayingSfx(const std::string& str);

    bool isAuthored = false;     // the local player signed in to the leaderboard service
    bool battleScored = false;   // a battle of this run has ended: bestScore holds its final score
    bool isCachedVideo = false;  // a rewarded video is ready to show
    static constexpr const char* CONSUMABLE0 = "pack0";
    static constexpr const char* CONSUMABLE1 = "pack1";
    static constexpr const char* CONSUMABLE2 = "pack2";
    static constexpr const char* CONSUMABLE3 = "pack3";
    // The session's `purchaser` is the object "Purchaser" carrying the purchase glue, found at
    // start-up (none when it was absent); its `publishKey` is the store's public key for purchase
    // checks: a setting (ShopCatalogue::kPublicKeySetting), read when the hub starts; empty by
    // default, since the desktop's local store signs nothing.
    bool test = false;  // purchase test switch; nothing sets it

    // --- start-up steps (run once, by the first getInstance)
    void initStore();
    void initAds();
    // The session's language (Languages::choose), made current in this scene's tables.
    void initLocalize();
    // Asks the social service to sign the local player in; the answer goes to HandleAuthenticated.
    void initGooglePlayGames();
    // The same request; nothing calls it.
    void initGameCenter();

    // --- purchases
    // Pack 0..3: buys "pack0".."pack3" through the purchase glue; any other index does nothing.
    void buy(int index);
    // Credits a completed purchase: the pack's boxes added and stored under "nSuperBox" (not
    // flushed here), the top bar and the shop refreshed where they are in the scene.
    void purchansedCallback(const std::string& id);
    // Earlier purchases, on the platforms that restore them.
    void restore();

    // --- adverts
    // Shows an interstitial at the default placement while adverts are allowed.
    void ShowInterestitial();
    // Loads an interstitial while adverts are allowed.
    void CacheInterestial();
    // Loads a rewarded video, whatever isAds says.
    void CacheVideo();
    // Shows a rewarded video while adverts are allowed; set GameData::rewarded_video_type first.
    void ShowRewardedVideo();
    // There are no banners: both exist for their callers and change nothing.
    void showBanner();
    void hideBanner(bool isHidden);
    // The rewarded-video events, as registered by initAds.
    void didFailToLoadRewardedVideo(const std::string& location, int error);
    void didDismissRewardedVideo(const std::string& location);
    void didCloseRewardedVideo(const std::string& location);
    void didClickRewardedVideo(const std::string& location);
    void didCacheRewardedVideo(const std::string& location);
    bool shouldDisplayRewardedVideo(const std::string& location);
    // Grants the reward chosen by GameData's rewarded_video_type (the service's amount is only logged).
    void didCompleteRewardedVideo(const std::string& location, int reward);
    void didDisplayRewardedVideo(const std::string& location);

    // --- leaderboard
    // The sign-in's answer: on success the player counts as signed in for the rest of the run
    // (isAuthored is never cleared) and the final score of a battle that ended before it is
    // reported at once; a failure changes nothing.
    void HandleAuthenticated(bool success);
    // A battle's final score stands in bestScore: it is reported (as it stands, negative included)
    // under LEADER_BOARD_ID while isAuthored.
    void submitGameCenter();
    // Logs "submitting score to GC..." and reports while the service says the player is signed in.
    void ReportScore(const std::string& leaderboardId, std::int64_t score);
    // A report's answer; a failed report is dropped (nothing is queued to send again).
    void HandleScoreReported(bool success);
    // Logs "showLeaderboard", then opens the leaderboard screen at LEADER_BOARD_ID while the service
    // says the player is signed in (otherwise nothing shows).
    void ShowLeaderboard();
    // The achievements screen while the player is signed in.
    void ShowAchievements();

private:
    GameSession& session_;
    // The clip of sound name `name`, looked up on every call; null when there is none. playMusic
    // asks for the background music streamed.
    std::shared_ptr<const eng::AudioClip> loadClip(const std::string& name,
                                                   eng::AudioBackend::Keep keep = eng::AudioBackend::Keep::decoded) const;

    // What playSfx keeps per effect name, so that a crowd's blows (dozens of sounds a step) build
    // no resource path and search no table but this one: the clip as loadClip last gave it (not
    // owned: once the clip cache and every player have let it go, or for a name without a clip,
    // loadClip answers again), and the effect's entry in sfxdic once it is tracked (map nodes stay
    // put until sfxdic is cleared, which only stopAllSFX does, and it forgets these too).
    struct SfxName {
        std::weak_ptr<const eng::AudioClip> clip;
        const int* tracked = nullptr;  // sfxdic[name], or null when not looked up since the last clear
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // The entry of `name`, made on first use; the clips are those of `sfxClipsFrom_`.
    SfxName& sfxName(const std::string& name);
    // loadClip(name) through the entry of `name`.
    std::shared_ptr<const eng::AudioClip> sfxClip(SfxName& entry, const std::string& name) const;
    std::unordered_map<std::string, SfxName, NameHash, std::equal_to<>> sfxNames_;
    const eng::AudioClips* sfxClipsFrom_ = nullptr;
    // The musicScript of the "music" object; null once that object is gone.
    musicScript* musicPlayer() const;
    eng::World& world() const;
    plat::Platform& platform() const;
};

}  // namespace core
