#!/usr/bin/env bash
# Sets up what is missing, builds the game and starts it. Extra arguments go to the game
# (for example --test-mode).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target gatebreaker
exec build/gatebreaker "$@"
