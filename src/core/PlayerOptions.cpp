/*
 * Keeps one set of values in step with the settings store and with the audio and UI systems. read
 * turns stored numbers into valid Values and load makes them current; each setter changes current_
 * first and then goes through store, which writes the key and calls apply. apply takes both
 * volumes and the scale from current_ every time, so a value must be in current_ before it runs.
 */
#include "core/PlayerOptions.h"

#include <algorithm>
#include <cmath>

#include "core/GameSession.h"
#include "engine/AudioSource.h"
#include "engine/AudioSystem.h"
#include "engine/Log.h"
#include "engine/UiSystem.h"
#include "platform/SettingsStore.h"

namespace core {

namespace {

// The int under `key` within lo..hi; absent: the fallback; a string or out of range: the fallback
// and one log line.
int readInt(const plat::SettingsStore& s, eng::Log& log, const char* key, int lo, int hi, int fallback) {
    if (!s.hasKey(key)) return fallback;
    const std::optional<int> v = s.getInt(key);
    // A bad value is replaced, not clamped as in the setters: a stored uiScale of 250 gives the
    // default 100, not 200.
    if (v && *v >= lo && *v <= hi) return *v;
    log.warning(std::string("options: stored ") + key + " is " + (v ? std::to_string(*v) : "not a number") + ", expected " +
                std::to_string(lo) + ".." + std::to_string(hi) + "; using " + std::to_string(fallback));
    return fallback;
}

}  // namespace

PlayerOptions::Values PlayerOptions::read(const plat::SettingsStore& s, eng::Log& log) {
    const Values d;
    Values v;
    v.musicVolume = readInt(s, log, kMusicVolumeKey, 0, 100, d.musicVolume);
    v.sfxVolume = readInt(s, log, kSfxVolumeKey, 0, 100, d.sfxVolume);
    v.uiScale = readInt(s, log, kUiScaleKey, kMinUiScale, kMaxUiScale, d.uiScale);
    v.pauseOnFocusLoss = readInt(s, log, kPauseOnFocusLossKey, 0, 1, d.pauseOnFocusLoss ? 1 : 0) == 1;
    return v;
}

bool PlayerOptions::readRecordBattles(const plat::SettingsStore& s, eng::Log& log) {
    return readInt(s, log, kRecordBattlesKey, 0, 1, 0) == 1;
}

PlayerOptions& PlayerOptions::of(const eng::World& world) { return GameSession::of(world).options; }

void PlayerOptions::configure(eng::AudioSystem* audio, eng::UiSystem* ui) {
    audio_ = audio;
    ui_ = ui;
    // Resets only the values in memory; the store keeps its own, which load brings back. The
    // pointers are already set, so apply reaches the new systems.
    current_ = Values{};
    apply();
}

void PlayerOptions::load() {
    current_ = read(store_, log_);
    apply();
}

void PlayerOptions::apply() {
    if (audio_) {
        audio_->setCategoryVolume(eng::AudioCategory::music, static_cast<float>(current_.musicVolume) / 100.0f);
        audio_->setCategoryVolume(eng::AudioCategory::effects, static_cast<float>(current_.sfxVolume) / 100.0f);
    }
    // Percent becomes a factor: 75 gives 0.75.
    if (ui_) ui_->setScale(static_cast<float>(current_.uiScale) / 100.0f);
}

void PlayerOptions::store(const char* key, int value) {
    store_.setInt(key, value);
    apply();
}

void PlayerOptions::setMusicVolume(int percent) {
    current_.musicVolume = std::clamp(percent, 0, 100);
    store(kMusicVolumeKey, current_.musicVolume);
}

void PlayerOptions::setSfxVolume(int percent) {
    current_.sfxVolume = std::clamp(percent, 0, 100);
    store(kSfxVolumeKey, current_.sfxVolume);
}

void PlayerOptions::setUiScale(int percent) {
    current_.uiScale = std::clamp(percent, kMinUiScale, kMaxUiScale);
    store(kUiScaleKey, current_.uiScale);
}

int PlayerOptions::appliedUiScale() const {
    // Rounded, because a float product slightly under 110 would otherwise be cut to 109. Without a
    // UI the chosen scale is the answer.
    return ui_ ? static_cast<int>(std::lround(ui_->appliedScale() * 100.0f)) : current_.uiScale;
}

void PlayerOptions::setPauseOnFocusLoss(bool on) {
    current_.pauseOnFocusLoss = on;
    store(kPauseOnFocusLossKey, on ? 1 : 0);
}

}  // namespace core
