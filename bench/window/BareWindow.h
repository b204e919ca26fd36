#pragma once
// A window opened with plain SDL2 exactly as the game opens its own: 1280x720 points, centred,
// resizable and high-DPI aware, no depth buffer, linear texture filtering, an accelerated renderer
// asking for vsync (the software renderer when there is none), blended draws. SDL_HINT_RENDER_VSYNC, when set (the
// benchmarks set it to "0" on both sides), overrides the vsync request as it does for the game.
#include <SDL.h>

#include <string>

namespace bench {

class BareWindow {
public:
    BareWindow();  // throws std::runtime_error when SDL, the window or the renderer fails
    ~BareWindow();
    BareWindow(const BareWindow&) = delete;
    BareWindow& operator=(const BareWindow&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    std::string rendererName() const;
    bool vsync() const;
    int outputWidth() const;
    int outputHeight() const;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace bench
