#pragma once
// SIGTERM and SIGINT end the game the way closing its window does: the running loop stops after
// its frame and the app flushes the settings store before it exits, so a player's progress is
// not lost to a session logout or a Ctrl+C. The handler only records the signal.
namespace app {

class ExitSignals {
public:
    // Installs the handlers (once per process; later calls do nothing). Installed without
    // SA_RESTART, so that a script run blocked reading its input wakes up.
    static void install();
    // The signal received, or 0.
    static int received();
};

}  // namespace app
