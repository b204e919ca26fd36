#!/usr/bin/env python3
"""The crowded step and its bare Box2D replay under callgrind's cache model, for a shared machine
whose wall clock the neighbours move: instructions, L1 and L2 misses a step, and an estimate of
instructions + 10 x L1 misses + 100 x L2 misses, which ranks changes steadily (it is not a clock).
Then the same for the fields of 100 and 400 units a side, real and bare, and each side's growth.
The runs go side by side, one process each.

Usage: bench_model.py BUILD_DIR [L2_BYTES]   (L2_BYTES: the last-level cache modelled, default 1 MiB)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

REAL_STEP = "(anonymous namespace)::timedRealStep(bench::RealCrowdedField&)"
BARE_STEP = "bench::BareReplayField::step()"
# (what, benchmark filter, the function measured: callgrind collects inside it only)
RUNS = [
    ("real crowded step", "BM_RealCrowdedFieldStep/", REAL_STEP),
    ("bare Box2D replay", "BM_RealCrowdedFieldBareBox2dStep/", BARE_STEP),
    ("real step, 100 a side", "BM_RealCrowdedFieldScaling/100/", REAL_STEP),
    ("real step, 400 a side", "BM_RealCrowdedFieldScaling/400/", REAL_STEP),
    ("bare replay, 100 a side", "BM_RealCrowdedFieldBareScaling/100/", BARE_STEP),
    ("bare replay, 400 a side", "BM_RealCrowdedFieldBareScaling/400/", BARE_STEP),
]


def start(build, l2, bench_filter, function, out):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    # Without address randomisation: where the heap lies decides which L2 sets its lines share, and
    # so a few thousand misses a step from one run to the next.
    norandom = ["setarch", "-R"] if shutil.which("setarch") else []
    return subprocess.Popen(norandom + ["valgrind", "--tool=callgrind", "--cache-sim=yes", f"--LL={l2},16,64",
                             f"--callgrind-out-file={out}", f"--toggle-collect={function}",
                             os.path.join(build, "gb_bench"), f"--benchmark_filter={bench_filter}",
                             "--benchmark_repetitions=1"],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def figures_of(function, out):
    lines = open(out).read().splitlines()
    events, totals, names = None, None, {}
    for line in lines:
        if line.startswith("events:"):
            events = line.split()[1:]
        elif line.startswith(("summary:", "totals:")):
            totals = [int(v) for v in line.split()[1:]]
        m = re.match(r"^c?fn=\((\d+)\) (.*)$", line)
        if m:
            names[m.group(1)] = m.group(2)
    ids = {k for k, v in names.items() if v == function}
    calls = 0
    for i, line in enumerate(lines[:-1]):
        m = re.match(r"^cfn=\((\d+)\)", line)
        if m and m.group(1) in ids:
            c = re.match(r"^calls=(\d+)", lines[i + 1])
            if c:
                calls += int(c.group(1))
    if not events or not totals or calls == 0:
        raise SystemExit(f"bench_model.py: no figures for {function} in {out}")
    d = dict(zip(events, totals))
    l1 = d["I1mr"] + d["D1mr"] + d["D1mw"]
    ll = d["ILmr"] + d["DLmr"] + d["DLmw"]
    return {"steps": calls, "ir": d["Ir"] / calls, "l1": l1 / calls, "l2": ll / calls,
            "estimate": (d["Ir"] + 10 * l1 + 100 * ll) / calls}


def main():
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__.strip().splitlines()[-1])
    build = sys.argv[1]
    try:
        l2 = int(sys.argv[2]) if len(sys.argv) == 3 else 1 << 20
    except ValueError:
        raise SystemExit(f"bench_model.py: L2_BYTES must be a whole number of bytes, not '{sys.argv[2]}'")
    if l2 < 65536 or l2 & (l2 - 1):
        raise SystemExit(f"bench_model.py: L2_BYTES must be a power of two of 64 KiB or more, not {l2}")
    figures = {}
    with tempfile.TemporaryDirectory() as tmp:
        outs = [os.path.join(tmp, f"callgrind.{i}.out") for i in range(len(RUNS))]
        running = [start(build, l2, bench_filter, function, out) for (_, bench_filter, function), out in zip(RUNS, outs)]
        # Every run waited for before any failure is told, so that none is left writing into the
        # folder as it goes.
        codes = [run.wait() for run in running]
        failed = [f"{bench_filter} ({code})" for (_, bench_filter, _), code in zip(RUNS, codes) if code != 0]
        if failed:
            raise SystemExit("bench_model.py: under callgrind these runs failed: " + ", ".join(failed))
        for (what, _, function), out in zip(RUNS, outs):
            f = figures_of(function, out)
            figures[what] = f
            print(f"{what + ' (cache model, ' + str(l2 >> 10) + ' KiB L2):':<46} {f['ir'] / 1e3:.0f} k instructions, "
                  f"{f['l1'] / 1e3:.1f} k L1 and {f['l2'] / 1e3:.2f} k L2 misses a step "
                  f"({f['steps']} steps): estimate {f['estimate'] / 1e3:.0f} k")
    r = figures["real crowded step"]["estimate"] / figures["bare Box2D replay"]["estimate"]
    print(f"{'real crowded step / bare Box2D world, by the estimate':<58} {r:.2f}x")
    for side in ("real step", "bare replay"):
        small, large = figures[f"{side}, 100 a side"], figures[f"{side}, 400 a side"]
        print(f"{side + ' growth from 100 to 400 a side':<58} {large['estimate'] / small['estimate']:.2f}x by the estimate, "
              f"{large['ir'] / small['ir']:.2f}x by instructions")


if __name__ == "__main__":
    main()
