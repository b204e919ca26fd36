#include "engine/World.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/BehaviourRegistry.h"
#include "engine/ComponentTypes.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/SceneBuilder.h"

namespace eng {

void objectRefJson(const World& world, ObjectId id, Json& out) {
    const GameObject* o = world.get(id);
    out = o ? Json(o->path()) : Json(nullptr);
}

Json objectRefJson(const World& world, ObjectId id) {
    Json out;
    objectRefJson(world, id, out);
    return out;
}

void objectRefListJson(const World& world, const std::vector<ObjectId>& ids, Json& out) {
    out = Json::array();
    for (ObjectId id : ids) objectRefJson(world, id, out.emplace_back());
}

World::World(const BehaviourRegistry& behaviours, const ComponentTypes& components, Log& log, Random& random,
             WorldConfig config)
    : behaviours_(behaviours),
      components_(components),
      log_(log),
      sceneLog_(log, "scene"),
      random_(random),
      config_(std::move(config)),
      physics_(std::make_unique<Physics>(*this)),
      routines_(sceneLog_),
      messenger_(objects_, sceneLog_, log_),
      scenes_(config_.sceneDirs, config_.backgroundLoadsWait) {}

World::~World() {
    // Leave quietly: every object goes, hooks included, while the physics world still exists.
    routines_.stopEverything();
    routines_.compact();
    const std::vector<ObjectId> roots = objects_.roots();
    for (ObjectId id : roots) destroyObject(id);
    routines_.compact();
}

// ------------------------------------------------------------------------------------------------
// The frame

void World::frame(double realSeconds, int stepLimit) {
    ++frames_;
    frameSeconds_ = realSeconds;

    // 1. Input. The window or the runner has filled `input_` for this frame; the input phase lets
    //    the cards and widgets take the presses that land on them first, so that what is left is
    //    a tap on the field.
    systems_.run(FramePhase::input, *this, realSeconds);

    // 2. Physics steps. Game time advances in whole steps of 0.02 s, as many as the scaled real
    //    time allows, so that the battle is the same at any frame rate and speed. A stall drops the
    //    backlog beyond the clamp rather than running ever more steps per frame.
    //    Starts of objects made since the last frame run first: a start that changes the time
    //    scale (a menu that pauses, say) decides this frame's game time.
    //    Each step, in order (physicsStep): pending starts, every fixedUpdate in scene order, the
    //    animation phase, the physics world's step (the game clock then counts it), its contacts
    //    as onCollisionEnter / onTriggerEnter, timed removals that came due, the routines due.
    runPendingStarts();
    accumulator_ += realSeconds * timeScale_;
    int ran = 0;
    while (accumulator_ + 1e-9 >= kStepSeconds && (stepLimit < 0 || ran < stepLimit)) {
        if (timeScale_ <= 0) {  // paused during this frame's steps: the pause holds at once
            accumulator_ = 0;
            break;
        }
        if (ran == config_.maxStepsPerFrame) {
            accumulator_ = 0;
            break;
        }
        accumulator_ -= kStepSeconds;
        physicsStep();
        ++ran;
    }

    // 3. Starts of objects made since the last step, then the frame's update.
    runPendingStarts();
    runUpdates();

    // 4. After update, each phase seeing what the one before left: the services' timers and
    //    answers (real time), the camera's shake (game time), the widgets and banners, the audio.
    systems_.run(FramePhase::services, *this, realSeconds);
    systems_.run(FramePhase::camera, *this, realSeconds);
    systems_.run(FramePhase::ui, *this, realSeconds);
    systems_.run(FramePhase::audio, *this, realSeconds);

    // 5. Everything is drawn; objects marked for removal this frame still show.
    systems_.run(FramePhase::render, *this, realSeconds);

    // 6. End of frame: removals marked during the frame leave, stopped routines are freed, and a
    //    requested scene change happens last (its sceneLoaded phase included), so nothing of the
    //    old scene runs after it. The frame's presses end here.
    flushRemovals();
    routines_.compact();
    switchSceneIfDue();
    input_.beginFrame();
}

void World::physicsStep() {
    runPendingStarts();
    runFixedUpdates();
    systems_.run(FramePhase::animation, *this, frameSeconds_);  // animators advance in game time
    physics_->step(static_cast<float>(kStepSeconds));
    ++steps_;
    // Contacts are read only after the world step; handlers may change the world freely.
    dispatchContacts();
    runTimedRemovals();
    routines_.runDue(steps_);
}

void World::runPendingStarts() {
    // Starts may make objects whose starts also run now; the guard stops a runaway chain.
    for (int rounds = 0; !pendingStarts_.empty() && rounds < 64; ++rounds) {
        std::vector<PendingStart> batch;
        batch.swap(pendingStarts_);
        for (const PendingStart& p : batch) {
            GameObject* o = get(p.object);
            if (!o) continue;
            Behaviour* b = nullptr;
            for (const auto& c : o->components_)
                if (c.get() == p.behaviour) b = p.behaviour;
            if (!b) continue;
            b->startQueued_ = false;
            if (b->started_ || !b->enabled_ || !o->activeInHierarchy_ || b->isRemoving()) continue;
            b->started_ = true;
            b->start();
        }
    }
}

void World::runFixedUpdates() { runStartedHook(ComponentKind::fixedUpdate, &Behaviour::fixedUpdate); }
void World::runUpdates() { runStartedHook(ComponentKind::update, &Behaviour::update); }

// Calls `hook` on every enabled, started behaviour of the active objects, in scene order, visiting
// only the behaviours whose class overrides it (`kind`; the others would run an empty hook). The
// order is taken first, so objects made by a hook join at the next call; a hook that deactivates or
// removes an object (or removes a behaviour) stops the calls on it at once.
void World::runStartedHook(ComponentKind kind, void (Behaviour::*hook)()) {
    const KindWalk walk(*this, kind, walkScratch_);
    for (GameObject* o : walkScratch_) {
        if (!o->activeInHierarchy_ || o->removing_) continue;
        if (auto* only = static_cast<Behaviour*>(o->onlyOfKind(kind))) {
            if (only->enabled_ && only->started_ && !only->removing_) (only->*hook)();
            continue;
        }
        for (std::size_t i = 0; o->activeInHierarchy_ && !o->removing_ && i < o->components_.size(); ++i) {
            if (!(o->componentKinds_[i] & kindBit(kind))) continue;
            auto* b = static_cast<Behaviour*>(o->components_[i].get());
            if (b->enabled_ && b->started_ && !b->removing_) (b->*hook)();
        }
    }
}

void World::dispatchContacts() {
    for (const ContactEvent& e : physics_->takeContacts()) {
        auto deliver = [&](const ColliderHit& self, const ColliderHit& other) {
            GameObject* o = get(self.object);
            // Objects marked for removal take no part any more, on either side of the contact.
            const GameObject* with = get(other.object);
            if (!o || !o->activeInHierarchy_ || o->removing_ || !with || with->removing_) return;
            const Contact c{other.object, other.collider, self.collider};
            for (std::size_t i = 0; i < o->components_.size() && o->activeInHierarchy_ && !o->removing_; ++i)
                if (auto* b = (o->componentKinds_[i] & kindBit(ComponentKind::behaviour)) ? static_cast<Behaviour*>(o->components_[i].get()) : nullptr;
                    b && !b->removing_) {
                    if (e.trigger) b->onTriggerEnter(c);
                    else b->onCollisionEnter(c);
                }
        };
        deliver(e.a, e.b);
        deliver(e.b, e.a);
    }
}

void World::runTimedRemovals() {
    for (ObjectId id : objects_.takeTimedRemovalsDue(steps_))
        if (GameObject* o = get(id)) markRemoved(*o);
}

// ------------------------------------------------------------------------------------------------
// Objects and their lifecycle

GameObject& World::newDetachedObject() { return objects_.create(*this); }

void World::destroyDetached(ObjectId id) { objects_.release(id); }

void World::adoptRoot(ObjectId id) {
    GameObject* o = get(id);
    if (!o) return;
    objects_.addRoot(id);
    objects_.joinedTrees(*o);
    refreshActive(*o, true);
}

GameObject& World::createObject(std::string name, ObjectId parent) {
    GameObject& o = newDetachedObject();
    o.setName(std::move(name));
    if (GameObject* p = get(parent)) {
        o.parent_ = parent;
        p->children_.push_back(o.id());
        objects_.joinedTrees(o);
        refreshActive(o, p->activeInHierarchy_);
    } else {
        adoptRoot(o.id());
    }
    return o;
}

void World::forEach(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    objects_.forEach(fn, includeInactive);
}

GameObject* World::find(std::string_view name) const { return objects_.find(name); }

std::vector<ObjectId> World::findWithTag(std::string_view tag) const { return objects_.findWithTag(tag); }

GameObject* World::findWithTagFirst(std::string_view tag) const {
    const auto all = findWithTag(tag);
    return all.empty() ? nullptr : get(all.front());
}

GameObject* World::findByPath(std::string_view path) const { return findInTrees(*this, objects_.roots(), path); }

ObjectId World::clone(ObjectId templ, std::optional<Vec3> position) {
    GameObject* t = get(templ);
    if (!t) {
        sceneLog_.error("clone of an object that is gone");
        return {};
    }
    ObjectId id;
    try {
        id = SceneBuilder(*this).buildClone(*t);
    } catch (const SceneError& e) {
        sceneLog_.error(std::string("clone of '") + t->name() + "' failed: " + e.what());
        return {};
    }
    if (!id) {
        sceneLog_.error("clone of '" + t->name() + "': it was not built from a scene description");
        return {};
    }
    GameObject* c = get(id);
    c->setName(t->name() + "(Clone)");
    c->setPosition(position ? *position : t->position());
    adoptRoot(id);
    return id;
}

void World::remove(ObjectId id) {
    if (GameObject* o = get(id)) markRemoved(*o);
}

void World::remove(ObjectId id, double gameSeconds) {
    if (!get(id)) return;
    objects_.removeAtStep(id, steps_ + std::max<long long>(0, stepsFor(gameSeconds)));
}

void World::markRemoved(GameObject& o) {
    if (o.removing_) return;
    std::function<void(GameObject&)> mark = [&](GameObject& g) {
        g.removing_ = true;
        for (const auto& c : g.components_)
            if (auto* b = GameObject::as<Behaviour>(c.get())) routines_.stopAll(b);
        for (ObjectId id : g.children_)
            if (GameObject* k = get(id)) mark(*k);
    };
    mark(o);
    objects_.queueRemoval(o.id());
}

void World::flushRemovals() {
    // onDestroy handlers may mark more: they leave in the next round, within this flush.
    for (int rounds = 0; objects_.removalsQueued() && rounds < 64; ++rounds) {
        for (ObjectId id : objects_.takeRemovals()) destroyObject(id);
        for (ObjectId id : objects_.takeComponentRemovals()) {
            GameObject* o = get(id);
            if (!o) continue;
            // An object may hold many components (a player per sound, the oldest leaving first):
            // those whose leaving runs no hook leave together, in one pass over the rest, just
            // before the next onDestroy runs (so that it sees them gone) or at the end; they are
            // destroyed in the order they were asked to leave.
            std::vector<std::size_t> quiet;  // their places among the components
            // Where the search for the next one starts: the queue mostly names neighbours in order
            // (a trim takes the oldest players), so each is found at or just after the last one.
            std::size_t cursor = 0;
            auto dropQuiet = [&] {
                cursor = 0;  // the places change
                if (quiet.empty()) return;
                std::vector<std::unique_ptr<Component>> gone;
                ComponentKinds kinds = 0;
                for (std::size_t i : quiet) {
                    kinds |= o->components_[i]->kinds();
                    gone.push_back(std::move(o->components_[i]));
                }
                quiet.clear();
                o->dropEmptyComponentPlaces(kinds);
                for (auto& g : gone) g.reset();
                objects_.componentRemoved(*o, kinds);
            };
            for (Component* c : std::exchange(o->componentsToRemove_, {})) {
                // Only a component the object still holds is touched: the queue keeps addresses. It
                // is held once at most, so a search from the cursor round to it finds the same place.
                auto holds = [c](const auto& p) { return p.get() == c; };
                const auto begin = o->components_.begin(), end = o->components_.end();
                const auto from = begin + static_cast<std::ptrdiff_t>(std::min(cursor, o->components_.size()));
                auto at = std::find_if(from, end, holds);
                if (at == end) {
                    at = std::find_if(begin, from, holds);
                    if (at == from) continue;
                }
                auto* b = GameObject::as<Behaviour>(c);
                if (!b || !b->awoken_) {
                    quiet.push_back(static_cast<std::size_t>(at - o->components_.begin()));
                    cursor = quiet.back() + 1;
                    continue;
                }
                dropQuiet();
                b->onDestroy();
                const ComponentKinds kinds = c->kinds();
                // Found again: the handler may have changed the components.
                const auto again = std::find_if(o->components_.begin(), o->components_.end(), holds);
                if (again != o->components_.end()) o->dropComponentAt(static_cast<std::size_t>(again - o->components_.begin()));
                objects_.componentRemoved(*o, kinds);
            }
            dropQuiet();
        }
    }
}

void World::destroyObject(ObjectId id) {
    GameObject* o = get(id);
    if (!o) return;
    deactivateComponents(*o, o->activeInHierarchy_);
    for (const auto& c : o->components_)
        if (auto* b = GameObject::as<Behaviour>(c.get()); b && b->awoken_) b->onDestroy();
    for (ObjectId c : std::vector<ObjectId>(o->children_)) destroyObject(c);
    o = get(id);  // onDestroy handlers only mark, but stay safe
    if (!o) return;
    objects_.leavingTrees(*o);
    if (GameObject* p = get(o->parent_)) std::erase(p->children_, id);
    else objects_.dropRoot(id);
    for (const auto& c : o->components_)
        if (auto* b = GameObject::as<Behaviour>(c.get())) routines_.stopAll(b);
    destroyDetached(id);
}

void World::setActive(GameObject& obj, bool on) {
    if (obj.activeSelf_ == on) return;
    obj.activeSelf_ = on;
    const GameObject* p = get(obj.parent_);
    refreshActive(obj, p ? p->activeInHierarchy_ : true);
}

void World::refreshActive(GameObject& obj, bool parentActive) {
    const bool now = parentActive && obj.activeSelf_;
    if (now != obj.activeInHierarchy_) {
        if (now) {
            obj.activeInHierarchy_ = true;
            obj.everActivated_ = true;
            objects_.activeChanged(obj);
            for (std::size_t i = 0; i < obj.components_.size() && obj.activeInHierarchy_; ++i) {
                Component* c = obj.components_[i].get();
                c->onActivated();
                if (auto* b = GameObject::as<Behaviour>(c)) activateBehaviour(obj, *b);
            }
        } else {
            deactivateComponents(obj, true);
        }
    }
    // Children follow, unless a hook above changed this object's state again.
    if (obj.activeInHierarchy_ != now) return;
    for (ObjectId id : std::vector<ObjectId>(obj.children_))
        if (GameObject* c = get(id)) refreshActive(*c, now);
}

void World::activateBehaviour(GameObject& obj, Behaviour& b) {
    if (!b.awoken_) {
        b.awoken_ = true;
        b.awake();
        if (!obj.activeInHierarchy_) return;
    }
    if (b.enabled_) {
        b.onEnable();
        queueStart(obj, b);
    }
}

void World::deactivateComponents(GameObject& obj, bool wasActive) {
    obj.activeInHierarchy_ = false;
    if (!wasActive) return;
    objects_.activeChanged(obj);
    for (const auto& c : obj.components_) {
        if (auto* b = GameObject::as<Behaviour>(c.get())) {
            routines_.stopAll(b);
            if (b->awoken_ && b->enabled_) b->onDisable();
        }
        c->onDeactivated();
    }
}

void World::queueStart(GameObject& obj, Behaviour& b) {
    if (b.started_ || b.startQueued_) return;
    b.startQueued_ = true;
    pendingStarts_.push_back({obj.id(), &b});
}

void World::attachComponent(GameObject& obj, std::unique_ptr<Component> c) {
    c->setObject(obj, *this);
    Component* raw = &obj.holdComponent(std::move(c));
    objects_.componentAdded(obj, raw->kinds());
    if (obj.activeInHierarchy_) {
        raw->onActivated();
        if (auto* b = GameObject::as<Behaviour>(raw)) activateBehaviour(obj, *b);
    }
}

void World::setParent(GameObject& obj, ObjectId parent) {
    if (obj.parent_ == parent) return;
    for (const GameObject* g = get(parent); g; g = get(g->parent_))
        if (g == &obj) return;  // never under its own child
    const Vec3 worldPos = obj.position();
    objects_.leavingTrees(obj);  // the subtree moves in scene order
    if (GameObject* old = get(obj.parent_)) std::erase(old->children_, obj.id());
    else objects_.dropRoot(obj.id());
    GameObject* p = get(parent);
    obj.parent_ = p ? parent : ObjectId{};
    obj.transformWritten();
    if (p) p->children_.push_back(obj.id());
    else objects_.addRoot(obj.id());
    objects_.joinedTrees(obj);
    obj.setPosition(worldPos);
    refreshActive(obj, p ? p->activeInHierarchy_ : true);
}

void World::keepAcrossScenes(ObjectId id) {
    GameObject* o = get(id);
    if (!o) return;
    if (get(o->parent_)) setParent(*o, {});
    o->persistent_ = true;
}

// ------------------------------------------------------------------------------------------------
// Messages and routines

bool World::send(ObjectId target, const std::string& message, const Value& arg, bool requireReceiver) {
    return messenger_.send(target, message, arg, requireReceiver);
}

bool World::invoke(Behaviour& b, const std::string& method, const Value& arg) { return messenger_.invoke(b, method, arg); }

void World::startRoutine(Behaviour& owner, std::string name, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    if (!owner.gameObject().activeInHierarchy_ || owner.gameObject().removing_) {
        sceneLog_.warning("routine '" + name + "' not started: '" + owner.gameObject().name() + "' is inactive");
        h.destroy();
        return;
    }
    routines_.start(owner, owner.objectId(), std::move(name), h, steps_);
}

void World::stopRoutine(Behaviour& owner, std::string_view name) { routines_.stop(owner, name); }

void World::stopRoutines(Behaviour& owner) { routines_.stopAll(&owner); }

bool World::isRoutineRunning(const Behaviour& owner, std::string_view name) const { return routines_.isRunning(owner, name); }

// ------------------------------------------------------------------------------------------------
// Scenes

std::string World::scenePath(const std::string& name) const { return scenes_.scenePath(name); }

void World::setLoadOverrides(std::string sceneName, std::vector<SceneOverride> overrides) {
    scenes_.setLoadOverrides(std::move(sceneName), std::move(overrides));
}

void World::loadScene(std::string name) { scenes_.requestAtOnce(std::move(name)); }

void World::loadSceneInBackground(std::string name) { scenes_.requestInBackground(std::move(name)); }

void World::switchSceneIfDue() {
    if (!scenes_.loadDue()) return;  // none asked for, or still reading: the old scene keeps running
    try {
        replaceScene(scenes_.takeDue(), {});
    } catch (const SceneError& e) {
        sceneLog_.error(std::string("scene load failed: ") + e.what());
    }
}

void World::loadSceneNow(const std::string& name, const std::vector<SceneOverride>& overrides) {
    if (walks_ > 0) throw SceneError(name, "", "", "cannot be loaded now, inside a walk of the step (loadScene loads it at the end of the frame)");
    replaceScene(scenes_.read(name), overrides);
}

void World::replaceScene(std::shared_ptr<SceneDocument> doc, const std::vector<SceneOverride>& extra) {
    scenes_.applyOverrides(*doc, extra);
    // Build first: a scene that fails leaves the running one untouched.
    const std::vector<ObjectId> fresh = SceneBuilder(*this).buildScene(doc);

    for (ObjectId id : std::vector<ObjectId>(objects_.roots()))
        if (GameObject* o = get(id); o && !o->persistent_) destroyObject(id);
    flushRemovals();
    scenes_.cancel();  // a load asked for by the old scene's last hooks
    objects_.dropTimedRemovalsOfGone();

    scenes_.setCurrent(doc);
    physics_->setGravity(doc->gravity);
    for (ObjectId id : fresh) adoptRoot(id);
    systems_.run(FramePhase::sceneLoaded, *this, frameSeconds_);
}

}  // namespace eng
