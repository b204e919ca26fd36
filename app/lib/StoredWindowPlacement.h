#pragma once
// The window's size, position and full-screen state kept in the settings store between runs:
// "windowX", "windowY", "windowW", "windowH" (points) and "windowFullscreen" (0 or 1).
#include <optional>

#include "engine/WindowBackend.h"

namespace eng {
class Log;
}
namespace plat {
class SettingsStore;
}

namespace app {

class StoredWindowPlacement {
public:
    // The stored placement; none when nothing is stored. A value of the wrong kind, a missing part
    // or a full-screen flag other than 0 or 1 gives one log line and none (the default placement).
    // Whether it fits the displays is the window's to check.
    static std::optional<eng::WindowPlacement> read(const plat::SettingsStore& store, eng::Log& log);
    // Stores the window's placement. While it is full screen only the flag is stored, so that the
    // windowed size and position stay those it had before.
    static void write(plat::SettingsStore& store, const eng::WindowBackend& window);
};

}  // namespace app
