#include "engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/AnimationControllerCache.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneBuilder.h"
#include "engine/Sprite.h"
#include "engine/World.h"

namespace eng {

namespace {
// Clip times closer than this count as equal, so that 15 steps of 0.02 s reach an event at 0.3 s.
constexpr double kEps = 1e-6;
// Whole cycles one step may run through; beyond that a loop skips ahead without firing.
constexpr int kMaxWraps = 1000;
}  // namespace

void Animator::load(const Json& d, LoadContext& ctx) {
    LoadContext::checkKeys(d, {"controller", "speed", "state"});
    // Each key looked up once: every clone of an animated object loads its animator here.
    const auto controllerAt = d.find("controller");
    if (controllerAt == d.end() || !controllerAt->is_string())
        throw FieldError("controller", "expected the controller's file under assets/anim (a string)");
    controllerName_ = controllerAt->get_ref<const std::string&>();
    if (!controllers_) throw FieldError("controller", "no animation system reads controllers in this world");
    try {
        controller_ = controllers_->get(controllerName_);
    } catch (const std::runtime_error& e) {
        throw FieldError("controller", e.what());
    }
    if (const auto speedAt = d.find("speed"); speedAt != d.end()) {
        try {
            speed = FieldCodec<float>::read(*speedAt);
        } catch (const FieldTypeError& e) {
            throw FieldError("speed", e.what());
        }
    }
    startState_ = controller_->startState();
    if (const auto stateAt = d.find("state"); stateAt != d.end()) {
        if (!stateAt->is_string()) throw FieldError("state", "expected a state name");
        const std::string& state = stateAt->get_ref<const std::string&>();
        startState_ = controller_->findState(state);
        if (startState_ < 0) throw FieldError("state", "no state '" + state + "' in controller '" + controllerName_ + "'");
    }
    // The children the clips animate must exist: resolved, and checked, once the tree is built.
    const auto& targets = controller_->targets();
    bound_.assign(targets.size(), Bound{});
    channelsClip_ = -1;
    sprites_.clear();
    transformTargets_.clear();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (targets[i].sprite) sprites_.push_back({.target = i});
        if (targets[i].position || targets[i].scale || targets[i].rotation) transformTargets_.push_back(i);
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Json path = targets[i].path.empty() ? Json(".") : Json("./" + targets[i].path);
        ctx.reference("Animator.controller", path, [this, i](ObjectId id) { bound_[i].id = id; });
    }
}

void Animator::onActivated() {
    active_ = true;
    if (!controller_) return;
    capture();
    requests_.clear();
    requested_ = false;
    enter(startState_);
    for (SpriteTarget& st : sprites_) st.shown = nullptr;  // whatever the sprites show now, the frame is set
    bindTargets();
    poseChanged();
}

void Animator::onDeactivated() {
    active_ = false;
    unbindTargets();
}

Animator::~Animator() {
    // Deactivation lets the slot go before any removal; a world torn down whole may skip it, and
    // the slots outlive the objects, so only the slot is touched here.
    if (poseSlot_ != 0) world().poses().release(poseSlot_);
}

void Animator::bindTargets() {
    if (poseSlot_ != 0 || transformTargets_.empty()) return;
    PoseSlots& poses = world().poses();
    poseSlot_ = poses.acquire(*this);
    eagerPose_ = false;
    for (std::size_t i : transformTargets_) {
        const GameObject* o = target(i);
        if (o && o->poseSlot_ != 0 && o->poseSlot_ != poseSlot_) eagerPose_ = true;
    }
    if (eagerPose_) {
        poses.release(poseSlot_);
        poseSlot_ = 0;
        return;
    }
    for (std::size_t i : transformTargets_)
        if (GameObject* o = target(i)) {
            o->poseSlot_ = poseSlot_;
            o->transformWritten();
        }
}

void Animator::unbindTargets() {
    if (poseSlot_ == 0) return;
    PoseSlots& poses = world().poses();
    poses.settle(poseSlot_);  // the last pose stays, as the last step left it
    for (std::size_t i : transformTargets_)
        if (GameObject* o = target(i); o && o->poseSlot_ == poseSlot_) o->poseSlot_ = 0;
    poses.release(poseSlot_);
    poseSlot_ = 0;
}

void Animator::capture() {
    const auto& targets = controller_->targets();
    for (std::size_t i = 0; i < bound_.size(); ++i) {
        Bound& b = bound_[i];
        const GameObject* o = world().get(b.id);
        if (b.captured || !o) continue;
        b.captured = true;
        b.position = o->localPosition();
        b.scale = o->localScale();
        b.rotation = o->localRotation();
        if (!targets[i].sprite) continue;
        if (const Sprite* s = o->get<Sprite>()) b.image = s->image;
        else
            world().log().channel("animation").error("animator on '" + gameObject().path() + "': '" + o->path() + "' has no Sprite for the frames of '" +
                                controllerName_ + "'");
    }
}

void Animator::setTrigger(const std::string& name) {
    for (const Request& r : requests_)
        if (!r.play && r.name == name) return;
    requests_.push_back({false, name});
    requested_ = true;
}

void Animator::resetTrigger(const std::string& name) {
    std::erase_if(requests_, [&](const Request& r) { return !r.play && r.name == name; });
    requested_ = !requests_.empty();
}

void Animator::play(const std::string& state) {
    if (controller_ && controller_->findState(state) < 0) {
        world().log().channel("animation").error("animator on '" + gameObject().path() + "': no state '" + state + "' in '" + controllerName_ + "'");
        return;
    }
    requests_.push_back({true, state});
    requested_ = true;
}

const std::string& Animator::stateName() const {
    static const std::string none;
    return controller_ && state_ >= 0 ? controller_->states()[static_cast<std::size_t>(state_)].name : none;
}

double Animator::normalizedTime() const {
    if (!controller_ || state_ < 0) return 0;
    const auto& st = controller_->states()[static_cast<std::size_t>(state_)];
    return time_ / controller_->clips()[static_cast<std::size_t>(st.clip)].length;
}

bool Animator::live(const GameObject& holder) const { return active_ && state_ >= 0 && !holder.isRemoving(); }
bool Animator::live() const { return live(gameObject()); }

void Animator::enter(int state) {
    state_ = state;
    stateSpeed_ = state >= 0 ? controller_->states()[static_cast<std::size_t>(state)].speed : 1.0;
    time_ = 0;
    finished_ = false;
    entryPending_ = true;
    ++serial_;
}

void Animator::applyRequests() {
    // Taken out first (entering a state runs events, which may ask again); the buffer goes back
    // afterwards unless a new request took its place, so a step's requests allocate nothing.
    std::vector<Request> requests;
    requests.swap(requests_);
    requested_ = false;
    for (const Request& r : requests) {
        if (r.play) {
            enter(controller_->findState(r.name));
            continue;
        }
        const int to = controller_->transitionFor(state_, r.name);
        if (to < 0 || (to == state_ && !finished_)) continue;
        enter(to);
    }
    if (requests_.empty()) {
        requests.clear();
        requests_.swap(requests);
    }
}

inline void Animator::transformsChanged(PoseSlots& poses) {
    if (poseSlot_ != 0) poses.markStale(poseSlot_);
    else applyTransforms();
}

inline void Animator::advanceClip(double dt, PoseSlots& poses) {
    if (finished_ || dt <= 0) return;
    const double t = time_ + dt;
    // Most steps of a walk or an attack reach no event, frame or end: the tests below are those of
    // the full path (the events collected, keyFrom, the loop's wrap, the one-shot's end), so both
    // paths agree on every step. Only the step's cache line is read (the slots are given).
    if (t < clipLength_ - kEps && !(nextEvent_ <= t + kEps) && !(nextFrame_ <= t + AnimationClip::kReached)) {
        time_ = t;
        transformsChanged(poses);
        return;
    }
    reachMarks(t);
}

void Animator::advance(double gameSeconds, const GameObject& holder, PoseSlots& poses) {
    if (!live(holder)) return;
    // Most steps have no request and no state entered: they only move the clock.
    if (requested_ || entryPending_) {
        advanceChanging(gameSeconds);
        return;
    }
    advanceClip(gameSeconds * std::max(0.0f, speed) * stateSpeed_, poses);
}

void Animator::advanceChanging(double gameSeconds) {
    if (requested_) applyRequests();
    if (entryPending_) {
        poseChanged();
        fireEntryEvents();
    }
    if (!live()) return;  // an entry's event handlers may have switched the animator off
    advanceClip(gameSeconds * std::max(0.0f, speed) * stateSpeed_, world().poses());
}

void Animator::fireEntryEvents() {
    entryPending_ = false;
    const auto& st = controller_->states()[static_cast<std::size_t>(state_)];
    std::vector<const AnimationClip::Event*> due;
    for (const auto& e : controller_->clips()[static_cast<std::size_t>(st.clip)].events)
        if (e.time <= kEps) due.push_back(&e);
    fire(due, serial_);
}

void Animator::reachMarks(double t) {
    const auto& st = controller_->states()[static_cast<std::size_t>(state_)];
    const AnimationClip& clip = controller_->clips()[static_cast<std::size_t>(st.clip)];
    const double length = clip.length;
    std::vector<const AnimationClip::Event*> due;
    // Events in (from, to], or in [0, to] at the start of a cycle.
    auto collect = [&](double from, double to, bool cycleStart) {
        for (const auto& e : clip.events)
            if ((cycleStart || e.time > from + kEps) && e.time <= to + kEps) due.push_back(&e);
    };

    bool ended = false;
    if (st.loop) {
        double from = time_;
        bool cycleStart = false;
        for (int wraps = 0;; ++wraps) {
            collect(from, std::min(t, length), cycleStart);
            if (t < length - kEps) break;
            if (wraps == kMaxWraps) {
                t = std::fmod(t, length);
                break;
            }
            t = std::max(0.0, t - length);
            from = 0;
            cycleStart = true;
        }
        time_ = t;
    } else {
        collect(time_, std::min(t, length), false);
        ended = t >= length - kEps;
        time_ = ended ? length : t;
    }

    const unsigned serial = serial_;
    poseChanged();
    fire(due, serial);
    if (!ended || serial_ != serial || !live()) return;
    if (st.exit >= 0) {
        enter(st.exit);
        poseChanged();
        fireEntryEvents();
    } else {
        finished_ = true;
    }
}

void Animator::fire(const std::vector<const AnimationClip::Event*>& due, unsigned serial) {
    for (const AnimationClip::Event* e : due) {
        // A handler may deactivate or remove the object, or make it start over: the rest is void.
        if (serial_ != serial || !live()) return;
        world().send(objectId(), e->method, e->arg, true);
    }
}

void Animator::bindChannels(int clipIndex) {
    const AnimationClip& clip = controller_->clips()[static_cast<std::size_t>(clipIndex)];
    channels_.assign(bound_.size(), Channels{});
    // The last track of a target in the file wins for each channel it keys.
    for (const auto& tr : clip.transforms) {
        Channels& ch = channels_[static_cast<std::size_t>(tr.target)];
        if (!tr.position.empty()) ch.position = &tr.position;
        if (!tr.scale.empty()) ch.scale = &tr.scale;
        if (!tr.rotation.empty()) ch.rotation = &tr.rotation;
    }
    for (SpriteTarget& st : sprites_) {
        st.track = nullptr;
        st.key = 0;
        for (const auto& tr : clip.sprites)
            if (static_cast<std::size_t>(tr.target) == st.target) st.track = &tr.keys;
    }
    channelsClip_ = clipIndex;
}

void Animator::poseChanged() {
    const int clip = controller_->states()[static_cast<std::size_t>(state_)].clip;
    if (clip != channelsClip_) bindChannels(clip);
    applySprites();
    findNextMarks();
    transformsChanged(world().poses());
}

GameObject* Animator::target(std::size_t i) const { return bound_[i].captured ? world().get(bound_[i].id) : nullptr; }

void Animator::findNextMarks() {
    constexpr double never = std::numeric_limits<double>::infinity();
    const AnimationClip& clip = controller_->clips()[static_cast<std::size_t>(channelsClip_)];
    clipLength_ = clip.length;
    nextEvent_ = never;
    for (const auto& e : clip.events)  // in time order
        if (e.time > time_ + kEps) {
            nextEvent_ = e.time;
            break;
        }
    // applySprites left each cursor on the key reached at time_: the frame changes at the next.
    nextFrame_ = never;
    for (const SpriteTarget& st : sprites_)
        if (st.track && st.key + 1 < st.track->size()) nextFrame_ = std::min(nextFrame_, (*st.track)[st.key + 1].time);
}

void Animator::applySprites() {
    const double t = time_;
    for (SpriteTarget& st : sprites_) {
        const std::string& image = st.track ? AnimationClip::sample(*st.track, st.key, t) : bound_[st.target].image;
        if (&image == st.shown) continue;
        GameObject* o = target(st.target);
        if (!o) continue;
        st.shown = &image;
        if (!st.sprite || st.spriteSerial != o->componentsSerial()) {
            st.sprite = o->get<Sprite>();
            st.spriteSerial = o->componentsSerial();
        }
        if (st.sprite && st.sprite->image != image) st.sprite->image = image;
    }
}

void Animator::applyTransforms() {
    // The channels stand bound to the clip of the state: poseChanged bound them when it marked the
    // pose, and the state has not changed since (a change marks the pose again).
    const auto& targets = controller_->targets();
    const double t = time_;
    for (std::size_t i : transformTargets_) {
        const Bound& b = bound_[i];
        GameObject* o = target(i);
        if (!o) continue;
        // A target posed by another animator (this one then poses in the step) takes that pose
        // first, so that this write stands over it. Then the fields directly: the setters would
        // ask the slot again for every channel.
        if (o->poseSlot_ != poseSlot_) o->settlePose();
        const auto& tg = targets[i];
        Channels& ch = channels_[i];
        if (tg.position) {
            const Vec2 offset = ch.position ? AnimationClip::sample(*ch.position, ch.positionKey, t) : Vec2{};
            o->localPos_ = {b.position.x + offset.x, b.position.y + offset.y, b.position.z};
        }
        if (tg.scale) {
            const Vec2 scale = ch.scale ? AnimationClip::sample(*ch.scale, ch.scaleKey, t) : Vec2{1, 1};
            o->localScale_ = {b.scale.x * scale.x, b.scale.y * scale.y};
        }
        if (tg.rotation) {
            const float rotation = ch.rotation ? AnimationClip::sample(*ch.rotation, ch.rotationKey, t) : 0.0f;
            o->localRot_ = b.rotation + rotation;
        }
        o->transformWritten();
    }
}

Json Animator::inspect() const {
    Json triggers = Json::array();
    for (const Request& r : requests_)
        if (!r.play) triggers.push_back(r.name);
    return {{"controller", controllerName_}, {"state", stateName()}, {"normalizedTime", normalizedTime()},
            {"speed", speed}, {"triggers", triggers}};
}

}  // namespace eng
