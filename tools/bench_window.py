#!/usr/bin/env python3
"""The window benchmarks, run by tools/bench.sh inside a display (Xvfb when there is none).

Usage: tools/bench_window.py BUILD_DIR [REPETITIONS]

Each repetition runs the game side, then the bare side, so that both see the same load of a
shared machine; the figures are the medians over the repetitions.
- rendered frame: gb_window_frame (the real crowded field in a window, median frame time) against
  gb_bare_replay (a plain SDL2 loop replaying the draws gb_window_frame recorded);
- peak memory: VmHWM of each of those processes, and of a bare window with nothing drawn;
- start-up: exec to the first SDL_RenderPresent of `gatebreaker --scene Game` against
  gb_bare_startup loading the images the game's first frame loaded, both stamped by
  libgb_first_present.so and started from here at a CLOCK_MONOTONIC time taken just before.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

MB = 1_000_000


def run_json(cmd, env):
    out = subprocess.run(cmd, env=env, check=True, capture_output=True, text=True)
    lines = [l for l in out.stdout.splitlines() if l.startswith("{")]
    if not lines:
        raise SystemExit(f"{cmd[0]} printed no figures: {out.stderr.strip()}")
    return json.loads(lines[-1])


def stamped(cmd, env, stamp):
    """Seconds from just before exec to the first present, and the peak memory then (KiB)."""
    if os.path.exists(stamp):
        os.remove(stamp)
    e = dict(env, LD_PRELOAD=env["GB_STAMP_LIB"], GB_FIRST_PRESENT_OUT=stamp)
    t0 = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    subprocess.run(cmd, env=e, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    fields = dict(line.split() for line in open(stamp))
    return (int(fields["present_ns"]) - t0) / 1e9, int(fields["vmhwm_kib"])


def line(what, value, target, ok):
    print(f"{what:<58} {value:<22} target {target:<10} {'ok' if ok else 'MISSED'}")


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    if reps < 1:
        raise SystemExit("repetitions must be at least 1")
    env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"), SDL_RENDER_VSYNC="0",
               GB_STAMP_LIB=os.path.join(build, "libgb_first_present.so"))
    env.pop("SDL_VIDEODRIVER", None)  # a real window on the display
    tmp = tempfile.mkdtemp(prefix="gb-bench-window-")
    draws = os.path.join(tmp, "draws.bin")

    game, bare = [], []
    for _ in range(reps):
        game.append(run_json([os.path.join(build, "gb_window_frame"), "--frames", "500", "--record", "100",
                              "--draws", draws], env))
        bare.append(run_json([os.path.join(build, "gb_bare_replay"), "--draws", draws, "--frames", "500"], env))
    window_only = run_json([os.path.join(build, "gb_bare_replay"), "--window-only", "1"], env)
    # What the same draws would peak at drawn from one atlas texture (no change of texture between them).
    atlas = run_json([os.path.join(build, "gb_bare_replay"), "--draws", draws, "--frames", "500", "--atlas", "1"], env)

    g = statistics.median(r["median_us"] for r in game)
    b = statistics.median(r["median_us"] for r in bare)
    last = game[-1]
    print(f"rendered crowded frame ({last['renderer']}, vsync {'on' if last['vsync'] else 'off'}, "
          f"{last['width']}x{last['height']}, {last['objects']} objects, {last['draws_per_frame']:.0f} draws/frame, "
          f"{last['textures']} textures of {last['texture_bytes'] / MB:.1f} MB): {g / 1000:.2f} ms; "
          f"bare SDL2 replay: {b / 1000:.2f} ms (medians of {reps} runs of 500 frames)")
    line("rendered crowded frame / bare SDL2 replay of its draws", f"{g / b:.2f}x", "<= 1.3x", g / b <= 1.3)

    gm = statistics.median(r["vmhwm_kib"] for r in game) * 1024 / MB
    bm = statistics.median(r["vmhwm_kib"] for r in bare) * 1024 / MB
    wm = window_only["vmhwm_kib"] * 1024 / MB
    # The replay holds every recorded frame's calls (100 frames), which the game never holds.
    frames_mb = bare[-1].get("frame_bytes", 0) / MB
    print(f"peak memory (VmHWM): windowed crowded field {gm:.0f} MB, bare SDL2 replay {bm:.0f} MB (of which "
          f"{frames_mb:.0f} MB its recorded frames' calls), bare window "
          f"with nothing drawn {wm:.0f} MB (driver libraries mapped: {window_only['driver_mapped_kib'] * 1024 / MB:.0f} MB)")
    print(f"the bare replay's draws from one atlas texture: peak {atlas['vmhwm_kib'] * 1024 / MB:.0f} MB, "
          f"frame {atlas['median_us'] / 1000:.2f} ms (one run)")
    line("window peak memory, crowded field", f"{gm:.0f} MB", "<= 150 MB", gm <= 150)

    images = os.path.join(tmp, "images.txt")
    data = os.path.join(tmp, "data")
    os.makedirs(data)
    game_cmd = [os.path.join(build, "gatebreaker"), "--scene", "Game", "--data-dir", data]
    # The first start makes the data folder's store and lists the images the first frame loads.
    stamped(game_cmd, dict(env, GB_IMAGE_LIST_OUT=images), os.path.join(tmp, "stamp"))
    with open(images) as f:
        image_count = sum(1 for l in f if l.strip())
    bare_cmd = [os.path.join(build, "gb_bare_startup"), "--images", images]
    gs, bs, gk, bk = [], [], [], []
    for _ in range(max(reps, 7)):
        s, k = stamped(game_cmd, env, os.path.join(tmp, "stamp"))
        gs.append(s)
        gk.append(k)
        s, k = stamped(bare_cmd, env, os.path.join(tmp, "stamp"))
        bs.append(s)
        bk.append(k)
    gsm, bsm = statistics.median(gs), statistics.median(bs)
    print(f"start-up to the first frame: gatebreaker --scene Game {gsm * 1000:.0f} ms "
          f"(peak {statistics.median(gk) * 1024 / MB:.0f} MB), bare SDL2 window loading the same {image_count} "
          f"images {bsm * 1000:.0f} ms (peak {statistics.median(bk) * 1024 / MB:.0f} MB); medians of {len(gs)}")
    line("start-up to the first frame / bare SDL2 program", f"{gsm / bsm:.2f}x", "<= 1.3x", gsm / bsm <= 1.3)


if __name__ == "__main__":
    main()
