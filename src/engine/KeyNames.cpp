#include "engine/KeyNames.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace eng {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The keycode under the current layout; before the video subsystem has set up the keyboard SDL
// knows no layout, and the key's own (US) name stands in.
SDL_Keycode keycodeAt(SDL_Scancode sc) {
    const SDL_Keycode k = SDL_GetKeyFromScancode(sc);
    return k != SDLK_UNKNOWN ? k : SDL_SCANCODE_TO_KEYCODE(sc);
}

}  // namespace

bool KeyNames::valid(int scancode) { return scancode > SDL_SCANCODE_UNKNOWN && scancode < SDL_NUM_SCANCODES; }

std::string KeyNames::fromKeycode(int sdlKeycode) {
    const auto key = static_cast<SDL_Keycode>(sdlKeycode);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return std::string(1, static_cast<char>('1' + (key - SDLK_KP_1)));
    if (key == SDLK_KP_0) return "0";
    return lower(SDL_GetKeyName(key));
}

std::string KeyNames::fromScancode(int scancode) {
    if (!valid(scancode)) return "";
    const auto sc = static_cast<SDL_Scancode>(scancode);
    const SDL_Keycode k = SDL_GetKeyFromScancode(sc);
    if (k != SDLK_UNKNOWN) return fromKeycode(k);
    // No layout known: the scancode's own name is the key's US name.
    return lower(SDL_GetScancodeName(sc));
}

int KeyNames::scancodeOf(const std::string& name) {
    if (name.empty()) return SDL_SCANCODE_UNKNOWN;
    const SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
    if (k != SDLK_UNKNOWN) {
        const SDL_Scancode sc = SDL_GetScancodeFromKey(k);
        if (sc != SDL_SCANCODE_UNKNOWN) return sc;
    }
    return SDL_GetScancodeFromName(name.c_str());
}

std::string KeyNames::displayName(int scancode) {
    if (!valid(scancode)) return "";
    const auto sc = static_cast<SDL_Scancode>(scancode);
    std::string name = SDL_GetKeyName(keycodeAt(sc));
    if (name.empty()) name = SDL_GetScancodeName(sc);
    return name;
}

}  // namespace eng
