#pragma once
// The window's main loop: each frame it pumps SDL's events into the world's input (pointer presses
// in reference-screen and world positions, key presses by lowercase name), runs one world frame of
// the real time that passed (at most 0.1 s, so a stall is not replayed at once), and the renderer
// presents in the frame's render phase. Closing the window, the game's own quit request or the stop
// check (the app's end signals) end the loop.
#include <functional>
#include <string>

#include "engine/Math.h"

union SDL_Event;

namespace eng {
class Renderer;
class WindowBackend;
class World;
}  // namespace eng

namespace app {

class WindowLoop {
public:
    static constexpr double kMaxFrameSeconds = 0.1;

    WindowLoop(eng::World& world, eng::WindowBackend& window);

    // Runs until the window is closed or quit() is called; returns the exit status.
    int run();
    void quit() { running_ = false; }
    // Asked after every frame; true ends the loop.
    void setStopCheck(std::function<bool()> check) { stopCheck_ = std::move(check); }
    // Called after the window was moved or resized or went in or out of full screen.
    void setPlacementChanged(std::function<void()> changed) { placementChanged_ = std::move(changed); }

    // Runs one world frame of `realSeconds` (by default World::frame): a recorder or a replay puts
    // itself between the loop and the world.
    void setFrameRunner(std::function<void(double realSeconds)> runner) { frameRunner_ = std::move(runner); }
    // Takes every event the window itself does not (a replay's own keys) instead of the world's
    // input; false ends the loop. Closing the window still ends it.
    void setEventHandler(std::function<bool(const SDL_Event&)> handler) { eventHandler_ = std::move(handler); }

    // One event into the input; false when it asks to quit.
    bool handle(const SDL_Event& event);
    // "escape", "space", "f", "1", "left shift", ...; keypad digits read as digits; empty for keys
    // with no name.
    static std::string keyName(int sdlKeycode);

private:
    void pointerAt(eng::Vec2 pixels, bool press);

    eng::World& world_;
    eng::WindowBackend& window_;
    bool running_ = true;
    std::function<bool()> stopCheck_;
    std::function<void()> placementChanged_;
    std::function<void(double)> frameRunner_;
    std::function<bool(const SDL_Event&)> eventHandler_;
};

}  // namespace app
