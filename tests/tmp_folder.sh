#!/usr/bin/env bash
# The temporary folder that every test of a build runs with (TMPDIR, see CMakeLists.txt): ctest runs
# "prepare" before the first test and "check" after the last one, which fails naming whatever the
# tests left there; an empty folder is removed, a failing one kept for a look until the next run.
# Two ctest runs of one build at once would share the folder.
#   tests/tmp_folder.sh prepare|check DIR
set -euo pipefail
mode=${1:-} dir=${2:-}
# The folder is emptied with rm -rf: only a folder of the name CMakeLists.txt gives.
case $dir in
/*/gb-ctest-*) ;;
*) echo "tmp_folder.sh: '$dir' is not a test temporary folder (an absolute path ending in gb-ctest-*)" >&2; exit 2 ;;
esac
case $mode in
prepare)
    rm -rf "$dir"
    mkdir -p "$dir"
    ;;
check)
    if [ ! -d "$dir" ]; then
        echo "no folder $dir: the prepare step did not run or something removed the folder"
        exit 1
    fi
    left=$(find "$dir" -mindepth 1 -maxdepth 1 \( -type d -printf '%f/\n' -o -printf '%f\n' \) | sort)
    if [ -n "$left" ]; then
        echo "left behind by the tests in $dir (their TMPDIR), $(wc -l <<<"$left") in all; each test must remove what it makes:"
        head -n 100 <<<"$left" | sed 's/^/  /'
        exit 1
    fi
    rmdir "$dir"
    echo "the tests left nothing in $dir"
    ;;
*)
    echo "usage: tests/tmp_folder.sh prepare|check DIR" >&2
    exit 2
    ;;
esac
