#pragma once
// A piece of game logic attached to a scene object. The hooks run in the order the world documents
// (World.h); every hook may assume its object is active in the hierarchy.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/LogChannel.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Value.h"

namespace eng {

class Random;
class Log;
class Input;

// The other side of a contact, read after the physics step.
struct Contact {
    ObjectId other;       // the other collider's object
    int otherCollider = 0;  // index of that collider among its object's colliders
    int ownCollider = 0;
};

class Behaviour : public Component {
public:
    static constexpr OwnKind<Behaviour> kKind{ComponentKind::behaviour};
    Behaviour() { addKind(kKind.kind); }
    std::string_view typeName() const override;
    const ClassInfo& classInfo() const { return *info_; }

    bool enabled() const { return enabled_; }
    // Enabling calls onEnable (and queues start if it has not run); disabling calls onDisable.
    void setEnabled(bool on);

    // Hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}  // once per physics step (0.02 s of game time)
    virtual void update() {}       // once per frame
    virtual void onCollisionEnter(const Contact&) {}
    virtual void onTriggerEnter(const Contact&) {}
    virtual void onDestroy() {}

    // Routines owned by this behaviour; they stop when it or its object goes away or is deactivated.
    void startRoutine(std::string name, Routine routine);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;

    // Conveniences over the world, for game code.
    GameObject* find(std::string_view name) const;
    bool send(ObjectId target, const std::string& message, Value arg = {}, bool requireReceiver = true) const;
    Random& random() const;
    // The log, under this behaviour's class name.
    LogChannel log() const;
    const Input& input() const;

private:
    friend class World;
    friend class BehaviourRegistry;
    void addHookKinds(ComponentKinds kinds) {
        if (kinds & kindBit(ComponentKind::fixedUpdate)) addKind(ComponentKind::fixedUpdate);
        if (kinds & kindBit(ComponentKind::update)) addKind(ComponentKind::update);
    }
    friend class SceneBuilder;
    // The flags first: the step's walks read them (and the component's removal mark) before any
    // hook, next to the class's own first fields.
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    const ClassInfo* info_ = nullptr;
};

}  // namespace eng
