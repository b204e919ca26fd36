#pragma once
// A behaviour of which one instance serves the scene. The shared instance is kept as a handle to
// its object, one per T in the game session of the world, and checked against the world on every
// use; once that object has left, the next use searches the scene for another object carrying a T.
//
// T names itself for the log with `static constexpr const char* className`.
#include <string>

#include "core/GameSession.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace core {

template <class T>
class Singleton : public eng::Behaviour {
public:
    // The object carrying the shared T in the game of `world`; none at start.
    static eng::ObjectId& instance(const eng::World& world) { return GameSession::of(world).instanceOf<T>(); }

    // True when the held object still exists and carries a T.
    static bool IsInstance(const eng::World& world) { return held(world) != nullptr; }

    // The shared T: the held one while its object exists, else the first T on an active object in
    // scene order (which is then held). Null, with a warning in the log, when the scene has none.
    // The pointer is good for the current call only; keep nothing but the handle.
    static T* Instance(eng::World& world) {
        if (T* t = held(world)) return t;
        eng::ObjectId& shared = instance(world);
        shared = {};
        T* found = nullptr;
        world.forEach([&](eng::GameObject& o) {
            if (found || o.isRemoving()) return;
            if (T* t = o.get<T>()) {
                found = t;
                shared = o.id();
            }
        });
        if (!found)
            world.log().channel(T::className).warning(std::string("An instance of ") + T::className +
                                " is needed in the scene, but there is none.");
        return found;
    }

    template <class B>
    static void describe(eng::ClassBuilder<B>&) {}

    // A second T, while the first still exists, removes its own object; otherwise this one becomes
    // the instance. Derived types that extend awake call this first.
    void awake() override {
        T* h = held(world());
        if (h && h != static_cast<T*>(this)) {
            world().remove(objectId());
            return;
        }
        instance(world()) = objectId();
    }

private:
    static T* held(const eng::World& world) {
        const eng::GameObject* o = world.get(instance(world));
        return o ? o->get<T>() : nullptr;
    }
};

}  // namespace core
