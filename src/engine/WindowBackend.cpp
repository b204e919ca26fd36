/*
 * Opens an SDL window with its renderer, reports and switches its placement, and converts window
 * points to output pixels. A wanted placement is checked against the displays first, and the
 * default one is used if it does not fit. SDL counts the starts of its video system: open takes
 * one hold and the destructor gives it back. When open fails it undoes its own steps before
 * throwing, since no destructor runs for an object whose constructor threw.
 */
#include "engine/WindowBackend.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace eng {

// This size is not checked by misfit; the other fields keep WindowPlacement's defaults.
WindowBackend::WindowBackend(const std::string& title, int width, int height) {
    WindowPlacement p;
    p.width = width;
    p.height = height;
    open(title, p);
}

WindowBackend::WindowBackend(const std::string& title, const WindowPlacement& wanted) {
    // A hold of its own, because misfit asks for the displays before open has started the video
    // system.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    rejected_ = misfit(wanted);
    try {
        // A placement that does not fit is dropped whole, its fullscreen flag included; rejected_
        // keeps the reason.
        open(title, rejected_.empty() ? wanted : WindowPlacement{});
    } catch (...) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);  // open() holds the video system for the window's life
}

// Returns the first reason found, or an empty string when the placement can be used.
std::string WindowBackend::misfit(const WindowPlacement& p) {
    if (p.width < WindowPlacement::kMinWidth || p.height < WindowPlacement::kMinHeight)
        return "size " + std::to_string(p.width) + "x" + std::to_string(p.height) + " is below " +
               std::to_string(WindowPlacement::kMinWidth) + "x" + std::to_string(WindowPlacement::kMinHeight);
    const int displays = SDL_GetNumVideoDisplays();
    int widest = 0, tallest = 0;
    // A centred placement has no position to check, so it starts as shown.
    bool centreShown = p.centred;
    // The centre in 64-bit: stored positions may be anything an int holds.
    const long long cx = static_cast<long long>(p.x) + p.width / 2, cy = static_cast<long long>(p.y) + p.height / 2;
    for (int i = 0; i < displays; ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) != 0) continue;
        widest = std::max(widest, b.w);
        tallest = std::max(tallest, b.h);
        // The far edges are outside. On a single 1920-wide display at 0, a 1280-wide window at x
        // 1300 has its centre at 1940 and is refused; at x 1200 the centre is 1840 and it passes.
        if (cx >= b.x && cx < static_cast<long long>(b.x) + b.w && cy >= b.y && cy < static_cast<long long>(b.y) + b.h)
            centreShown = true;
    }
    // With no display reported the size is let through, but a position that is not centred is
    // still refused below.
    if (displays > 0 && (p.width > widest || p.height > tallest))
        return "size " + std::to_string(p.width) + "x" + std::to_string(p.height) + " is larger than every display";
    if (!centreShown) return "position " + std::to_string(p.x) + "," + std::to_string(p.y) + " is off every display";
    return "";
}

WindowPlacement WindowBackend::placement() const {
    WindowPlacement p;
    SDL_GetWindowSize(window_, &p.width, &p.height);
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    // The position just read is a real one, so opening with this placement must use it rather than
    // centre the window.
    p.centred = false;
    p.fullscreen = fullscreen();
    return p;
}

void WindowBackend::open(const std::string& title, const WindowPlacement& p) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    // Sprites are drawn from images twice their shown size: filter them when scaling down.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The 2D renderer never tests depth: a window without a depth buffer saves its memory (3.5 MB
    // at 1280x720 under a software GL driver).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    const int x = p.centred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : p.x;
    const int y = p.centred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : p.y;
    window_ = SDL_CreateWindow(title.c_str(), x, y, p.width, p.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        // Copied before the cleanup, whose SDL calls may replace the error text.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open the window: " + why);
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Falls back to software drawing where no accelerated renderer with vsync can be made.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot make a renderer for the window: " + why);
    }
    // Asks what was really made, since the fallback may lack acceleration and vsync.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        rendererName_ = info.name ? info.name : "";
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Done last: the window already has its ordinary size, which it returns to when fullscreen
    // ends.
    if (p.fullscreen) setFullscreen(true);
}

WindowBackend::~WindowBackend() {
    // Textures belong to the renderer and have to go before it; the rest is undone in the reverse
    // order of open.
    dropTextures();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int WindowBackend::width() const {
    // Measured in output pixels, which can outnumber the window's points on a dense display. A
    // failed query gives 1 rather than 0.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w > 0 ? w : 1;
}

int WindowBackend::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h > 0 ? h : 1;
}

void WindowBackend::present() { SDL_RenderPresent(renderer_); }

bool WindowBackend::fullscreen() const {
    // This flag has more than one bit and shares one with exclusive fullscreen, so all of its bits
    // must match.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void WindowBackend::setFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

bool WindowBackend::handleEvent(const SDL_Event& e) {
    // Repeats are ignored, or holding the key would keep switching back and forth.
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    const SDL_Keycode k = e.key.keysym.sym;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
        setFullscreen(!fullscreen());
        return true;
    }
    return false;
}

Vec2 WindowBackend::pointsToPixels(float x, float y) const {
    int pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &pw, &ph);
    // A window 1280 points wide with 2560 pixels of output gives a factor of 2, so x 100 becomes
    // 200. A window size of 0 leaves the coordinate unscaled.
    const float sx = pw > 0 ? static_cast<float>(width()) / static_cast<float>(pw) : 1.0f;
    const float sy = ph > 0 ? static_cast<float>(height()) / static_cast<float>(ph) : 1.0f;
    return {x * sx, y * sy};
}

}  // namespace eng
