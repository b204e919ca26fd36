#pragma once
// The systems of a world, by the phase they joined. Within one phase the systems run in the order
// they were added; a system added during a phase's run joins from the next run on.
#include <array>
#include <vector>

#include "engine/FramePhase.h"
#include "engine/WorldSystem.h"

namespace eng {

class SystemPhases {
public:
    // Joins every phase in system.phases().
    void add(WorldSystem& system);
    // Runs the phase's hook of every system in it. frameSeconds reaches the after-update phases.
    void run(FramePhase phase, World& world, double frameSeconds) const;
    const std::vector<WorldSystem*>& in(FramePhase phase) const { return byPhase_[index(phase)]; }

private:
    static constexpr std::size_t index(FramePhase p) { return static_cast<std::size_t>(p); }
    std::array<std::vector<WorldSystem*>, kFramePhaseCount> byPhase_;
};

}  // namespace eng
