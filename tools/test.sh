#!/usr/bin/env bash
# Sets up what is missing, checks that regenerating the generated assets gives the committed files,
# builds, and runs every test: once in the Release build and once under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc)

# The generated art, scene parts and sounds must be what the generators write today.
python3 tools/check_generated.py --jobs "$jobs"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DGB_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DGB_SANITIZE=ON -DGB_BUILD_BENCH=OFF -DGB_WERROR=ON >/dev/null
cmake --build build-asan -j"$jobs"
# Leak checks stay on; only the system libraries' own leaks (tools/lsan.supp) are let pass.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/tools/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j"$jobs"
