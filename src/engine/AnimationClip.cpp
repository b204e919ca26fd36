/*
 * Turns a JSON clip description into an AnimationClip and looks up track values by time. fromJson
 * reads the length first, because key and event times are checked against it, then the sprite
 * tracks, transform tracks and events. Each track passes its path through trackPath to the
 * caller's targetIndex and its keys through readKeys, which leaves them sorted. The sample
 * functions depend on that order, since keyAt finds the current key by binary search. A failed
 * check goes through bad and throws, so no half-read clip is returned.
 */
#include "engine/AnimationClip.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace eng {

namespace {

// The longest clip, in game seconds (a day): the game's clips last a few seconds.
constexpr double kMaxLength = 86400;

[[noreturn]] void bad(const std::string& where, const std::string& why) { throw std::runtime_error(where + ": " + why); }

// Also proves that `j` is an object, so it runs before the lookups by key that follow it in the
// readers. A misspelled optional key is reported here instead of being silently ignored.
void onlyKeys(const Json& j, const std::string& where, std::initializer_list<const char*> known) {
    if (!j.is_object()) bad(where, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.key().empty() && it.key()[0] == '_') continue;  // comments
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) bad(where, "unknown key \"" + it.key() + "\"");
    }
}

double readTime(const Json& key, const std::string& where, double length) {
    // contains has to come first: on a const Json, operator[] with a missing key is undefined
    // behaviour.
    if (!key.contains("time") || !key["time"].is_number()) bad(where, "\"time\" must be a number of seconds");
    const double t = key["time"].get<double>();
    // The 1e-9 s of slack admits a time that rounding put just past the end, and the min below
    // pulls it back. With length 0.5, a key at 0.5000000005 is stored as 0.5, while one at 0.51 is
    // refused.
    if (t < 0 || t > length + 1e-9) bad(where, "\"time\" " + std::to_string(t) + " lies outside the clip (0 to length)");
    return std::min(t, length);
}

template <class T, class Read>
std::vector<AnimationClip::Key<T>> readKeys(const Json& arr, const std::string& where, double length,
                                            const char* valueKey, Read read) {
    // A track that gets through here has at least one key, which the cursor versions of sample
    // rely on.
    if (!arr.is_array() || arr.empty()) bad(where, "expected a non-empty array of keys");
    std::vector<AnimationClip::Key<T>> keys;
    for (std::size_t i = 0; i < arr.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        onlyKeys(arr[i], at, {"time", valueKey});
        if (!arr[i].contains(valueKey)) bad(at, std::string("missing \"") + valueKey + "\"");
        AnimationClip::Key<T> k;
        k.time = readTime(arr[i], at, length);
        // The field reader's error doesn't know its place in the file, so it is rethrown with the
        // key's index and name in front, as in "sprites[0].keys[2].image".
        try {
            k.value = read(arr[i][valueKey]);
        } catch (const FieldTypeError& e) {
            bad(at + "." + valueKey, e.what());
        }
        keys.push_back(std::move(k));
    }
    // Stable, because two keys at one time make a jump and their file order decides its direction.
    // With values 0 at 0 s, 10 at 0.5 s and 20 at 0.5 s, the track climbs towards 10 and shows 20
    // once 0.5 s is reached.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return keys;
}

// A missing path, "" and "." all mean the animated object itself. They become one spelling here
// because targets are told apart by their path text.
std::string trackPath(const Json& track, const std::string& where) {
    if (!track.contains("path")) return "";
    if (!track["path"].is_string()) bad(where + ".path", "expected a child path (a string)");
    std::string p = track["path"].get<std::string>();
    return p == "." ? "" : p;
}

// Index of the last key reached at t (0 when t precedes every key), by a search of the track.
template <class T>
std::size_t keyAt(const std::vector<AnimationClip::Key<T>>& keys, double t) {
    // With keys at 0, 0.3 and 0.6 and t = 0.2999995, `reached` is 0.3000005. upper_bound then
    // stops at the key at 0.6, and one step back gives index 1.
    const double reached = t + AnimationClip::kReached;
    auto it = std::upper_bound(keys.begin(), keys.end(), reached, [](double v, const auto& k) { return v < k.time; });
    return it == keys.begin() ? 0 : static_cast<std::size_t>(it - keys.begin()) - 1;
}

}  // namespace

AnimationClip AnimationClip::fromJson(const Json& d, const std::string& where,
                                      const std::function<int(const std::string&)>& targetIndex) {
    onlyKeys(d, where, {"length", "sprites", "transforms", "events"});
    AnimationClip clip;
    // Zero is refused along with negative lengths.
    if (!d.contains("length") || !d["length"].is_number() || d["length"].get<double>() <= 0 ||
        d["length"].get<double>() > kMaxLength)
        bad(where + ".length", "a clip needs a length in seconds above 0, up to " + std::to_string(static_cast<int>(kMaxLength)));
    clip.length = d["length"].get<double>();

    if (d.contains("sprites")) {
        const Json& arr = d["sprites"];
        if (!arr.is_array()) bad(where + ".sprites", "expected an array of tracks");
        for (std::size_t i = 0; i < arr.size(); ++i) {
            const std::string at = where + ".sprites[" + std::to_string(i) + "]";
            onlyKeys(arr[i], at, {"path", "keys"});
            SpriteTrack t;
            t.target = targetIndex(trackPath(arr[i], at));
            // Missing "keys" turn into a null Json, which readKeys refuses with the same message
            // as any other non-array.
            t.keys = readKeys<std::string>(arr[i].value("keys", Json()), at + ".keys", clip.length, "image",
                                           [](const Json& v) { return FieldCodec<std::string>::read(v); });
            clip.sprites.push_back(std::move(t));
        }
    }

    if (d.contains("transforms")) {
        const Json& arr = d["transforms"];
        if (!arr.is_array()) bad(where + ".transforms", "expected an array of tracks");
        for (std::size_t i = 0; i < arr.size(); ++i) {
            const std::string at = where + ".transforms[" + std::to_string(i) + "]";
            onlyKeys(arr[i], at, {"path", "position", "scale", "rotation"});
            TransformTrack t;
            t.target = targetIndex(trackPath(arr[i], at));
            auto vec2 = [](const Json& v) { return FieldCodec<Vec2>::read(v); };
            if (arr[i].contains("position"))
                t.position = readKeys<Vec2>(arr[i]["position"], at + ".position", clip.length, "value", vec2);
            if (arr[i].contains("scale"))
                t.scale = readKeys<Vec2>(arr[i]["scale"], at + ".scale", clip.length, "value", vec2);
            if (arr[i].contains("rotation"))
                t.rotation = readKeys<float>(arr[i]["rotation"], at + ".rotation", clip.length, "value",
                                             [](const Json& v) { return FieldCodec<float>::read(v); });
            // An empty key array has already been refused by readKeys, so three empty vectors here
            // mean that none of the three names was given.
            if (t.position.empty() && t.scale.empty() && t.rotation.empty())
                bad(at, "a transform track needs \"position\", \"scale\" or \"rotation\" keys");
            clip.transforms.push_back(std::move(t));
        }
    }

    if (d.contains("events")) {
        const Json& arr = d["events"];
        if (!arr.is_array()) bad(where + ".events", "expected an array of events");
        for (std::size_t i = 0; i < arr.size(); ++i) {
            const std::string at = where + ".events[" + std::to_string(i) + "]";
            const Json& e = arr[i];
            onlyKeys(e, at, {"time", "method", "int", "float", "string"});
            Event ev;
            ev.time = readTime(e, at, clip.length);
            if (!e.contains("method") || !e["method"].is_string() || e["method"].get<std::string>().empty())
                bad(at + ".method", "an event needs the name of the method to call");
            ev.method = e["method"].get<std::string>();
            // Counts the arguments that were read. The three share the one `arg`, so a second
            // would overwrite the first; the count turns that into an error. With none given,
            // `arg` keeps its default value.
            int args = 0;
            try {
                if (e.contains("int")) ev.arg = FieldCodec<int>::read(e["int"]), ++args;
                if (e.contains("float")) ev.arg = FieldCodec<float>::read(e["float"]), ++args;
                if (e.contains("string")) ev.arg = FieldCodec<std::string>::read(e["string"]), ++args;
            } catch (const FieldTypeError& err) {
                bad(at, err.what());
            }
            if (args > 1) bad(at, "an event takes at most one argument (\"int\", \"float\" or \"string\")");
            clip.events.push_back(std::move(ev));
        }
        std::stable_sort(clip.events.begin(), clip.events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    }
    return clip;
}

const std::string& AnimationClip::sample(const std::vector<Key<std::string>>& keys, double t) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return keys.empty() ? none : keys[keyAt(keys, t)].value;
}

Vec2 AnimationClip::sample(const std::vector<Key<Vec2>>& keys, double t) {
    // An empty track gives a default Vec2, not the rest pose, so the caller has to tell a missing
    // position or scale track apart. Otherwise, with keys (0, 0) at 0 s and (10, 4) at 0.5 s, t =
    // 0.25 gives (5, 2).
    return keys.empty() ? Vec2{} : valueAt(keys, keyAt(keys, t), t);
}

float AnimationClip::sample(const std::vector<Key<float>>& keys, double t) {
    // Angles are blended as plain numbers, without taking the shorter way round: halfway from 350
    // to 10 degrees is 180, not 0.
    return keys.empty() ? 0.0f : valueAt(keys, keyAt(keys, t), t);
}

}  // namespace eng
