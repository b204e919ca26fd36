#pragma once
// Reading a component's scene keys: one value per key, a key left out keeps the value the
// component already has, a value of the wrong type is a FieldError naming the key.
#include <cmath>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/ClassInfo.h"
#include "engine/Component.h"

namespace eng {

// The farthest a scene file may place anything from the world's origin, in scene units, and the
// largest length, offset or gravity it may give: far beyond the game's field (about 1,300 units
// wide), and near enough that the physics' single-precision sums of such values stay finite.
inline constexpr float kSceneCoordinateLimit = 100000.0f;

inline bool withinCoordinates(float v) { return std::fabs(v) <= kSceneCoordinateLimit; }

// A limit as an error line shows it: 100000, 0.5.
inline std::string shortNumber(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

inline std::string coordinateRange() {
    return shortNumber(-kSceneCoordinateLimit) + " to " + shortNumber(kSceneCoordinateLimit);
}

// Sets `out` from desc[key] when the key is there; a value of the wrong type is a FieldError.
template <class T>
void readField(const Json& desc, const char* key, T& out) {
    if (!desc.contains(key)) return;
    try {
        out = FieldCodec<T>::read(desc[key]);
    } catch (const FieldTypeError& e) {
        throw FieldError(key, e.what());
    }
}

// As readField, for a number that must lie from `lo` to `hi` (each coordinate of a Vec2).
// `low` says whether `lo` itself is allowed: a size or radius must be above 0.
template <class T>
void readFieldWithin(const Json& desc, const char* key, T& out, float lo, float hi, bool low = true) {
    T v = out;
    readField(desc, key, v);
    const auto inside = [&](float x) { return (low ? x >= lo : x > lo) && x <= hi; };
    bool ok = true;
    if constexpr (std::is_same_v<T, Vec2>) ok = inside(v.x) && inside(v.y);
    else ok = inside(v);
    if (!ok)
        throw FieldError(key, std::string("expected ") + (std::is_same_v<T, Vec2> ? "[x, y] each " : "a number ") +
                                  (low ? "from " : "above ") + shortNumber(lo) + (low ? " to " : " up to ") + shortNumber(hi));
    out = v;
}

// Sets `out` from one of the named choices of desc[key] (a string).
template <class E>
void readChoice(const Json& desc, const char* key, E& out, std::initializer_list<std::pair<const char*, E>> choices) {
    if (!desc.contains(key)) return;
    const Json& v = desc[key];
    std::string names;
    for (const auto& [name, value] : choices) {
        if (v.is_string() && v.get<std::string>() == name) {
            out = value;
            return;
        }
        names += names.empty() ? "" : ", ";
        names += std::string("\"") + name + "\"";
    }
    throw FieldError(key, "expected one of " + names);
}

}  // namespace eng
