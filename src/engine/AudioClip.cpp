/*
 * Builds a clip, taking ownership of the back end's data; a negative length becomes 0.
 */
#include "engine/AudioClip.h"

namespace eng {

AudioClip::AudioClip(std::string name, double seconds, std::unique_ptr<AudioClipData> data, bool streamed)
    : name_(std::move(name)), seconds_(seconds < 0 ? 0 : seconds), data_(std::move(data)), streamed_(streamed) {}

}  // namespace eng
