#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/Fuzz*.cpp, clang with ASan and UBSan) and runs every one of them
# for SECONDS (default 600), several at once, each on its own corpus. A crash, leak or timeout is kept
# as a file under fuzz/crashes/<Name>/ and the script ends with status 1 naming it; the last line of
# each target says how long it ran and how many inputs it executed.
# Usage: tools/fuzz.sh [SECONDS] [NAME...]   (names without the Fuzz prefix; default: all)
# Seed corpora: fuzz/corpus/<Name>/ (committed, small) plus the files that fuzz/seeds.txt lists for
# the name ("Name glob" per line, globs from the project's root), copied into the working corpus.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
[[ "$seconds" =~ ^[0-9]+$ && "$seconds" -gt 0 ]] || { echo "fuzz.sh: SECONDS must be a positive whole number, not '$seconds'" >&2; exit 2; }
shift || true
build="$root/build-fuzz"
if ! command -v clang++ >/dev/null || [[ -z "$(ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a 2>/dev/null)" ]]; then
  echo "fuzz.sh: needs clang and libFuzzer; as root: apt-get install -y clang libclang-rt-14-dev" >&2
  exit 1
fi
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGB_FUZZ=ON \
    -DGB_BUILD_TESTS=OFF -DGB_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" >/dev/null
mapfile -t names < <(cd "$root/fuzz" && ls Fuzz*.cpp 2>/dev/null | sed 's/^Fuzz//; s/\.cpp$//')
[[ $# -gt 0 ]] && names=("$@")
[[ ${#names[@]} -gt 0 ]] || { echo "fuzz.sh: no fuzz targets in fuzz/" >&2; exit 1; }
jobs=$(( $(nproc) / 2 )); (( jobs < 1 )) && jobs=1
run_one() {
  local name="$1" bin="$build/fuzz/fuzz_$1" work="$build/corpus/$1" crashes="$root/fuzz/crashes/$1"
  [[ -x "$bin" ]] || { echo "$name: no such target ($bin)"; return 1; }
  mkdir -p "$work" "$crashes"
  [[ -d "$root/fuzz/corpus/$name" ]] && cp -rn "$root/fuzz/corpus/$name/." "$work/" 2>/dev/null || true
  if [[ -f "$root/fuzz/seeds.txt" ]]; then
    while read -r n glob; do
      [[ "$n" == "$name" ]] || continue
      (cd "$root" && for f in $glob; do [[ -f "$f" ]] && cp -n "$f" "$work/$(echo "$f" | tr / _)"; done) || true
    done < "$root/fuzz/seeds.txt"
  fi
  local log="$build/$name.log"
  ( cd "$root" && ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
      LSAN_OPTIONS="suppressions=$root/tools/lsan.supp" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
      "$bin" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$crashes/" "$work" >"$log" 2>&1 ) && status=ok || status=FAILED
  local runs; runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  local took; took=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | grep -o 'in [0-9]*' | grep -o '[0-9]*' | tail -1)
  echo "$name: $status, ${took:-$seconds} s, ${runs:-?} executions (log $log)"
  [[ "$status" == ok ]]
}
export -f run_one
export build root seconds
printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}' && exit 0
echo "fuzz.sh: a target failed; its input is under fuzz/crashes/ (replay: build-fuzz/fuzz/fuzz_NAME FILE)" >&2
exit 1
