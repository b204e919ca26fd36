#pragma once
// What plays sounds. The audio system drives it from the main thread only: it starts and stops
// voices, sets their volume and tells it how much real time has passed; a voice that has ended
// reads as not playing from then on, and is reported once (takeEnded). Two back ends: the SDL2_mixer one (MixerBackend) and a
// silent one that keeps the same state with no device (SilentBackend; tests and headless runs).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioClip.h"

namespace eng {

class AudioBackend {
public:
    // One playing sound. Ids are never reused, so a stale id can only name a sound that has ended.
    using Voice = std::uint64_t;
    static constexpr Voice kNoVoice = 0;

    virtual ~AudioBackend() = default;

    // How a clip's sound is kept. `decoded`: all of it in memory, ready for any number of voices at
    // once (effects). `streamed`: read from its file as it plays, for long music; one streamed voice
    // plays at a time, and starting another ends the one playing (reported by takeEnded).
    enum class Keep { decoded, streamed };

    virtual std::string_view name() const = 0;  // "mixer", "silent"
    // Reads a sound file into a clip called `clipName`. Throws std::runtime_error saying why when
    // the file cannot be read.
    virtual std::shared_ptr<AudioClip> load(const std::filesystem::path& file, std::string clipName, Keep keep) = 0;
    // Starts the clip from its beginning; loops until stopped when `loop`. Volume 0..1. Returns
    // kNoVoice when nothing could start (no free channel, a clip of another back end).
    virtual Voice play(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void stop(Voice voice) = 0;
    virtual void stopAll() = 0;
    virtual void setVolume(Voice voice, float volume) = 0;
    virtual bool isPlaying(Voice voice) const = 0;
    // `seconds` of real time have passed: voices that have ended since are let go.
    virtual void advance(double seconds) = 0;
    // Appends to `out` the voices let go since the last call because they ended by themselves
    // (stopped ones are not reported), so that their players need not be asked about every step.
    virtual void takeEnded(std::vector<Voice>& out) = 0;
};

}  // namespace eng
