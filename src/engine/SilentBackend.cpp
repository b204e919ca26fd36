#include "engine/SilentBackend.h"

#include <stdexcept>

#include "engine/SoundFileInfo.h"

namespace eng {

std::shared_ptr<AudioClip> SilentBackend::load(const std::filesystem::path& file, std::string clipName) {
    const std::optional<double> seconds = soundFileSeconds(file);
    if (!seconds) throw std::runtime_error("not a WAVE or Ogg Vorbis file");
    return std::make_shared<AudioClip>(std::move(clipName), *seconds);
}

AudioBackend::Voice SilentBackend::play(const AudioClip& clip, bool loop, float volume) {
    const Voice v = next_++;
    voices_[v] = Playing{now_ + clip.seconds(), loop, volume};
    return v;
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
    std::erase_if(voices_, [this](const auto& v) { return ended(v.second); });
}

}  // namespace eng
