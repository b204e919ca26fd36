#pragma once
// One animation clip: a length in seconds and keyed tracks over it. Sprite frames hold their image
// until the next key; transform keys (offsets from the rest pose, scale factors, rotation in degrees)
// are interpolated linearly; events call a method on the animated object's behaviours when the clip
// time reaches them. Clips are immutable once read and shared by every animator of a controller.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/ClassInfo.h"
#include "engine/Math.h"
#include "engine/Value.h"

namespace eng {

class AnimationClip {
public:
    template <class T>
    struct Key {
        double time = 0;  // seconds from the clip's start
        T value{};
    };
    struct SpriteTrack {
        int target = 0;  // index into the controller's target paths
        std::vector<Key<std::string>> keys;
    };
    // Any of the three may be empty; the rest pose stands for a missing one.
    struct TransformTrack {
        int target = 0;
        std::vector<Key<Vec2>> position;  // added to the rest position
        std::vector<Key<Vec2>> scale;     // multiplies the rest scale
        std::vector<Key<float>> rotation; // degrees added to the rest rotation
    };
    struct Event {
        double time = 0;
        std::string method;
        Value arg;
    };

    double length = 0;  // seconds, above 0
    std::vector<SpriteTrack> sprites;
    std::vector<TransformTrack> transforms;
    std::vector<Event> events;  // in time order (ties keep file order)

    // Reads a clip description. `targetIndex` maps a track's path to the controller's target index.
    // Throws std::runtime_error; the message starts with `where` (the place in the file).
    static AnimationClip fromJson(const Json& desc, const std::string& where,
                                  const std::function<int(const std::string&)>& targetIndex);

    // Value of a track at time t: before the first key the first value, after the last the last.
    static const std::string& sample(const std::vector<Key<std::string>>& keys, double t);
    static Vec2 sample(const std::vector<Key<Vec2>>& keys, double t);
    static float sample(const std::vector<Key<float>>& keys, double t);

    // The same values, found from `cursor`: the index of the key the track stood on at the last
    // sample, updated here. Within a cycle the clip time only grows, so the key is found by
    // stepping on from there instead of by a search; an earlier time (a wrap, a new state) starts
    // again from the first key. Any cursor gives the value sample() gives; the track must not be
    // empty.
    static const std::string& sample(const std::vector<Key<std::string>>& keys, std::size_t& cursor, double t);
    static Vec2 sample(const std::vector<Key<Vec2>>& keys, std::size_t& cursor, double t);
    static float sample(const std::vector<Key<float>>& keys, std::size_t& cursor, double t);
};

}  // namespace eng
