/*
 * Resolves a handle only while its token lives, its object is in the world and the player belongs
 * to that same world.
 */
#include "engine/AudioSourceRef.h"

#include "engine/AudioSource.h"
#include "engine/World.h"

namespace eng {

AudioSource* AudioSourceRef::get(const World& world) const {
    const std::shared_ptr<AudioSource* const> self = token_.lock();
    if (!self || !world.get(object_)) return nullptr;
    AudioSource* source = *self;
    return &source->world() == &world ? source : nullptr;
}

}  // namespace eng
