/*
 * Drives the game in a window: each pass drains SDL's event queue into the world's input, runs one
 * frame and measures how long the pass took, which becomes the next frame's time. handle() turns
 * events into input and returns false to end the loop. Optional callbacks can take over the
 * events, run the frame, ask for a stop or hear that the window moved or changed size.
 */
#include "WindowLoop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Camera.h"
#include "engine/KeyNames.h"
#include "engine/WindowBackend.h"
#include "engine/World.h"

namespace app {

WindowLoop::WindowLoop(eng::World& world, eng::WindowBackend& window) : world_(world), window_(window) {
    // A finger is a finger: do not also report it as a mouse press.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

std::string WindowLoop::keyName(int sdlKeycode) { return eng::KeyNames::fromKeycode(sdlKeycode); }

// Takes pixels, so mouse positions, which SDL gives in points, are converted by the callers first.
// A press goes through pressPointer() and marks the pointer held; a move updates the position and
// leaves the held state as it was.
void WindowLoop::pointerAt(eng::Vec2 pixels, bool press) {
    const eng::Camera& cam = world_.camera();
    const eng::Vec2 ref = cam.screenToReference(pixels);
    const eng::Vec2 wpos = cam.screenToWorld(pixels);
    eng::Input& in = world_.input();
    if (press) {
        in.pressPointer(ref, wpos);
        in.pointerHeld = true;
    } else {
        in.pointerScreen = ref;
        in.pointerWorld = wpos;
    }
}

// The window backend sees each event first and may consume it. With an event handler set, whatever
// is left goes there instead of to the game's input, except quit and close, which still end the
// loop.
bool WindowLoop::handle(const SDL_Event& e) {
    if (window_.handleEvent(e)) return true;
    if (eventHandler_) {
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) return false;
        return eventHandler_(e);
    }
    eng::Input& in = world_.input();
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) in.loseFocus();
        if ((e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) && placementChanged_)
            placementChanged_();
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) in.pointerOver = false;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            pointerAt(window_.pointsToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), true);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) in.pointerHeld = false;
        break;
    case SDL_MOUSEMOTION:
        // Followed while up too, for the hover look.
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            pointerAt(window_.pointsToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), false);
            in.pointerOver = true;
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION: {
        // Finger positions are fractions of the window.
        const eng::Vec2 px{e.tfinger.x * static_cast<float>(window_.width()), e.tfinger.y * static_cast<float>(window_.height())};
        pointerAt(px, e.type == SDL_FINGERDOWN);
        in.pointerOver = false;  // a finger does not hover
        break;
    }
    case SDL_FINGERUP:
        in.pointerHeld = false;
        break;
    case SDL_KEYDOWN:
        // Repeats sent while a key is held down are dropped, so holding it counts as one press.
        if (!e.key.repeat) {
            std::string name = keyName(e.key.keysym.sym);
            if (!name.empty())
                in.pressKey(std::move(name), static_cast<int>(e.key.keysym.scancode), (e.key.keysym.mod & KMOD_ALT) != 0);
        }
        break;
    default:
        break;
    }
    return true;
}

int WindowLoop::run() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    // No frame has been measured yet, so the first one is given a sixtieth of a second.
    double seconds = 1.0 / 60.0;
    while (running_) {
        // The camera maps this frame's presses with the window's current size.
        world_.camera().setOutputSize(window_.width(), window_.height());
        SDL_Event e;
        // A false from handle() does not cut the polling short; the queue is emptied and the loop
        // then ends without another frame.
        while (SDL_PollEvent(&e))
            if (!handle(e)) running_ = false;
        if (!running_ || (stopCheck_ && stopCheck_())) break;

        // The cap keeps a long stall, such as a dragged window, from reaching the game as one huge
        // frame.
        if (frameRunner_) frameRunner_(std::min(seconds, kMaxFrameSeconds));
        else world_.frame(std::min(seconds, kMaxFrameSeconds));
        if (world_.quitRequested() || (stopCheck_ && stopCheck_())) break;

        Uint64 now = SDL_GetPerformanceCounter();
        seconds = static_cast<double>(now - last) / freq;
        // Vsync paces the loop where it works; where it does not (some virtual displays), do not
        // spin faster than a screen could show.
        constexpr double kMinFrame = 1.0 / 144.0;
        if (seconds < kMinFrame) {
            // A pass of 2 ms is about 4.9 ms short of the 6.9 ms minimum, and the cast cuts that
            // to a 4 ms delay. The time is then measured again so that the next frame includes the
            // wait.
            SDL_Delay(static_cast<Uint32>((kMinFrame - seconds) * 1000.0));
            now = SDL_GetPerformanceCounter();
            seconds = static_cast<double>(now - last) / freq;
        }
        last = now;
    }
    return 0;
}

}  // namespace app
