#pragma once
// The player's options, kept in the settings store: the music and effects volumes (percent,
// 0..100, default 100, stored as "musicVolume" and "sfxVolume"), the UI scale (percent, 75..200,
// default 100, "uiScale") and whether the battle pauses when the window loses the focus ("pauseOnFocusLoss",
// 0 or 1, default 1). The mute switches stay apart (MuteSwitch.h): a muted sound is silent at any
// volume.
//
// One set of options belongs to each game session (GameSession::options), kept in that session's
// settings store; the game reaches it through the world (PlayerOptions::of). The app hands over the
// systems the options act on before any scene loads; the options are read when the hub starts,
// with the stored progress (a stored value of the wrong kind or out of range gives one log line and
// its default), and applied at once: the volumes to the audio system's music and effects
// categories, the scale to the UI. Changing one stores it (flushed with the next change of scene or
// at exit) and applies it.
#include <string>

namespace eng {
class AudioSystem;
class Log;
class UiSystem;
class World;
}  // namespace eng

namespace plat {
class SettingsStore;
}

namespace core {

class PlayerOptions {
public:
    static constexpr const char* kMusicVolumeKey = "musicVolume";
    static constexpr const char* kSfxVolumeKey = "sfxVolume";
    static constexpr const char* kUiScaleKey = "uiScale";
    static constexpr const char* kPauseOnFocusLossKey = "pauseOnFocusLoss";
    static constexpr int kMinUiScale = 75, kMaxUiScale = 200;
    // 0 (default) or 1: every battle played in the window is recorded under the data folder
    // (app/lib/BattleRecorder, docs/replay.md). Read once at start by the app, not by read().
    static constexpr const char* kRecordBattlesKey = "recordBattles";

    struct Values {
        int musicVolume = 100;  // percent
        int sfxVolume = 100;    // percent
        int uiScale = 100;      // percent
        bool pauseOnFocusLoss = true;
    };

    // The stored options; what is absent takes its default, what is bad its default and one log line.
    static Values read(const plat::SettingsStore& store, eng::Log& log);
    // The stored "recordBattles"; absent: false; bad: false and one log line.
    static bool readRecordBattles(const plat::SettingsStore& store, eng::Log& log);

    // Kept in `store`, bad stored values told to `log`; both outlive the options. The defaults until
    // load().
    PlayerOptions(plat::SettingsStore& store, eng::Log& log) : store_(store), log_(log) {}
    PlayerOptions(const PlayerOptions&) = delete;
    PlayerOptions& operator=(const PlayerOptions&) = delete;

    // The options of the game session attached to `world`; throws std::logic_error when there is none.
    static PlayerOptions& of(const eng::World& world);

    // The systems the options act on; either may be null (that part is then left out), and both
    // must outlive the options or be replaced first. Back to the defaults, applied.
    void configure(eng::AudioSystem* audio, eng::UiSystem* ui);
    // Reads the options from the store and applies them.
    void load();
    const Values& current() const { return current_; }

    // Each one clamps to its range, stores and applies.
    void setMusicVolume(int percent);
    void setSfxVolume(int percent);
    void setUiScale(int percent);
    void setPauseOnFocusLoss(bool on);
    // The UI scale the screen gets now, in percent: the chosen one, or less where the largest panels
    // would not fit the window at the chosen one.
    int appliedUiScale() const;

private:
    void apply();
    void store(const char* key, int value);

    Values current_;
    plat::SettingsStore& store_;
    eng::Log& log_;
    eng::AudioSystem* audio_ = nullptr;
    eng::UiSystem* ui_ = nullptr;
};

}  // namespace core
