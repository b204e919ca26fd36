#!/bin/bash
# Screenshots of the field at the window shapes players have (4:3, 16:9, 16:10, 21:9), and of the
# title screen and the campaign map at 800x600, into docs/images/fit-*.png.
#   tools/fit_shots.sh [BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/gatebreaker}
out=docs/images
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shot() {  # shot NAME SIZE SCRIPT
    printf "%b" "$3screenshot $out/$1.png\n" | "$bin" --headless --script - --seed 3 --size "$2" --data-dir "$tmp/$1" 2>"$tmp/err" \
        || { echo "$1:" >&2; grep "^line" "$tmp/err" >&2; exit 2; }
}
for size in 800x600 1024x768 1280x720 1920x1200 2560x1080; do
    shot "fit-$size" "$size" "load Game\nclick btnPlay\nkey escape\nkey 1\nseconds 2\nkey 2\nseconds 4\n"
done
shot fit-title-800x600 800x600 "load MainMenu\n"
shot fit-map-800x600 800x600 "set store levelPassed 3\nload LevelMenu\n"
echo "wrote the fit screenshots under $out" >&2
