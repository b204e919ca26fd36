/*
 * Simulates playback against a clock that only advance moves. play stores a voice with its end
 * time, and a one-shot voice also waits in a queue ordered by that time. advance lets go of the
 * voices that are due and lists them for takeEnded, while stop and stopAll report nothing.
 */
#include "engine/SilentBackend.h"

#include <stdexcept>

#include "engine/SoundFileInfo.h"

namespace eng {

std::shared_ptr<AudioClip> SilentBackend::load(const std::filesystem::path& file, std::string clipName, Keep keep) {
    const std::optional<double> seconds = soundFileSeconds(file);
    if (!seconds) throw std::runtime_error("not a WAVE or Ogg Vorbis file");
    return std::make_shared<AudioClip>(std::move(clipName), *seconds, nullptr, keep == Keep::streamed);
}

AudioBackend::Voice SilentBackend::play(const AudioClip& clip, bool loop, float volume) {
    const Voice v = next_++;
    if (clip.streamed()) {
        // A replaced stream counts as ended, so takeEnded reports it. Its queue entry stays behind
        // and later erases nothing, so it is reported once.
        if (auto it = voices_.find(stream_); it != voices_.end() && !ended(it->second)) {
            voices_.erase(it);
            ended_.push_back(stream_);
        }
        stream_ = v;
    }
    // A 2.5 s clip started at 10 ends at 12.5.
    const double endsAt = now_ + clip.seconds();
    voices_[v] = Playing{endsAt, loop, volume};
    if (!loop) endings_.emplace(endsAt, v);
    return v;
}

void SilentBackend::stop(Voice voice) {
    voices_.erase(voice);
    if (voice == stream_) stream_ = kNoVoice;
}

// Drops ended voices not yet taken as well. next_ and now_ go on, so an old id never names a new
// voice.
void SilentBackend::stopAll() {
    stream_ = kNoVoice;
    voices_.clear();
    endings_ = {};
    ended_.clear();
}

void SilentBackend::setVolume(Voice voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

bool SilentBackend::isPlaying(Voice voice) const {
    const auto it = voices_.find(voice);
    return it != voices_.end() && !ended(it->second);
}

void SilentBackend::advance(double seconds) {
    if (seconds > 0) now_ += seconds;
    // Ended as ended() says: a one-shot voice once now_ >= endsAt.
    while (!endings_.empty() && now_ >= endings_.top().first) {
        const Voice v = endings_.top().second;
        if (voices_.erase(v) != 0) ended_.push_back(v);
        endings_.pop();
    }
}

void SilentBackend::takeEnded(std::vector<Voice>& out) {
    out.insert(out.end(), ended_.begin(), ended_.end());
    ended_.clear();
}

}  // namespace eng
