#pragma once
// Sound through SDL2_mixer: the default audio device at 44100 Hz, stereo; one mixer channel per
// playing voice, more channels allocated as needed up to a limit. Ended channels are found by
// polling on the main thread (advance); no mixer callback is used, since those run on the audio
// thread. A streamed clip plays on the mixer's music stream (read from its file by the audio
// thread, so a long piece costs no memory for its samples), the only one it has.
// SDL_mixer's state belongs to the process: open one MixerBackend at a time.
// With no sound card, set SDL_AUDIODRIVER=dummy (real time) or disk (SDL_DISKAUDIOFILE=/dev/null).
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/AudioBackend.h"

namespace eng {

class Log;

class MixerBackend : public AudioBackend {
public:
    // Opens the device. Throws std::runtime_error with SDL's reason when it cannot.
    explicit MixerBackend(int maxChannels = 64);
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    std::string_view name() const override { return "mixer"; }
    std::shared_ptr<AudioClip> load(const std::filesystem::path& file, std::string clipName, Keep keep) override;
    Voice play(const AudioClip& clip, bool loop, float volume) override;
    void stop(Voice voice) override;
    void stopAll() override;
    void setVolume(Voice voice, float volume) override;
    bool isPlaying(Voice voice) const override;
    void advance(double seconds) override;
    void takeEnded(std::vector<Voice>& out) override;

    int channelCount() const { return static_cast<int>(channelVoice_.size()); }

private:
    int freeChannel();
    int channelOf(Voice voice) const;
    Voice playStream(const AudioClip& clip, bool loop, float volume);

    int maxChannels_;
    double bytesPerSecond_ = 0;         // of the device's format: clip lengths come from it
    std::vector<Voice> channelVoice_;  // the voice each channel plays, kNoVoice when free
    std::unordered_map<Voice, int> voiceChannel_;
    std::vector<Voice> ended_;  // let go since the last takeEnded: their channels fell silent
    Voice stream_ = kNoVoice;   // the voice on the music stream, kNoVoice when none
    Voice next_ = 1;
};

// The mixer when the device opens, else the silent back end with one log line saying why.
std::unique_ptr<AudioBackend> openMixerOrSilent(Log& log);

}  // namespace eng
