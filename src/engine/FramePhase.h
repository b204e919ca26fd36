#pragma once
// The named points of a frame at which systems do their work. World::frame runs them in the order
// of this list (the animation phase once in every physics step); a system joins the phases it
// names in WorldSystem::phases(), and within one phase the systems run in the order they were
// added to the world.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace eng {

enum class FramePhase : std::uint8_t {
    input,        // after input is read, before the steps: cards and widgets take their presses
    animation,    // each physics step, after every fixedUpdate, before the physics world steps
    services,     // after update: timers and answers of the services (cards' countdowns, checkouts)
    camera,       // after the services: the camera's shake, in game time
    ui,           // after the camera: the widgets' clocks and looks, banners
    audio,        // after the UI: the players' requests reach the mixer
    render,       // last of the frame's work: the frame is drawn, before removals leave
    sceneLoaded,  // not in the frame's run: once a new scene is in place, after its roots are active
};

inline constexpr int kFramePhaseCount = 8;

constexpr std::string_view framePhaseName(FramePhase p) {
    switch (p) {
    case FramePhase::input: return "input";
    case FramePhase::animation: return "animation";
    case FramePhase::services: return "services";
    case FramePhase::camera: return "camera";
    case FramePhase::ui: return "ui";
    case FramePhase::audio: return "audio";
    case FramePhase::render: return "render";
    case FramePhase::sceneLoaded: return "sceneLoaded";
    }
    return "?";
}

// A set of phases (a bit per phase).
class FramePhaseSet {
public:
    constexpr FramePhaseSet() = default;
    constexpr FramePhaseSet(std::initializer_list<FramePhase> phases) {
        for (FramePhase p : phases) bits_ = static_cast<std::uint32_t>(bits_ | bit(p));
    }
    constexpr bool has(FramePhase p) const { return (bits_ & bit(p)) != 0; }

private:
    static constexpr std::uint32_t bit(FramePhase p) { return std::uint32_t{1} << static_cast<unsigned>(p); }
    std::uint32_t bits_ = 0;
};

}  // namespace eng
