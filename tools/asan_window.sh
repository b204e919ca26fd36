#!/usr/bin/env bash
# The sanitized build's window under Xvfb, ended as a desktop ends it (SIGTERM), with leak checks
# on and tools/lsan.supp passed:
#   xvfb-run -s "-screen 0 1280x720x24" tools/asan_window.sh [SECONDS]
# Needs build-asan (see tools/test.sh). Exit 0 when the game ended with its own status (128 + 15)
# and no leak or error was reported; the report is in /tmp/asan-window.err.
#
# The Mesa GL driver is loaded up front: the display's driver is otherwise unloaded before the
# leak check runs, and what its globals still held reads as leaked from "<unknown module>".
set -u
cd "$(dirname "$0")/.."
rm -rf /tmp/asan-window-data
driver=$(ls /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so 2>/dev/null || true)
env ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0 LSAN_OPTIONS=suppressions="$PWD/tools/lsan.supp" \
    SDL_AUDIODRIVER=dummy ${driver:+LD_PRELOAD=$driver} \
    build-asan/gatebreaker --data-dir /tmp/asan-window-data > /dev/null 2> /tmp/asan-window.err &
pid=$!
sleep "${1:-10}"
kill -TERM $pid
wait $pid
status=$?
echo "exit status $status"
if [ $status -ne 143 ] || grep -q "Sanitizer" /tmp/asan-window.err; then
    cat /tmp/asan-window.err
    exit 1
fi
