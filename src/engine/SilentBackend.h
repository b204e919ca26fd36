#pragma once
// The back end with no sound at all: it keeps the state a real one would. A voice that does not
// loop plays until its clip's length has passed in the time it is told about (advance), or until
// stopped; a looping one until stopped. Clip lengths are read from the files' headers.
// advance() costs the voices that end, not every voice playing: one-shot voices wait in the order
// they end. As with a real mixer, one streamed clip plays at a time: starting one ends the other.
#include <queue>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/AudioBackend.h"

namespace eng {

class SilentBackend : public AudioBackend {
public:
    std::string_view name() const override { return "silent"; }
    std::shared_ptr<AudioClip> load(const std::filesystem::path& file, std::string clipName, Keep keep) override;
    Voice play(const AudioClip& clip, bool loop, float volume) override;
    void stop(Voice voice) override;
    void stopAll() override;
    void setVolume(Voice voice, float volume) override;
    bool isPlaying(Voice voice) const override;
    void advance(double seconds) override;
    void takeEnded(std::vector<Voice>& out) override;

    // What a real mixer would be playing, for tests to look at.
    struct Playing {
        double endsAt;  // in now()'s time; ignored when looping
        bool loop;
        float volume;
    };
    const std::unordered_map<Voice, Playing>& voices() const { return voices_; }
    std::size_t startCount() const { return next_ - 1; }  // voices ever started
    double now() const { return now_; }                   // seconds told by advance()

private:
    bool ended(const Playing& p) const { return !p.loop && now_ >= p.endsAt; }

    std::unordered_map<Voice, Playing> voices_;
    // (endsAt, voice) of every one-shot voice started, soonest first; one stopped early stays until
    // its time comes and then finds nothing to let go (ids are never reused).
    using Ending = std::pair<double, Voice>;
    std::priority_queue<Ending, std::vector<Ending>, std::greater<>> endings_;
    std::vector<Voice> ended_;  // let go by advance, not yet taken
    Voice next_ = 1;
    Voice stream_ = kNoVoice;  // the streamed voice last started (it may have ended since)
    double now_ = 0;
};

}  // namespace eng
