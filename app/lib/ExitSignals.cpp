/*
 * Keeps the latest exit signal in a flag that the run's loops poll through received().
 */
#include "ExitSignals.h"

#include <csignal>

namespace app {

namespace {

// This type can be written by a handler while the program reads it.
volatile std::sig_atomic_t gSignal = 0;
bool gInstalled = false;

extern "C" void onExitSignal(int sig) { gSignal = sig; }

}  // namespace

void ExitSignals::install() {
    if (gInstalled) return;
    gInstalled = true;
    struct sigaction sa {};
    sa.sa_handler = onExitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

int ExitSignals::received() { return gSignal; }

}  // namespace app
