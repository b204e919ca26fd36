/*
 * Passes a behaviour's requests on to the world, which runs the routines, delivers messages and
 * supplies the random source, log and input. The enabled flag is kept here, and changing it runs
 * the matching hook when the behaviour is awake and its object active.
 */
#include "engine/Behaviour.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace eng {

std::string_view Behaviour::typeName() const { return info_ ? std::string_view(info_->name) : "Behaviour"; }

// The flag changes before the hook runs, so a hook that sets the same value again returns at once
// instead of recursing.
void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // An inactive or not yet awoken behaviour just remembers the flag; no hook runs and no start
    // is queued from here.
    if (!gameObject().activeInHierarchy() || !awoken_) return;
    if (on) {
        onEnable();
        world().queueStart(gameObject(), *this);
    } else {
        onDisable();
    }
}

void Behaviour::startRoutine(std::string name, Routine routine) { world().startRoutine(*this, std::move(name), std::move(routine)); }
void Behaviour::stopRoutine(std::string_view name) { world().stopRoutine(*this, name); }
void Behaviour::stopAllRoutines() { world().stopRoutines(*this); }
bool Behaviour::isRoutineRunning(std::string_view name) const { return world().isRoutineRunning(*this, name); }

GameObject* Behaviour::find(std::string_view name) const { return world().find(name); }
bool Behaviour::send(ObjectId target, const std::string& message, Value arg, bool requireReceiver) const {
    return world().send(target, message, arg, requireReceiver);
}
Random& Behaviour::random() const { return world().random(); }
LogChannel Behaviour::log() const { return LogChannel(world().log(), info_ ? info_->name : std::string("Behaviour")); }
const Input& Behaviour::input() const { return world().input(); }

}  // namespace eng
