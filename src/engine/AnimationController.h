#pragma once
// An animation controller: named states, each playing a clip once or in a loop, and the transitions
// that triggers cause between them. Read from a data file under assets/anim/ (docs/animation.md) and
// shared, unchanged, by every animator that names the file.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/ClassInfo.h"

namespace eng {

class AnimationController {
public:
    struct State {
        std::string name;
        int clip = 0;
        bool loop = true;
        int exit = -1;       // a non-looping state goes here at the end of its clip; -1 holds the last frame
        double speed = 1.0;  // multiplies the animator's speed in this state
    };
    struct Transition {
        std::string trigger;
        int from = -1;  // -1: from any state
        int to = 0;
    };
    // What the clips of this controller animate on one target, over all clips.
    struct Target {
        std::string path;  // child path from the animated object; "" is the object itself
        bool sprite = false, position = false, scale = false, rotation = false;
    };

    // Reads a controller description; `file` names it in error messages. Throws std::runtime_error.
    static std::shared_ptr<const AnimationController> fromJson(const Json& desc, const std::string& file);

    const std::string& file() const { return file_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<AnimationClip>& clips() const { return clips_; }
    const std::vector<Target>& targets() const { return targets_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    int startState() const { return start_; }
    // Index of the state of that name, or -1.
    int findState(std::string_view name) const;
    // The state `trigger` leads to from state `from`: the first matching transition in file order,
    // those naming `from` before those from any state. -1 when none matches.
    int transitionFor(int from, std::string_view trigger) const;

private:
    std::string file_;
    std::vector<State> states_;
    std::vector<AnimationClip> clips_;
    std::vector<Target> targets_;
    std::vector<Transition> transitions_;
    int start_ = 0;
};

}  // namespace eng
