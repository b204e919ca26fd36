#!/usr/bin/env bash
# Builds the Release benchmarks if needed, runs them, and prints each figure beside its target.
# Usage: tools/bench.sh [BUILD_DIR] [all|headless|window|model]   (default: build, all). Medians of the
# benchmarks' repetitions. The window benchmarks open real windows: on the display when there is
# one, else under a virtual one (xvfb-run, 1280x720x24). GB_WINDOW_REPS sets their repetitions (5).
# The headless repetitions run interleaved (each benchmark's repetitions spread among the others', so
# a change of load hits both sides of a ratio alike); GB_BENCH_CPU=N runs them on that one core
# (taskset), which on a shared machine steadies them most. `model` (not part of all: six valgrind
# runs side by side, under two minutes on 15 cores, about five on 2) runs the crowded step, its bare
# replay and both at 100 and 400 units a side under callgrind's cache model instead, whose figures a
# busy machine does not move (tools/bench_model.py).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
parts="${2:-all}"
case "$parts" in all|headless|window|model) ;; *) echo "bench.sh: parts must be all, headless, window or model, not '$parts'" >&2; exit 2 ;; esac
if [[ "$parts" == model ]] && ! command -v valgrind >/dev/null; then
  echo "bench.sh: the cache model needs valgrind (sudo apt-get install valgrind)" >&2
  exit 2
fi
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGB_BUILD_BENCH=ON
fi
cmake --build "$build" -j4 --target gb_bench gatebreaker gb_window_frame gb_bare_replay gb_bare_startup gb_first_present
if [[ "$parts" == model ]]; then
  exec python3 "$root/tools/bench_model.py" "$build"
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
if [[ "$parts" != headless ]]; then
  reps="${GB_WINDOW_REPS:-5}"
  if [[ -n "${DISPLAY:-}" ]]; then
    python3 "$root/tools/bench_window.py" "$build" "$reps"
  else
    xvfb-run -a -s "-screen 0 1280x720x24" python3 "$root/tools/bench_window.py" "$build" "$reps"
  fi
fi
[[ "$parts" == window ]] && exit 0
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
pin=()
if [[ -n "${GB_BENCH_CPU:-}" ]]; then
  [[ "$GB_BENCH_CPU" =~ ^[0-9]+$ ]] || { echo "bench.sh: GB_BENCH_CPU must be a core number, not '$GB_BENCH_CPU'" >&2; exit 2; }
  pin=(taskset -c "$GB_BENCH_CPU")
fi
"${pin[@]}" "$build/gb_bench" --benchmark_filter='BM_RealCrowdedField|BM_TestModeBattleTenMinutes' \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true --benchmark_out="$out/bench.json" --benchmark_out_format=json \
  >/dev/null 2>"$out/stderr" || { cat "$out/stderr" >&2; exit 1; }
python3 - "$out/bench.json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
def median(prefix):
    for r in runs:
        if r["name"].startswith(prefix) and r.get("aggregate_name") == "median":
            return r
    raise SystemExit(f"no median for {prefix}")
def line(what, value, target, ok):
    print(f"{what:<58} {value:<22} target {target:<10} {'ok' if ok else 'MISSED'}")
real, bare = median("BM_RealCrowdedFieldStep/"), median("BM_RealCrowdedFieldBareBox2dStep/")
print(f"real crowded step: {real['real_time']:.0f} us ({real['bodies']:.0f} bodies, {real['queries/step']:.1f} queries/step, "
      f"{real['objects']:.0f} objects); bare Box2D: {bare['real_time']:.0f} us ({bare['bodies']:.0f} bodies, "
      f"{bare['queries/step']:.1f} queries/step)")
r = real["real_time"] / bare["real_time"]
line("real crowded step / bare Box2D world", f"{r:.2f}x", "<= 1.5x", r <= 1.5)
scale = {n: median(f"BM_RealCrowdedFieldScaling/{n}/")["real_time"] for n in (25, 50, 100, 200, 400)}
print("scaling, units a side -> us per step: " + ", ".join(f"{n}: {t:.0f}" for n, t in scale.items()))
g = scale[400] / scale[100]
line("step growth from 100 to 400 units a side", f"{g:.2f}x", "<= 4.4x", g <= 4.4)
bare_scale = {n: median(f"BM_RealCrowdedFieldBareScaling/{n}/") for n in (100, 400)}
print(f"the bare Box2D replay of the same fields: 100: {bare_scale[100]['real_time']:.0f} us "
      f"({bare_scale[100]['hits/query']:.0f} hits a query), 400: {bare_scale[400]['real_time']:.0f} us "
      f"({bare_scale[400]['hits/query']:.0f} hits a query), growth "
      f"{bare_scale[400]['real_time'] / bare_scale[100]['real_time']:.2f}x; real / bare at 400: "
      f"{scale[400] / bare_scale[400]['real_time']:.2f}x")
b = median("BM_TestModeBattleTenMinutes")
x = b["xRealTime"]
print(f"ten-minute test-mode battle: {b['real_time'] / 1000:.2f} s; kills {b['kills']:.0f}, heroes fallen "
      f"{b['heroesFallen']:.0f}, won at {b['wonAt(s)']:.2f} s")
line("ten-minute test-mode battle, headless", f"{x:.0f}x real time", ">= 600x", x >= 600)
PY
