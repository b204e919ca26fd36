#include "engine/AudioClip.h"

namespace eng {

AudioClip::AudioClip(std::string name, double seconds, std::unique_ptr<AudioClipData> data)
    : name_(std::move(name)), seconds_(seconds < 0 ? 0 : seconds), data_(std::move(data)) {}

}  // namespace eng
