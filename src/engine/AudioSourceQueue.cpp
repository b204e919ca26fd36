/*
 * Hands over the reported players by swapping buffers, then removes the emptied slots.
 */
#include "engine/AudioSourceQueue.h"

#include <algorithm>

namespace eng {

void AudioSourceQueue::takeSources(std::vector<AudioSource*>& out) {
    out.clear();
    out.swap(sources_);
    std::erase(out, nullptr);
}

}  // namespace eng
