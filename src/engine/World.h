#pragma once
// The running game: the frame, game time and the lifecycle of objects and behaviours. It hands the
// keeping of objects to ObjectTable, routines to RoutineScheduler, messages to Messenger and the
// reading of scenes to SceneLoader; the systems join the frame at the phases of FramePhase.h. One
// frame runs in the order written out in World::frame.
//
// Lifecycle contract
// - awake and onEnable run at once when an object first becomes active (scene load, clone,
//   activation); onEnable again on every later activation and on enabling a behaviour.
// - start runs once, before the behaviour's first fixedUpdate or update: pending starts run before
//   each physics step and before the frame's update, never inside the call that made the object.
// - remove() only marks: the object and its children stop their routines at once and leave the
//   scene at the end of the frame (onDisable, then onDestroy). Until then lookups still find them.
// - Inactive objects run no hooks, are not drawn, take no part in physics, get no messages and are
//   not found by name or tag; child lookup through the parent still sees them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioSourceQueue.h"
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/LogChannel.h"
#include "engine/Messenger.h"
#include "engine/ObjectId.h"
#include "engine/ObjectTable.h"
#include "engine/PoseSlots.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneLoader.h"
#include "engine/SystemPhases.h"
#include "engine/Value.h"
#include "engine/WorldContext.h"
#include "engine/WorldSystem.h"

namespace eng {

class BehaviourRegistry;
class ComponentTypes;
class Log;
class Physics;
class Random;
class SceneDocument;

struct WorldConfig {
    std::vector<std::string> sceneDirs;  // where "NAME" is looked up as NAME.json
    int maxStepsPerFrame = 8;            // a stall drops game time beyond this instead of spiralling
    bool backgroundLoadsWait = false;    // headless: a background load completes at the next frame end
};

class World {
public:
    World(const BehaviourRegistry& behaviours, const ComponentTypes& components, Log& log, Random& random,
          WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- services handed in
    Log& log() const { return log_; }
    Random& random() const { return random_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    // The view onto the world: set from the scene file at each load, changed by game code, used by
    // the renderer and the window's input.
    Camera& camera() { return camera_; }
    const Camera& camera() const { return camera_; }
    Physics& physics() { return *physics_; }
    const BehaviourRegistry& behaviours() const { return behaviours_; }
    const ComponentTypes& componentTypes() const { return components_; }
    // The system joins the phases it names (WorldSystem::phases), after the systems added before it.
    void addSystem(WorldSystem* system) { systems_.add(*system); }
    const SystemPhases& systems() const { return systems_; }
    // What the audio players have for the audio system (AudioSourceQueue.h).
    AudioSourceQueue& audioQueue() { return audioQueue_; }
    // The animators' poses not yet applied to their targets (PoseSlots.h).
    PoseSlots& poses() { return poses_; }
    const WorldConfig& config() const { return config_; }

    // --- the frame
    // One frame of `realSeconds`. stepLimit caps the physics steps of this frame (the headless runner
    // uses it to stop at an exact step count); leftover game time stays accumulated.
    void frame(double realSeconds, int stepLimit = -1);
    double timeScale() const { return timeScale_; }
    void setTimeScale(double s) { timeScale_ = s < 0 ? 0 : s; }
    long long stepCount() const { return steps_; }  // the game clock, in physics steps
    double gameTime() const { return static_cast<double>(steps_) * kStepSeconds;  }
    long long frameCount() const { return frames_; }
    // Tag changes so far (every GameObject::setTag): a cache of objects by tag stays good while
    // this count stands.
    std::uint64_t tagChanges() const { return tagChanges_; }
    // Real seconds of the frame in progress, and the same scaled by the time scale.
    double frameSeconds() const { return frameSeconds_; }

    // --- objects
    GameObject* get(ObjectId id) const { return objects_.get(id); }
    bool exists(ObjectId id) const { return get(id) != nullptr; }
    // First active object of that name in scene order.
    GameObject* find(std::string_view name) const;
    // All active objects with that tag, in scene order.
    std::vector<ObjectId> findWithTag(std::string_view tag) const;
    GameObject* findWithTagFirst(std::string_view tag) const;
    // Path from the root ("a/b/c"), or a name alone for the first object of that name in scene
    // order. Inactive objects count (tools and tests look at them).
    GameObject* findByPath(std::string_view path) const;
    // Visits every object in scene order (depth-first, children after their parent).
    void forEach(const std::function<void(GameObject&)>& fn, bool includeInactive = false) const;
    const std::vector<ObjectId>& roots() const { return objects_.roots(); }
    // `out` becomes the objects holding a component of `kind`, in scene order: the lists the step
    // and frame walks read instead of visiting every object (KindLists.h says which kinds are
    // listed and which objects count). A copy: the walk may change the trees.
    void objectsWith(ComponentKind kind, std::vector<ObjectId>& out) { objects_.objectsWith(kind, out); }
    // A step's walk over the list of `kind` holding the objects themselves, with no lookup by
    // handle per object: while it lasts, `objects` stay valid. An object's memory goes only at the
    // flush of removals, in a scene's replacement and with the world; the first two never run
    // inside a walk (loadSceneNow refuses while one is under way), and a removal meanwhile only
    // marks. What the walk calls must still check each object's flags as it reaches it.
    class KindWalk {
    public:
        KindWalk(World& world, ComponentKind kind, std::vector<GameObject*>& objects) : world_(world) {
            ++world_.walks_;
            world_.objects_.objectsWith(kind, objects);
        }
        ~KindWalk() { --world_.walks_; }
        KindWalk(const KindWalk&) = delete;
        KindWalk& operator=(const KindWalk&) = delete;

    private:
        World& world_;
    };
    // The objects as kept, read-only, for checks and counts (the kind lists against a walk, say).
    const ObjectTable& objectTable() const { return objects_; }

    // An empty active object at the root (or under `parent`).
    GameObject& createObject(std::string name, ObjectId parent = {});
    // A new active tree built from the template's scene description, at `position` (world), at the
    // root, named "<template>(Clone)". None if the template has no description.
    ObjectId clone(ObjectId templ, std::optional<Vec3> position = std::nullopt);
    void remove(ObjectId id);
    void remove(ObjectId id, double gameSeconds);  // after that much game time
    void setActive(GameObject& obj, bool on);
    void setParent(GameObject& obj, ObjectId parent);
    // The object and its children move to every later scene.
    void keepAcrossScenes(ObjectId id);

    // --- messages
    // Calls the handler `message` on every behaviour of the active object, in component order.
    // Returns whether any behaviour handled it. A float reaching an int handler is rounded to the
    // nearest integer. With requireReceiver and no handler, logs an error line.
    bool send(ObjectId target, const std::string& message, const Value& arg = {}, bool requireReceiver = true);
    // Calls a named method on one behaviour, as UI bindings do.
    bool invoke(Behaviour& b, const std::string& method, const Value& arg);

    // --- routines (Behaviour::startRoutine is the usual way in)
    void startRoutine(Behaviour& owner, std::string name, Routine routine);
    void stopRoutine(Behaviour& owner, std::string_view name);
    void stopRoutines(Behaviour& owner);
    bool isRoutineRunning(const Behaviour& owner, std::string_view name) const;

    // --- scenes
    const std::string& sceneName() const { return scenes_.sceneName(); }
    // Replaces the scene at the end of this frame.
    void loadScene(std::string name);
    // Reads the scene while the current one keeps running; replaces it at the end of the frame in
    // which reading finished.
    void loadSceneInBackground(std::string name);
    // Builds the scene now (tools and tests, between frames). Throws SceneError; on error nothing is
    // changed. Refused inside a walk of the step (a hook asks loadScene instead).
    void loadSceneNow(const std::string& name, const std::vector<SceneOverride>& overrides = {});
    // The game asks the program to end (a quit control); the window's loop and the headless runner
    // stop after the frame in which it was asked.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Applied to every load of a scene of this name (the app's test mode uses it).
    void setLoadOverrides(std::string sceneName, std::vector<SceneOverride> overrides);
    std::string scenePath(const std::string& name) const;
    // The description of the running scene (camera and other scene-wide settings); null before a load.
    const SceneDocument* sceneDocument() const { return scenes_.current(); }

    // What the program hands to the code running in this world, by type (see WorldContext).
    template <class T>
    T* context() const { return context_.get<T>(); }
    template <class T>
    void setContext(T* value) { context_.set(value); }

    // Used by the scene builder: registers a fresh detached object.
    GameObject& newDetachedObject();
    void destroyDetached(ObjectId id);
    // Activates a built tree and puts it at the root.
    void adoptRoot(ObjectId id);

private:
    friend class GameObject;
    friend class Behaviour;
    friend class SceneBuilder;
    struct PendingStart {
        ObjectId object;
        Behaviour* behaviour;
    };

    // frame parts
    void physicsStep();
    void runPendingStarts();
    void runFixedUpdates();
    void runUpdates();
    void runStartedHook(ComponentKind kind, void (Behaviour::*hook)());
    void dispatchContacts();
    void runTimedRemovals();
    void flushRemovals();
    void switchSceneIfDue();

    // lifecycle
    void refreshActive(GameObject& obj, bool parentActive);
    void activateBehaviour(GameObject& obj, Behaviour& b);
    void deactivateComponents(GameObject& obj, bool wasActive);
    void queueStart(GameObject& obj, Behaviour& b);
    void attachComponent(GameObject& obj, std::unique_ptr<Component> c);
    void markRemoved(GameObject& obj);
    void destroyObject(ObjectId id);
    void replaceScene(std::shared_ptr<SceneDocument> doc, const std::vector<SceneOverride>& extra);

    const BehaviourRegistry& behaviours_;
    const ComponentTypes& components_;
    Log& log_;
    LogChannel sceneLog_;  // the world's own lines
    Random& random_;
    WorldConfig config_;
    Input input_;
    Camera camera_;
    std::unique_ptr<Physics> physics_;
    SystemPhases systems_;

    // Declared before the objects: players report to it up to the moment they go.
    AudioSourceQueue audioQueue_;
    // Declared before the objects: animators let their slots go up to the moment they go.
    PoseSlots poses_;
    // Declared after the physics world: objects (and their bodies) go first.
    ObjectTable objects_;
    RoutineScheduler routines_;
    Messenger messenger_;
    SceneLoader scenes_;
    std::vector<PendingStart> pendingStarts_;
    std::vector<GameObject*> walkScratch_;
    int walks_ = 0;  // KindWalks under way

    double timeScale_ = 1.0;
    double accumulator_ = 0;  // game seconds not yet run as steps
    double frameSeconds_ = 0;
    long long steps_ = 0;
    long long frames_ = 0;
    std::uint64_t tagChanges_ = 0;
    bool quitRequested_ = false;
    WorldContext context_;
};

}  // namespace eng
