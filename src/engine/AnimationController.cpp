/*
 * Builds a controller from its JSON description and answers lookups of states and transitions.
 * fromJson works in stages: shared clips, then states with their clips, then exits, the start
 * state and transitions, whose state names become indices through findState. Reading a clip also
 * fills the target list, through the targetIndex callback. A last pass over the clips marks what
 * they animate on each target. Any failed check throws, so a caller gets a complete controller or
 * none.
 */
#include "engine/AnimationController.h"

#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace eng {

namespace {

// The fastest a state may play its clip, as a factor of the animator's speed (the game's use 1 to 2).
constexpr double kMaxSpeed = 1000;

[[noreturn]] void bad(const std::string& where, const std::string& why) { throw std::runtime_error(where + ": " + why); }

// Keys that start with an underscore are notes for the reader of the file. Each loop over keys
// here skips them, so "_old" under "states" makes no state.
bool isComment(const std::string& key) { return !key.empty() && key[0] == '_'; }

std::string text(const Json& j, const std::string& where) {
    if (!j.is_string()) bad(where, "expected a string");
    return j.get<std::string>();
}

}  // namespace

std::shared_ptr<const AnimationController> AnimationController::fromJson(const Json& d, const std::string& file) {
    auto c = std::make_shared<AnimationController>();
    c->file_ = file;
    if (!d.is_object()) bad("top level", "expected an object with \"start\", \"states\" and \"transitions\"");
    for (auto it = d.begin(); it != d.end(); ++it)
        if (!isComment(it.key()) && it.key() != "start" && it.key() != "states" && it.key() != "transitions" && it.key() != "clips")
            bad("top level", "unknown key \"" + it.key() + "\"");

    // Finds the target with this path or adds it, so tracks of different clips that name the same
    // child share one index. Paths "", "body", "" give 0, 1, 0. Targets are only ever appended,
    // which keeps the indices already stored in tracks valid.
    auto targetIndex = [&c](const std::string& path) {
        for (std::size_t i = 0; i < c->targets_.size(); ++i)
            if (c->targets_[i].path == path) return static_cast<int>(i);
        c->targets_.push_back(Target{path});
        return static_cast<int>(c->targets_.size() - 1);
    };

    // Shared clips, by name; states may also describe their clip in place.
    std::map<std::string, int> named;
    // Read before the states, which look up their clips in `named`. It holds indices and not
    // pointers, because clips_ can move its elements as it grows.
    if (d.contains("clips")) {
        if (!d["clips"].is_object()) bad("clips", "expected an object of clips by name");
        for (auto it = d["clips"].begin(); it != d["clips"].end(); ++it) {
            if (isComment(it.key())) continue;
            c->clips_.push_back(AnimationClip::fromJson(it.value(), "clips." + it.key(), targetIndex));
            named[it.key()] = static_cast<int>(c->clips_.size() - 1);
        }
    }

    if (!d.contains("states") || !d["states"].is_object() || d["states"].empty())
        bad("states", "expected an object of states by name");
    const Json& states = d["states"];
    // The whole list is built before any state is filled in. It doesn't grow after this, so the
    // reference `s` in the loop below stays valid. If "states" holds nothing but comment keys, the
    // list is empty and the lookup of the start state fails.
    for (auto it = states.begin(); it != states.end(); ++it)
        if (!isComment(it.key())) c->states_.push_back(State{it.key()});
    // Exit names, parallel to states_, kept until the loop below turns them into indices. An empty
    // string means no exit, and that state keeps -1.
    std::vector<std::string> exits(c->states_.size());
    for (std::size_t i = 0; i < c->states_.size(); ++i) {
        State& s = c->states_[i];
        const std::string at = "states." + s.name;
        const Json& sj = states[s.name];
        if (!sj.is_object()) bad(at, "expected an object");
        for (auto it = sj.begin(); it != sj.end(); ++it)
            if (!isComment(it.key()) && it.key() != "clip" && it.key() != "loop" && it.key() != "exit" && it.key() != "speed")
                bad(at, "unknown key \"" + it.key() + "\"");
        // "clip": a clip in place, the name of a shared clip, or (left out) the shared clip named as the state.
        const Json clipRef = sj.contains("clip") ? sj["clip"] : Json(s.name);
        // A clip described in place joins the same clips_ list but gets no entry in `named`, so
        // other states can't refer to it.
        if (clipRef.is_object()) {
            c->clips_.push_back(AnimationClip::fromJson(clipRef, at + ".clip", targetIndex));
            s.clip = static_cast<int>(c->clips_.size() - 1);
        } else if (clipRef.is_string()) {
            auto found = named.find(clipRef.get<std::string>());
            if (found == named.end()) bad(at + ".clip", "no clip named '" + clipRef.get<std::string>() + "' in \"clips\"");
            s.clip = found->second;
        } else {
            bad(at + ".clip", "expected a clip or the name of one");
        }
        if (sj.contains("loop")) {
            if (!sj["loop"].is_boolean()) bad(at + ".loop", "expected true or false");
            s.loop = sj["loop"].get<bool>();
        }
        if (sj.contains("speed")) {
            if (!sj["speed"].is_number() || sj["speed"].get<double>() < 0 || sj["speed"].get<double>() > kMaxSpeed)
                bad(at + ".speed", "expected a number from 0 to " + std::to_string(static_cast<int>(kMaxSpeed)));
            s.speed = sj["speed"].get<double>();
        }
        if (sj.contains("exit")) {
            // "loop" has to be read before this check. As it defaults to true, an "exit" without
            // an explicit "loop": false is refused as well.
            if (s.loop) bad(at + ".exit", "only a state with \"loop\": false can exit at the end of its clip");
            exits[i] = text(sj["exit"], at + ".exit");
        }
    }
    for (std::size_t i = 0; i < c->states_.size(); ++i) {
        if (exits[i].empty()) continue;
        c->states_[i].exit = c->findState(exits[i]);
        // findState's -1 must not be stored silently: in `exit` it means holding the last frame,
        // so a misspelled name would pass for a state without an exit.
        if (c->states_[i].exit < 0) bad("states." + c->states_[i].name + ".exit", "no state named '" + exits[i] + "'");
    }

    if (!d.contains("start")) bad("start", "name the state to start in");
    const std::string start = text(d["start"], "start");
    c->start_ = c->findState(start);
    if (c->start_ < 0) bad("start", "no state named '" + start + "'");

    if (d.contains("transitions")) {
        const Json& arr = d["transitions"];
        if (!arr.is_array()) bad("transitions", "expected an array");
        for (std::size_t i = 0; i < arr.size(); ++i) {
            const std::string at = "transitions[" + std::to_string(i) + "]";
            const Json& t = arr[i];
            if (!t.is_object()) bad(at, "expected an object");
            for (auto it = t.begin(); it != t.end(); ++it)
                if (!isComment(it.key()) && it.key() != "trigger" && it.key() != "from" && it.key() != "to")
                    bad(at, "unknown key \"" + it.key() + "\"");
            Transition tr;
            if (!t.contains("trigger")) bad(at, "missing \"trigger\"");
            tr.trigger = text(t["trigger"], at + ".trigger");
            if (!t.contains("to")) bad(at, "missing \"to\"");
            const std::string to = text(t["to"], at + ".to");
            tr.to = c->findState(to);
            if (tr.to < 0) bad(at + ".to", "no state named '" + to + "'");
            // Without "from" the transition keeps -1 and applies to any state. A name that isn't
            // found is an error, since its -1 would otherwise widen the transition to all states.
            if (t.contains("from")) {
                const std::string from = text(t["from"], at + ".from");
                tr.from = c->findState(from);
                if (tr.from < 0) bad(at + ".from", "no state named '" + from + "'");
            }
            c->transitions_.push_back(std::move(tr));
        }
    }

    // Runs once all clips are known, because the flags are the union over them. If one clip moves
    // "body" and another rotates it, that target ends with both position and rotation set. Sprite
    // needs no test for emptiness, as a sprite track without keys is refused when it is read.
    for (const AnimationClip& clip : c->clips_) {
        for (const auto& t : clip.sprites) c->targets_[static_cast<std::size_t>(t.target)].sprite = true;
        for (const auto& t : clip.transforms) {
            Target& tg = c->targets_[static_cast<std::size_t>(t.target)];
            tg.position = tg.position || !t.position.empty();
            tg.scale = tg.scale || !t.scale.empty();
            tg.rotation = tg.rotation || !t.rotation.empty();
        }
    }
    return c;
}

// Compares the exact text, case included. Names come from the keys of a JSON object.
int AnimationController::findState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Two passes let a specific transition win even when it stands later in the file. Given "hit" from
// any state to 2, followed by "hit" from 1 to 3, state 1 goes to 3 and state 0 goes to 2. A
// negative `from` matches just the transitions from any state.
int AnimationController::transitionFor(int from, std::string_view trigger) const {
    for (const Transition& t : transitions_)
        if (t.from == from && from >= 0 && t.trigger == trigger) return t.to;
    for (const Transition& t : transitions_)
        if (t.from < 0 && t.trigger == trigger) return t.to;
    return -1;
}

}  // namespace eng
