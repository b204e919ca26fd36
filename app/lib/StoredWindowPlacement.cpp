/*
 * Converts a window placement to and from five integer settings. read() accepts a complete set of
 * four numbers or none of them, and write() leaves those four alone while the window is full
 * screen, so the flag can be stored by itself.
 */
#include "StoredWindowPlacement.h"

#include <string>

#include "engine/Log.h"
#include "platform/SettingsStore.h"

namespace app {

namespace {

// The order is shared with fields in read() and values in write(): index 2 is the width in all
// three.
constexpr const char* kKeys[] = {"windowX", "windowY", "windowW", "windowH"};
constexpr const char* kFullscreen = "windowFullscreen";

}  // namespace

std::optional<eng::WindowPlacement> StoredWindowPlacement::read(const plat::SettingsStore& store, eng::Log& log) {
    int present = 0;
    for (const char* key : kKeys) present += store.hasKey(key) ? 1 : 0;
    if (present == 0 && !store.hasKey(kFullscreen)) return std::nullopt;
    eng::WindowPlacement p;
    int* fields[] = {&p.x, &p.y, &p.width, &p.height};
    // Full screen from the start, never windowed: the default size and place to return to.
    for (int i = 0; i < 4 && present > 0; ++i) {
        // Reached when at least one of the four is stored, so a set with a gap ends here with a
        // warning and no placement.
        const std::optional<int> v = store.getInt(kKeys[i]);
        if (!v) {
            log.warning(std::string("window: stored ") + kKeys[i] + (store.hasKey(kKeys[i]) ? " is not a number" : " is missing") +
                        "; opening the default 1280x720, centred");
            return std::nullopt;
        }
        *fields[i] = *v;
    }
    // True when the full-screen flag was stored alone; x, y, width and height then keep the
    // struct's defaults.
    p.centred = present == 0;
    if (store.hasKey(kFullscreen)) {
        const std::optional<int> f = store.getInt(kFullscreen);
        if (!f || (*f != 0 && *f != 1)) {
            log.warning("window: stored windowFullscreen is not 0 or 1; opening the default 1280x720, centred");
            return std::nullopt;
        }
        p.fullscreen = *f == 1;
    }
    return p;
}

void StoredWindowPlacement::write(plat::SettingsStore& store, const eng::WindowBackend& window) {
    const eng::WindowPlacement p = window.placement();
    store.setInt(kFullscreen, p.fullscreen ? 1 : 0);
    if (p.fullscreen) return;
    const int values[] = {p.x, p.y, p.width, p.height};
    for (int i = 0; i < 4; ++i) store.setInt(kKeys[i], values[i]);
}

}  // namespace app
