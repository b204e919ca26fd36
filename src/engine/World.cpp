#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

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
      physics_(std::make_unique<Physics>(*this)) {}

World::~World() {
    // Leave quietly: every object goes, hooks included, while the physics world still exists.
    for (auto& e : routines_) e.dead = true;
    routinesDirty_ = true;
    compactRoutines();
    const std::vector<ObjectId> roots = roots_;
    for (ObjectId id : roots) destroyObject(id);
    routinesDirty_ = true;
    compactRoutines();
}

// ------------------------------------------------------------------------------------------------
// The frame

void World::frame(double realSeconds, int stepLimit) {
    ++frames_;
    frameSeconds_ = realSeconds;

    // 1. Input. The window or the runner has filled `input_` for this frame; the UI takes the
    //    presses that land on widgets first, so that what is left is a tap on the field.
    for (WorldSystem* s : systems_) s->processInput(*this);

    // 2. Physics steps. Game time advances in whole steps of 0.02 s, as many as the scaled real
    //    time allows, so that the battle is the same at any frame rate and speed. A stall drops the
    //    backlog beyond the clamp rather than running ever more steps per frame.
    //    Starts of objects made since the last frame run first: a start that changes the time
    //    scale (a menu that pauses, say) decides this frame's game time.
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

    // 4. Camera and tweens follow what update left; 5. then everything is drawn.
    for (WorldSystem* s : systems_) s->lateUpdate(*this, realSeconds);
    for (WorldSystem* s : systems_) s->render(*this);

    // 6. End of frame: removals marked during the frame leave, dead routines are freed, and a
    //    requested scene change happens last, so nothing of the old scene runs after it.
    flushRemovals();
    compactRoutines();
    runPendingLoad();
    input_.beginFrame();
}

void World::physicsStep() {
    runPendingStarts();
    runFixedUpdates();
    for (WorldSystem* s : systems_) s->step(*this);  // animators advance in game time
    physics_->step(static_cast<float>(kStepSeconds));
    ++steps_;
    // Contacts are read only after the world step; handlers may change the world freely.
    dispatchContacts();
    runTimedRemovals();
    runDueRoutines();
}

void World::collectSceneOrder(std::vector<ObjectId>& out) const {
    out.clear();
    std::function<void(ObjectId)> visit = [&](ObjectId id) {
        const GameObject* o = get(id);
        if (!o || !o->activeInHierarchy_) return;
        out.push_back(id);
        for (ObjectId c : o->children_) visit(c);
    };
    for (ObjectId r : roots_) visit(r);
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

void World::runFixedUpdates() { runStartedHook(&Behaviour::fixedUpdate); }
void World::runUpdates() { runStartedHook(&Behaviour::update); }

// Calls `hook` on every enabled, started behaviour of the active objects, in scene order. The order
// is taken first, so objects made by a hook join at the next call; a hook that deactivates or removes
// an object (or removes a behaviour) stops the calls on it at once.
void World::runStartedHook(void (Behaviour::*hook)()) {
    collectSceneOrder(orderScratch_);
    for (ObjectId id : orderScratch_) {
        GameObject* o = get(id);
        for (std::size_t i = 0; o && o->activeInHierarchy_ && !o->removing_ && i < o->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get());
                b && b->enabled_ && b->started_ && !b->removing_)
                (b->*hook)();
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
                if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get()); b && !b->removing_) {
                    if (e.trigger) b->onTriggerEnter(c);
                    else b->onCollisionEnter(c);
                }
        };
        deliver(e.a, e.b);
        deliver(e.b, e.a);
    }
}

void World::runTimedRemovals() {
    for (std::size_t i = 0; i < timedRemovals_.size();) {
        if (timedRemovals_[i].second <= steps_) {
            if (GameObject* o = get(timedRemovals_[i].first)) markRemoved(*o);
            timedRemovals_.erase(timedRemovals_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void World::runDueRoutines() {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (routines_[i].dead || routines_[i].due > steps_) continue;
        resumeRoutine(i);
    }
    compactRoutines();
}

void World::resumeRoutine(std::size_t i) {
    Routine::Handle h = routines_[i].handle;
    h.resume();
    RoutineEntry& e = routines_[i];  // the vector may have grown during the resume
    if (e.dead) return;              // it stopped itself, or its object went
    if (!h.done()) {
        e.due = steps_ + h.promise().waitSteps;
        return;
    }
    e.dead = true;
    routinesDirty_ = true;
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            sceneLog_.error("routine '" + e.name + "' failed: " + ex.what());
        }
    }
}

void World::compactRoutines() {
    if (!routinesDirty_) return;
    routinesDirty_ = false;
    std::vector<RoutineEntry> live;
    live.reserve(routines_.size());
    for (auto& e : routines_) {
        if (e.dead) e.handle.destroy();
        else live.push_back(std::move(e));
    }
    routines_.swap(live);
}

// ------------------------------------------------------------------------------------------------
// Objects

GameObject* World::get(ObjectId id) const {
    if (id.isNone() || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.obj.get() : nullptr;
}

GameObject& World::newDetachedObject() {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({nullptr, 1});
    }
    Slot& s = slots_[index];
    s.obj = std::make_unique<GameObject>();
    s.obj->world_ = this;
    s.obj->id_ = ObjectId{index, s.generation};
    return *s.obj;
}

void World::destroyDetached(ObjectId id) {
    if (!get(id)) return;
    Slot& s = slots_[id.index];
    s.obj.reset();
    if (++s.generation == 0) s.generation = 1;
    freeSlots_.push_back(id.index);
}

void World::adoptRoot(ObjectId id) {
    GameObject* o = get(id);
    if (!o) return;
    roots_.push_back(id);
    refreshActive(*o, true);
}

GameObject& World::createObject(std::string name, ObjectId parent) {
    GameObject& o = newDetachedObject();
    o.setName(std::move(name));
    if (GameObject* p = get(parent)) {
        o.parent_ = parent;
        p->children_.push_back(o.id());
        refreshActive(o, p->activeInHierarchy_);
    } else {
        adoptRoot(o.id());
    }
    return o;
}

void World::forEach(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    std::function<void(ObjectId)> visit = [&](ObjectId id) {
        GameObject* o = get(id);
        if (!o || (!includeInactive && !o->activeInHierarchy_)) return;
        fn(*o);
        for (ObjectId c : std::vector<ObjectId>(o->children_)) visit(c);
    };
    for (ObjectId r : std::vector<ObjectId>(roots_)) visit(r);
}

GameObject* World::find(std::string_view name) const {
    std::function<GameObject*(const std::vector<ObjectId>&)> dfs = [&](const std::vector<ObjectId>& ids) -> GameObject* {
        for (ObjectId id : ids) {
            GameObject* o = get(id);
            if (!o || !o->activeInHierarchy_) continue;
            if (o->name_ == name) return o;
            if (GameObject* hit = dfs(o->children_)) return hit;
        }
        return nullptr;
    };
    return dfs(roots_);
}

std::vector<ObjectId> World::findWithTag(std::string_view tag) const {
    std::vector<ObjectId> out;
    forEach([&](GameObject& o) {
        if (o.tag_ == tag) out.push_back(o.id());
    });
    return out;
}

GameObject* World::findWithTagFirst(std::string_view tag) const {
    const auto all = findWithTag(tag);
    return all.empty() ? nullptr : get(all.front());
}

GameObject* World::findByPath(std::string_view path) const { return findInTrees(*this, roots_, path); }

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
    timedRemovals_.emplace_back(id, steps_ + std::max<long long>(0, stepsFor(gameSeconds)));
}

void World::markRemoved(GameObject& o) {
    if (o.removing_) return;
    std::function<void(GameObject&)> mark = [&](GameObject& g) {
        g.removing_ = true;
        for (const auto& c : g.components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) killRoutines(b);
        for (ObjectId id : g.children_)
            if (GameObject* k = get(id)) mark(*k);
    };
    mark(o);
    removals_.push_back(o.id());
}

void World::flushRemovals() {
    for (int rounds = 0; (!removals_.empty() || !componentRemovals_.empty()) && rounds < 64; ++rounds) {
        std::vector<ObjectId> batch;
        batch.swap(removals_);
        for (ObjectId id : batch) destroyObject(id);
        std::vector<ObjectId> comps;
        comps.swap(componentRemovals_);
        for (ObjectId id : comps) {
            GameObject* o = get(id);
            if (!o) continue;
            for (Component* c : std::exchange(o->componentsToRemove_, {})) {
                // Only a component the object still holds is touched: the queue keeps addresses.
                auto holds = [c](const auto& p) { return p.get() == c; };
                if (std::none_of(o->components_.begin(), o->components_.end(), holds)) continue;
                if (auto* b = dynamic_cast<Behaviour*>(c); b && b->awoken_) b->onDestroy();
                std::erase_if(o->components_, holds);
            }
        }
    }
}

void World::destroyObject(ObjectId id) {
    GameObject* o = get(id);
    if (!o) return;
    deactivateComponents(*o, o->activeInHierarchy_);
    for (const auto& c : o->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) b->onDestroy();
    for (ObjectId c : std::vector<ObjectId>(o->children_)) destroyObject(c);
    o = get(id);  // onDestroy handlers only mark, but stay safe
    if (!o) return;
    if (GameObject* p = get(o->parent_)) std::erase(p->children_, id);
    else std::erase(roots_, id);
    for (const auto& c : o->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) killRoutines(b);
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
            for (std::size_t i = 0; i < obj.components_.size() && obj.activeInHierarchy_; ++i) {
                Component* c = obj.components_[i].get();
                c->onActivated();
                if (auto* b = dynamic_cast<Behaviour*>(c)) activateBehaviour(obj, *b);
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
    for (const auto& c : obj.components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            killRoutines(b);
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
    c->object_ = &obj;
    c->world_ = this;
    Component* raw = c.get();
    obj.components_.push_back(std::move(c));
    if (obj.activeInHierarchy_) {
        raw->onActivated();
        if (auto* b = dynamic_cast<Behaviour*>(raw)) activateBehaviour(obj, *b);
    }
}

void World::setParent(GameObject& obj, ObjectId parent) {
    if (obj.parent_ == parent) return;
    for (const GameObject* g = get(parent); g; g = get(g->parent_))
        if (g == &obj) return;  // never under its own child
    const Vec3 worldPos = obj.position();
    if (GameObject* old = get(obj.parent_)) std::erase(old->children_, obj.id());
    else std::erase(roots_, obj.id());
    GameObject* p = get(parent);
    obj.parent_ = p ? parent : ObjectId{};
    if (p) p->children_.push_back(obj.id());
    else roots_.push_back(obj.id());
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
// Messages

namespace {
std::optional<Value> convertArg(const Value& v, ArgKind want) {
    const ArgKind have = kindOf(v);
    if (want == ArgKind::none) return Value{};
    if (want == have) return v;
    if (want == ArgKind::integer && have == ArgKind::real) return Value{static_cast<int>(std::lround(std::get<float>(v)))};
    if (want == ArgKind::real && have == ArgKind::integer) return Value{static_cast<float>(std::get<int>(v))};
    return std::nullopt;
}
}  // namespace

bool World::send(ObjectId target, const std::string& message, const Value& arg, bool requireReceiver) {
    GameObject* o = get(target);
    if (!o) return false;
    bool handled = false;
    // An object marked for removal hears nothing more. With a required receiver that is reported,
    // as a plain line: a blow that lands in the frame its target dies is part of play, not a fault.
    if (o->removing_) {
        if (requireReceiver) log_.info("message '" + message + "' not delivered: '" + o->name() + "' is being removed");
        return false;
    }
    if (o->activeInHierarchy_) {
        std::vector<Behaviour*> receivers;
        for (const auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->removing_) receivers.push_back(b);
        for (Behaviour* b : receivers) {
            if (b->removing_ || o->removing_) continue;  // an earlier receiver removed it
            const MessageInfo* m = b->info_->message(message);
            if (!m) continue;
            const auto converted = convertArg(arg, m->arg);
            if (!converted) {
                sceneLog_.error("message '" + message + "' to '" + o->name() + "': " + b->info_->name + " takes " +
                           argKindName(m->arg) + ", got " + argKindName(kindOf(arg)));
                continue;
            }
            handled = true;
            m->call(*b, *converted);
        }
    }
    if (!handled && requireReceiver) sceneLog_.error("message '" + message + "' has no receiver on '" + o->name() + "'");
    return handled;
}

bool World::invoke(Behaviour& b, const std::string& method, const Value& arg) {
    if (b.isRemoving()) return false;  // marked for removal: no more calls
    const MessageInfo* m = b.info_->message(method);
    if (!m) {
        sceneLog_.error("'" + b.info_->name + "' has no method '" + method + "'");
        return false;
    }
    const auto converted = convertArg(arg, m->arg);
    if (!converted) {
        sceneLog_.error("method '" + method + "' of " + b.info_->name + " takes " + argKindName(m->arg) + ", got " +
                   argKindName(kindOf(arg)));
        return false;
    }
    m->call(b, *converted);
    return true;
}

// ------------------------------------------------------------------------------------------------
// Routines

void World::startRoutine(Behaviour& owner, std::string name, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    if (!owner.gameObject().activeInHierarchy_ || owner.gameObject().removing_) {
        sceneLog_.warning("routine '" + name + "' not started: '" + owner.gameObject().name() + "' is inactive");
        h.destroy();
        return;
    }
    routines_.push_back({owner.objectId(), &owner, std::move(name), h, 0});
    // A routine runs at once up to its first wait.
    resumeRoutine(routines_.size() - 1);
}

void World::stopRoutine(Behaviour& owner, std::string_view name) {
    for (auto& e : routines_)
        if (!e.dead && e.owner == &owner && e.name == name) {
            e.dead = true;
            routinesDirty_ = true;
        }
}

void World::stopRoutines(Behaviour& owner) { killRoutines(&owner); }

void World::killRoutines(const Behaviour* owner) {
    for (auto& e : routines_)
        if (!e.dead && e.owner == owner) {
            e.dead = true;
            routinesDirty_ = true;
        }
}

bool World::isRoutineRunning(const Behaviour& owner, std::string_view name) const {
    for (const auto& e : routines_)
        if (!e.dead && e.owner == &owner && e.name == name) return true;
    return false;
}

// ------------------------------------------------------------------------------------------------
// Scenes

std::string World::scenePath(const std::string& name) const {
    namespace fs = std::filesystem;
    if (name.find('/') != std::string::npos || (name.size() > 5 && name.ends_with(".json"))) return name;
    for (const auto& dir : config_.sceneDirs) {
        const fs::path p = fs::path(dir) / (name + ".json");
        if (fs::exists(p)) return p.string();
    }
    return (fs::path(config_.sceneDirs.empty() ? "." : config_.sceneDirs.front()) / (name + ".json")).string();
}

namespace {
// A scene named by a file path is called by its file name without extension.
std::string sceneNameOf(const std::string& nameOrPath) {
    if (nameOrPath.find('/') == std::string::npos && !nameOrPath.ends_with(".json")) return nameOrPath;
    return std::filesystem::path(nameOrPath).stem().string();
}
}  // namespace

void World::setLoadOverrides(std::string sceneName, std::vector<SceneOverride> overrides) {
    loadOverrides_[std::move(sceneName)] = std::move(overrides);
}

void World::loadScene(std::string name) { pendingLoad_ = PendingLoad{std::move(name), {}, false}; }

void World::loadSceneInBackground(std::string name) {
    const std::string path = scenePath(name);
    auto doc = std::async(std::launch::async, [path, n = sceneNameOf(name)] { return SceneBuilder::read(path, n); }).share();
    pendingLoad_ = PendingLoad{std::move(name), std::move(doc), true};
}

void World::runPendingLoad() {
    if (!pendingLoad_) return;
    if (pendingLoad_->background && !config_.backgroundLoadsWait &&
        pendingLoad_->doc.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;  // still reading; the old scene keeps running
    PendingLoad load = std::move(*pendingLoad_);
    pendingLoad_.reset();
    try {
        std::shared_ptr<SceneDocument> doc =
            load.background ? load.doc.get() : SceneBuilder::read(scenePath(load.name), sceneNameOf(load.name));
        replaceScene(std::move(doc), {});
    } catch (const SceneError& e) {
        sceneLog_.error(std::string("scene load failed: ") + e.what());
    }
}

void World::loadSceneNow(const std::string& name, const std::vector<SceneOverride>& overrides) {
    replaceScene(SceneBuilder::read(scenePath(name), sceneNameOf(name)), overrides);
}

void World::replaceScene(std::shared_ptr<SceneDocument> doc, const std::vector<SceneOverride>& extra) {
    if (auto it = loadOverrides_.find(doc->name); it != loadOverrides_.end()) SceneBuilder::applyOverrides(*doc, it->second);
    SceneBuilder::applyOverrides(*doc, extra);
    // Build first: a scene that fails leaves the running one untouched.
    const std::vector<ObjectId> fresh = SceneBuilder(*this).buildScene(doc);

    for (ObjectId id : std::vector<ObjectId>(roots_))
        if (GameObject* o = get(id); o && !o->persistent_) destroyObject(id);
    flushRemovals();
    pendingLoad_.reset();
    std::erase_if(timedRemovals_, [this](const auto& t) { return !exists(t.first); });

    sceneName_ = doc->name;
    currentDoc_ = doc;
    physics_->setGravity(doc->gravity);
    for (ObjectId id : fresh) adoptRoot(id);
    for (WorldSystem* s : systems_) s->sceneLoaded(*this);
}

}  // namespace eng
