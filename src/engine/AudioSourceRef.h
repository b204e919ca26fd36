#pragma once
// A handle to an audio player that reads as none once the player is gone: its component removed
// (GameObject::removeComponent, at the end of that frame) or its object gone from the scene. Game
// code keeps lists of these instead of pointers and skips the ones that read as none.
#include <memory>

#include "engine/ObjectId.h"

namespace eng {

class AudioSource;
class World;

class AudioSourceRef {
public:
    AudioSourceRef() = default;

    // The player, or null when it no longer exists in `world`. Good within the current call only.
    AudioSource* get(const World& world) const;
    // Never set, or the player is gone.
    bool isNone() const { return token_.expired(); }
    ObjectId object() const { return object_; }

    // Made for the same player (or both never set).
    friend bool operator==(const AudioSourceRef& a, const AudioSourceRef& b) {
        return !a.token_.owner_before(b.token_) && !b.token_.owner_before(a.token_);
    }

private:
    friend class AudioSource;
    AudioSourceRef(ObjectId object, std::weak_ptr<AudioSource* const> token)
        : object_(object), token_(std::move(token)) {}

    ObjectId object_;
    // Expires with the player. Unlike an address or a counter it can never come to name a newer
    // player, however many come and go.
    std::weak_ptr<AudioSource* const> token_;
};

}  // namespace eng
