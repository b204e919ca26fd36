#pragma once
// The game window: resizable, 1280x720 points unless told otherwise, drawn by an accelerated
// renderer with vsync (the software renderer when no accelerated one exists). F11 and Alt+Enter
// switch between the window and borderless full screen at the desktop's resolution.
// Brings up SDL's video subsystem for its lifetime. Throws std::runtime_error when no window or
// renderer can be made.
#include <string>

#include "engine/Math.h"
#include "engine/RenderBackend.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

// Where the window opens: its size in points and, unless centred, the position of its top-left
// corner on the desktop; full screen on top.
struct WindowPlacement {
    static constexpr int kMinWidth = 640, kMinHeight = 360;
    int width = 1280, height = 720;
    bool centred = true;
    int x = 0, y = 0;
    bool fullscreen = false;
};

class WindowBackend : public RenderBackend {
public:
    explicit WindowBackend(const std::string& title, int width = 1280, int height = 720);
    // Opens at `wanted` when it fits: at least kMinWidth x kMinHeight, no larger than the largest
    // display, its centre on some display. Otherwise at the default placement (1280x720, centred),
    // and rejectedPlacement() says why.
    WindowBackend(const std::string& title, const WindowPlacement& wanted);
    ~WindowBackend() override;

    SDL_Renderer* renderer() const override { return renderer_; }
    int width() const override;
    int height() const override;
    void present() override;

    SDL_Window* window() const { return window_; }
    bool accelerated() const { return accelerated_; }
    bool vsync() const { return vsync_; }
    // SDL's name for the renderer in use ("opengl", "software", ...).
    std::string rendererName() const { return rendererName_; }
    bool fullscreen() const;
    void setFullscreen(bool on);
    // The window as it is now: size and position in points (of the windowed state while it is
    // full screen, as far as the system keeps them) and whether it is full screen.
    WindowPlacement placement() const;
    // Empty when the wanted placement was taken; else why not.
    const std::string& rejectedPlacement() const { return rejected_; }
    // Why `p` would not fit the displays now attached ("" when it fits). Needs the video system.
    static std::string misfit(const WindowPlacement& p);
    // Takes the window's own keys (F11, Alt+Enter); returns true when the event was one of them.
    bool handleEvent(const SDL_Event& event);
    // A position in window points (mouse events) as output pixels.
    Vec2 pointsToPixels(float x, float y) const;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool accelerated_ = false;
    bool vsync_ = false;
    std::string rendererName_;
    std::string rejected_;
    void open(const std::string& title, const WindowPlacement& p);
};

}  // namespace eng
