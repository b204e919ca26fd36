#pragma once
// A subsystem that joins the frame at named phases (rendering, UI, animation, audio, camera, the
// services' timers). The world calls one hook per phase the system joined:
//   input → processInput, animation → step, services / camera / ui / audio → lateUpdate,
//   render → render, sceneLoaded → sceneLoaded.
// A hook may change the world (send, clone, remove, load a scene): those changes follow the rules
// of any game code at that point of the frame. The system must outlive the world it was added to.
#include "engine/FramePhase.h"

namespace eng {

class World;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // The phases this system joins when it is added to a world; read once, at that moment. The
    // default joins every hook, the after-update one among the services.
    virtual FramePhaseSet phases() const {
        return {FramePhase::input, FramePhase::animation, FramePhase::services, FramePhase::render,
                FramePhase::sceneLoaded};
    }
    virtual void processInput(World&) {}
    virtual void step(World&) {}  // one physics step of game time (0.02 s)
    // frameSeconds: the real seconds of the frame (World::frameSeconds()), not scaled.
    virtual void lateUpdate(World&, double /*frameSeconds*/) {}
    virtual void render(World&) {}
    virtual void sceneLoaded(World&) {}
};

}  // namespace eng
