#pragma once
// The player's options, kept in the settings store: the music and effects volumes (percent,
// 0..100, default 100, stored as "musicVolume" and "sfxVolume"), the UI scale (percent, 75..200,
// default 100, "uiScale") and whether the battle pauses when the window loses the focus ("pauseOnFocusLoss",
// 0 or 1, default 1). The mute switches stay apart (MuteSwitch.h): a muted sound is silent at any
// volume.
//
// The app hands over the store and the systems the options act on before any scene loads; the
// options are read when the hub starts, with the stored progress (a stored value of the wrong kind
// or out of range gives one log line and its default), and applied at once: the volumes to the
// audio system's music and effects categories, the scale to the UI. Changing one stores it (flushed with the next change of scene
// or at exit) and applies it.
#include <string>

namespace eng {
class AudioSystem;
class Log;
class UiSystem;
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

    struct Values {
        int musicVolume = 100;  // percent
        int sfxVolume = 100;    // percent
        int uiScale = 100;      // percent
        bool pauseOnFocusLoss = true;
    };

    // The stored options; what is absent takes its default, what is bad its default and one log line.
    static Values read(const plat::SettingsStore& store, eng::Log& log);

    // What the options are kept in and act on; any may be null (that part is then left out). The
    // options are the defaults until load(). Null everywhere forgets them all (the app's end).
    static void configure(plat::SettingsStore* store, eng::Log* log, eng::AudioSystem* audio, eng::UiSystem* ui);
    // Reads the options from the store and applies them.
    static void load();
    static const Values& current() { return current_; }

    // Each one clamps to its range, stores and applies.
    static void setMusicVolume(int percent);
    static void setSfxVolume(int percent);
    static void setUiScale(int percent);
    static void setPauseOnFocusLoss(bool on);
    // The UI scale the screen gets now, in percent: the chosen one, or less where the largest panels
    // would not fit the window at the chosen one.
    static int appliedUiScale();

private:
    static void apply();
    static void store(const char* key, int value);

    static Values current_;
    static plat::SettingsStore* store_;
    static eng::Log* log_;
    static eng::AudioSystem* audio_;
    static eng::UiSystem* ui_;
};

}  // namespace core
