#pragma once
// Plays an animation controller on its object: the current state's clip sets sprite frames and
// child transforms and calls event methods on the object's behaviours. It moves only when the
// animation system advances it, once per physics step, so it follows game time and the time scale.
//
// Contract (docs/animation.md has the data format)
// - setTrigger and play take effect at the start of the animator's next step, in the order they
//   were called; that step then also plays the new state. A trigger that leads nowhere from the
//   state it meets then is dropped (it is not kept for later); resetTrigger withdraws one not yet
//   taken. A trigger never restarts the state that is playing, except a finished one-shot state;
//   play() always starts the state from its beginning.
// - An event at clip time t fires in the step whose advance reaches t (within 1e-6 s); one at time
//   0 fires when the state is entered and, in a loop, again each time the clip wraps around.
// - Channels the controller animates but the current clip leaves alone stand at the rest pose (the
//   values from the scene file). Objects marked for removal no longer animate.
// - Sprite frames are set in the step that reaches a new one (a key, a state entered, the
//   activation); a frame that game code sets meanwhile stands until then. The targets' positions,
//   scales and rotations are applied when next read or written (PoseSlots.h), with the values the
//   step gives them. A target that another animator already poses gets this one's transforms in the
//   step instead.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationController.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObjectId.h"

namespace eng {

class AnimationControllerCache;
class GameObject;
class PoseSlots;
class Sprite;

class Animator : public Component {
public:
    static constexpr OwnKind<Animator> kKind{ComponentKind::animator};
    // Scene files name the controller; `controllers` reads it (the animation system's cache).
    explicit Animator(AnimationControllerCache* controllers = nullptr) : controllers_(controllers) { addKind(kKind.kind); }

private:
    struct Request {
        bool play = false;  // false: a trigger
        std::string name;
    };
    // After the component's own fields, in its first cache line: what a change of state reads,
    // and no step that only moves the clock.
    AnimationControllerCache* controllers_;
    int startState_ = 0;
    int channelsClip_ = -1;
    unsigned serial_ = 0;  // changes with every state entry; events of an abandoned clip stop firing

public:
    // Playback speed multiplier; game code may change it at any time. Below 0 counts as 0.
    // From here on the fields a step reads, in the animator's second cache line and nothing else
    // (aligned to it): a step that only moves the clock reads that one line of the animator, and
    // hundreds are advanced every step.
    alignas(64) float speed = 1.0f;

private:
    bool active_ = false;
    bool finished_ = false;
    bool entryPending_ = false;
    bool eagerPose_ = false;  // a target is posed by another animator: transforms in the step
    bool requested_ = false;  // requests_ holds something
    int state_ = -1;          // entered only with a controller
    std::uint32_t poseSlot_ = 0;  // held while active (PoseSlots); 0: none
    double time_ = 0;
    double stateSpeed_ = 1;  // the current state's own speed, taken when it is entered
    // What the clip meets next after time_ (seconds of clip time; infinity: nothing): its next
    // event, the next key of a sprite frame, and its length. A step that reaches none of them only
    // moves the clock and marks the transforms; it touches neither the targets nor the tracks.
    double nextEvent_ = 0, nextFrame_ = 0, clipLength_ = 0;
    std::vector<Request> requests_;
    std::shared_ptr<const AnimationController> controller_;

public:
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    void play(const std::string& state);

    // The state playing now ("" without a controller), its clip time in seconds within the current
    // cycle, and that time over the clip's length (0 to 1; 1 once a one-shot clip has ended).
    const std::string& stateName() const;
    double stateTime() const { return time_; }
    double normalizedTime() const;
    bool isFinished() const { return finished_; }
    const AnimationController* controller() const { return controller_.get(); }
    const std::string& controllerName() const { return controllerName_; }

    // One step of `gameSeconds` (the animation system passes one physics step). The animation
    // system's walk has read the object holding the animator and passes it with the world's pose
    // slots, so that the step reads nothing of the component's own fields.
    void advance(double gameSeconds, const GameObject& holder, PoseSlots& poses);

    std::string_view typeName() const override { return "Animator"; }
    void load(const Json& desc, LoadContext& ctx) override;
    void onActivated() override;
    void onDeactivated() override;
    Json inspect() const override;
    ~Animator() override;

private:
    friend class PoseSlots;
    // A target of the controller on this object, with the rest pose the clips play against.
    struct Bound {
        ObjectId id;
        bool captured = false;
        Vec3 position;
        Vec2 scale{1, 1};
        float rotation = 0;
        std::string image;
    };

    // A target with sprite frames, as the steps that reach a frame read it: all in one entry, so
    // that a frame unchanged costs no look at the target's other data.
    struct SpriteTarget {
        std::size_t target = 0;  // into bound_
        // The current clip's frames for it (null: its rest image) and the key it stood on at the
        // last sample.
        const std::vector<AnimationClip::Key<std::string>>* track = nullptr;
        std::size_t key = 0;
        // The frame this animator last gave the target's sprite: a key's image in the controller
        // or the rest image (addresses that stand as long as the animator). The same frame again
        // needs no look at the sprite.
        const std::string* shown = nullptr;
        // The target's sprite, as found when its object's components stood at spriteSerial
        // (GameObject::componentsSerial): a new frame needs no search of the components.
        Sprite* sprite = nullptr;
        std::uint32_t spriteSerial = 0;
    };

    // What the current clip plays on one bound target: its track for each channel (null: the rest
    // pose) and the key each stood on at the last sample. The tracks belong to the controller,
    // which this animator keeps alive; they are looked up once per clip, not once per step.
    struct Channels {
        const std::vector<AnimationClip::Key<Vec2>>* position = nullptr;
        const std::vector<AnimationClip::Key<Vec2>>* scale = nullptr;
        const std::vector<AnimationClip::Key<float>>* rotation = nullptr;
        std::size_t positionKey = 0, scaleKey = 0, rotationKey = 0;
    };

    void enter(int state);
    void bindChannels(int clip);
    void applyRequests();
    void fireEntryEvents();
    // The clock moved by dt seconds of clip time; the rare steps that reach an event, a frame or
    // the clip's end (at clip time t before any wrap) and those with requests or a state entered
    // go out of line, so that the step that only moves the clock stays short.
    void advanceClip(double dt, PoseSlots& poses);
    [[gnu::noinline]] void reachMarks(double t);
    [[gnu::noinline]] void advanceChanging(double gameSeconds);
    void fire(const std::vector<const AnimationClip::Event*>& due, unsigned serial);
    // The pose changed (a new state, a new clip time): the sprite frames now, the transforms when
    // read.
    void poseChanged();
    // The clip time moved: the transforms marked for their next read (applied now when eager).
    void transformsChanged(PoseSlots& poses);
    void findNextMarks();
    // Target i, once captured and while it exists; else null.
    GameObject* target(std::size_t i) const;
    void applySprites();
    void applyTransforms();
    void bindTargets();
    void unbindTargets();
    void capture();
    bool live(const GameObject& holder) const;
    bool live() const;

    std::string controllerName_;
    std::vector<Bound> bound_;
    std::vector<SpriteTarget> sprites_;  // the targets with sprite frames, for clip channelsClip_
    std::vector<std::size_t> transformTargets_;  // those with transform channels, by index into bound_
    std::vector<Channels> channels_;  // by target, for clip channelsClip_
};

}  // namespace eng
