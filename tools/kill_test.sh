#!/usr/bin/env bash
# The settings store against sudden death: the real binary writes and flushes store values as fast
# as it can (every `set store` is one flush) and is killed with SIGKILL at a random moment, ROUNDS
# times (default 100) on the same data folder. After every kill a fresh run must open the store
# without setting it aside, and hold every value whose flush had been confirmed: the binary answers
# `get store` only after the `set store` before it has flushed, so the last answer printed before
# the kill is a floor for what the file must hold.
# Usage: tools/kill_test.sh [ROUNDS]   (BUILD=folder of a built gatebreaker, default build/)
# Run by hand; not part of the test command. Ends with status 1 naming the first round that lost a
# value or could not open the store.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${1:-100}"
[[ "$rounds" =~ ^[0-9]+$ && "$rounds" -gt 0 ]] || { echo "kill_test.sh: ROUNDS must be a positive whole number, not '$rounds'" >&2; exit 2; }
bin="$root/${BUILD:-build}/gatebreaker"
[[ -x "$bin" ]] || { echo "kill_test.sh: no $bin (build first, or set BUILD)" >&2; exit 1; }
work="$(mktemp -d "${TMPDIR:-/tmp}/gb-kill-XXXXXX")"
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Reads the stored counter and its text back in a fresh run; prints "COUNTER TEXT" or fails.
read_back() {
  local out
  out="$(printf 'get store kill.counter\nget store kill.text\n' |
    "$bin" --headless --script - --data-dir "$data" 2>"$work/read.err")" || return 1
  grep -q 'could not be read' "$work/read.err" && return 1
  printf '%s\n' "$out" | tr -d '"' | paste -sd' '
}

next=1
flushes=0
killed_mid=0
early=0
for ((round = 1; round <= rounds; ++round)); do
  # Writes counter N, then its text, then asks for the counter: N is confirmed once it is printed.
  # A larger text every few values makes some flushes span more than one page.
  awk -v from="$next" 'BEGIN { for (n = from; ; ++n) {
      printf "set store kill.counter %d\nset store kill.text \"v %d %s\"\nget store kill.counter\n", n, n, (n % 7 == 0 ? sprintf("%3000s", "") : "")
      fflush() } }' |
    "$bin" --headless --script - --data-dir "$data" >"$work/out" 2>"$work/err" &
  pid=$!  # a background pipeline's $! is its last process: the game
  # The game starts in about a quarter of a second; the kill comes 0.2 to 1.4 s after the launch.
  delay=$((RANDOM % 1200 + 200))
  sleep "$((delay / 1000)).$(printf '%03d' $((delay % 1000)))"
  kill -0 "$pid" 2>/dev/null || { echo "round $round: the game had ended before the kill" >&2; cat "$work/err" >&2; exit 1; }
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true  # the writer ends on the broken pipe
  confirmed="$(grep -E '^[0-9]+$' "$work/out" | tail -1 || true)"
  confirmed="${confirmed:-$((next - 1))}"
  if ! back="$(read_back)"; then
    echo "round $round: the store did not open after the kill" >&2; cat "$work/read.err" >&2; exit 1
  fi
  counter="${back%% *}"
  text="${back#* }"
  [[ "$counter" =~ ^[0-9]+$ ]] || { echo "round $round: no counter after the kill ('$back')" >&2; exit 1; }
  if (( counter < confirmed )); then
    echo "round $round: confirmed $confirmed but the file holds $counter: a flushed value was lost" >&2; exit 1
  fi
  # The text follows the counter in its own flush: it holds this counter or the one before.
  read -r _ textN _ <<<"$text" || true
  if [[ "$textN" != "$counter" && "$textN" != "$((counter - 1))" ]]; then
    echo "round $round: counter $counter beside text '$text'" >&2; exit 1
  fi
  if (( counter < next )); then
    early=$((early + 1))
  elif [[ "$textN" != "$counter" ]]; then
    killed_mid=$((killed_mid + 1))
  fi
  flushes=$((flushes + 2 * (counter - next + 1)))
  next=$((counter + 1))
  printf 'round %3d: killed after %5d confirmed, file holds %5d\n' "$round" "$confirmed" "$counter"
done
echo "kill_test.sh: $rounds SIGKILLs, about $flushes flushes in all, no flushed value lost, the store opened after every kill ($killed_mid kills fell between a counter and its text, $early before the first write)"
