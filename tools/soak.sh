#!/usr/bin/env bash
# The long run: endless mode for MINUTES of game time (default 120) under the sanitized build, with
# a scripted player hiring at full speed (every hire key pressed every tenth of a game second, so a
# hero leaves whenever the cool-down, the coins and the population cap allow) and starting endless
# mode again from the start menu when the house falls (adverts off). Every game minute the binary
# is asked for its objects and the record, and its memory is read from /proc: one table row per
# minute (objects in the world, heroes, zombies, coins, resident and peak memory, wall seconds).
# Ends with status 1 when the game stopped early or the sanitizer reported anything (the game's
# standard error is kept in the work folder named on the last line).
# Usage: tools/soak.sh [MINUTES]   (BUILD=folder of the build, default build-asan-rel; made if missing:
#   cmake -S . -B build-asan-rel -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGB_SANITIZE=ON -DGB_BUILD_BENCH=OFF;
#   optimised, since a Debug sanitized build takes about 30 s of wall time per game minute in a grown crowd)
# Run by hand; not part of the test command. Leak checking at exit is on (tools/lsan.supp).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
minutes="${1:-120}"
[[ "$minutes" =~ ^[0-9]+$ && "$minutes" -gt 0 ]] || { echo "soak.sh: MINUTES must be a positive whole number, not '$minutes'" >&2; exit 2; }
build="$root/${BUILD:-build-asan-rel}"
if [[ ! -x "$build/gatebreaker" ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGB_SANITIZE=ON -DGB_BUILD_BENCH=OFF -DGB_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" --target gatebreaker -j"$(nproc)" >/dev/null
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/gb-soak-XXXXXX")"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tools/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1
exec python3 - "$build/gatebreaker" "$work" "$minutes" <<'PY'
import json, os, subprocess, sys, time

binary, work, minutes = sys.argv[1], sys.argv[2], int(sys.argv[3])
data = os.path.join(work, "data")
os.makedirs(data)
err_path = os.path.join(work, "soak.err")
with open(err_path, "w") as err:
    game = subprocess.Popen([binary, "--headless", "--seed", "5", "--script", "-", "--data-dir", data],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=err, text=True, bufsize=1)

def send(text):
    game.stdin.write(text)
    game.stdin.flush()

def answer():
    line = game.stdout.readline()
    if not line:
        sys.exit(f"soak.sh: the game ended early (status {game.wait()}); see {err_path}")
    return json.loads(line)

def memory():
    status = {}
    with open(f"/proc/{game.pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            status[key] = value.strip()
    return int(status["VmRSS"].split()[0]) // 1024, int(status["VmHWM"].split()[0]) // 1024

# Endless mode needs every night won; adverts are off (an interstitial card would stop game time
# until someone closes it).
send("set store levelPassed 6\nset store upgradeTipShown 1\nset store isAds 1\n")
start = "load Game\nframes 2\nclick btnEndless\nframes 60\n"
send(start)
second = "".join("key 1\nkey 2\nkey 3\nkey 4\nkey 5\nseconds 0.1\n" for _ in range(10))
started = time.monotonic()
retries = 0
print(f"{'minute':>6} {'objects':>8} {'heroes':>7} {'zombies':>8} {'coins':>7} {'rss MB':>7} {'peak MB':>8} {'wall s':>7}")
rows = []
for minute in range(1, minutes + 1):
    send(second * 60 + "get GameData\nobjects\n")
    record, objects = answer(), answer()
    heroes = sum(1 for o in objects if o["tag"] == "Player")
    zombies = sum(1 for o in objects if o["tag"] == "enemy")
    rss, peak = memory()
    rows.append((len(objects), rss))
    print(f"{minute:>6} {len(objects):>8} {heroes:>7} {zombies:>8} {record['coin']:>7} {rss:>7} {peak:>8} "
          f"{time.monotonic() - started:>7.0f}", flush=True)
    if record["isFail"]:
        # The house fell: back to the battle scene's start menu and into endless mode again, as a
        # player does from the game-over panel's way to the title.
        retries += 1
        send(start)
send("quit\n")
game.stdin.close()
status = game.wait()
wall = time.monotonic() - started
with open(err_path) as f:
    report = f.read()
bad = [l for l in report.splitlines() if "Sanitizer" in l or "runtime error" in l]
half = rows[len(rows) // 2:]
print(f"soak.sh: {minutes} game minutes in {wall:.0f} s of wall time, {retries} retries after the house fell; "
      f"objects {min(r[0] for r in rows)}..{max(r[0] for r in rows)}, resident memory "
      f"{min(r[1] for r in rows)}..{max(r[1] for r in rows)} MB (second half {min(r[1] for r in half)}.."
      f"{max(r[1] for r in half)} MB); exit status {status}; sanitizer lines {len(bad)} (log {err_path})")
sys.exit(0 if status == 0 and not bad else 1)
PY
