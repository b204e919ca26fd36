#pragma once
// One animation clip: a length in seconds and keyed tracks over it. Sprite frames hold their image
// until the next key; transform keys (offsets from the rest pose, scale factors, rotation in degrees)
// are interpolated linearly; events call a method on the animated object's behaviours when the clip
// time reaches them. Clips are immutable once read and shared by every animator of a controller.
#include <algorithm>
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
    // empty. Inline: the animator samples every channel of every unit in every physics step.
    static const std::string& sample(const std::vector<Key<std::string>>& keys, std::size_t& cursor, double t) {
        cursor = keyFrom(keys, cursor, t);
        return keys[cursor].value;
    }
    static Vec2 sample(const std::vector<Key<Vec2>>& keys, std::size_t& cursor, double t) {
        cursor = keyFrom(keys, cursor, t);
        return valueAt(keys, cursor, t);
    }
    static float sample(const std::vector<Key<float>>& keys, std::size_t& cursor, double t) {
        cursor = keyFrom(keys, cursor, t);
        return valueAt(keys, cursor, t);
    }

    // A key within this many seconds after t counts as reached at t, as events do, so that the
    // frame keyed at 0.3 s shows in the step that fires an event there.
    static constexpr double kReached = 1e-6;

private:
    // Index of the last key reached at t (0 when t precedes every key), stepping on from `from`.
    // Keys are in time order, so from any key reached the last one lies ahead; from a later one
    // (or a cursor past the end) the walk starts at the first key.
    template <class T>
    static std::size_t keyFrom(const std::vector<Key<T>>& keys, std::size_t from, double t) {
        const double reached = t + kReached;
        std::size_t i = from < keys.size() && keys[from].time <= reached ? from : 0;
        while (i + 1 < keys.size() && keys[i + 1].time <= reached) ++i;
        return i;
    }
    // Fraction of the way from key i to key i+1 at time t, or -1 when t is past the last key.
    template <class T>
    static double between(const std::vector<Key<T>>& keys, std::size_t i, double t) {
        if (i + 1 >= keys.size() || t <= keys[i].time) return -1;
        const double span = keys[i + 1].time - keys[i].time;
        return span <= 0 ? 1.0 : std::clamp((t - keys[i].time) / span, 0.0, 1.0);
    }
    // The track's value at t, from key i (the last one reached): linear towards the next key.
    static Vec2 valueAt(const std::vector<Key<Vec2>>& keys, std::size_t i, double t) {
        const double f = between(keys, i, t);
        if (f < 0) return keys[i].value;
        const Vec2 a = keys[i].value, b = keys[i + 1].value;
        return a + (b - a) * static_cast<float>(f);
    }
    static float valueAt(const std::vector<Key<float>>& keys, std::size_t i, double t) {
        const double f = between(keys, i, t);
        if (f < 0) return keys[i].value;
        return keys[i].value + (keys[i + 1].value - keys[i].value) * static_cast<float>(f);
    }
};

}  // namespace eng
