/*
 * Files systems into one list per phase and, when a phase runs, calls the hook that belongs to it
 * on each listed system.
 */
#include "engine/SystemPhases.h"

namespace eng {

// Keeps a plain pointer, so the system must outlive the runs. Adding it twice makes its hooks run
// twice.
void SystemPhases::add(WorldSystem& system) {
    const FramePhaseSet joins = system.phases();
    for (int i = 0; i < kFramePhaseCount; ++i)
        if (joins.has(static_cast<FramePhase>(i))) byPhase_[static_cast<std::size_t>(i)].push_back(&system);
}

void SystemPhases::run(FramePhase phase, World& world, double frameSeconds) const {
    const std::vector<WorldSystem*>& list = byPhase_[index(phase)];
    // By index and up to the size at the start: a hook may add a system.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        WorldSystem* s = list[i];
        switch (phase) {
        case FramePhase::input: s->processInput(world); break;
        case FramePhase::animation: s->step(world); break;
        // These four share lateUpdate, so a system that joined both camera and audio gets the call
        // once in each.
        case FramePhase::services:
        case FramePhase::camera:
        case FramePhase::ui:
        case FramePhase::audio: s->lateUpdate(world, frameSeconds); break;
        case FramePhase::render: s->render(world); break;
        case FramePhase::sceneLoaded: s->sceneLoaded(world); break;
        }
    }
}

}  // namespace eng
