#!/bin/bash
# Screenshots of the title screen, the start menu, the options, the game-over panel and the upgrade
# shop in the given languages (default: en de ru tr), into docs/images/lang-CODE-VIEW.png. A
# language whose table is not under assets/lang yet is skipped with a line.
#   tools/lang_shots.sh [BINARY] [CODE ...]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/gatebreaker}
shift || true
codes=("$@")
[ ${#codes[@]} -gt 0 ] || codes=(en de ru tr)
out=docs/images
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
declare -A file=([en]=English [de]=German [fr]=French [es]=Spanish [pt_BR]=PortugueseBR [it]=Italian
                 [pl]=Polish [ru]=Russian [uk]=Ukrainian [tr]=Turkish)
shot() {  # shot CODE VIEW SCRIPT
    printf "%b" "$3screenshot $out/lang-$1-$2.png\n" |
        "$bin" --headless --script - --seed 3 --language "$1" --data-dir "$tmp/$1-$2" 2>"$tmp/err" ||
        { echo "$1 $2:" >&2; grep "^line" "$tmp/err" >&2; exit 2; }
}
for code in "${codes[@]}"; do
    if [ ! -f "assets/lang/${file[$code]:-none}.txt" ]; then
        echo "no table for $code yet; skipped" >&2
        continue
    fi
    shot "$code" title "load MainMenu\n"
    shot "$code" startmenu "set store levelPassed 2\nload Game\n"
    shot "$code" options "load Game\nclick PanelStartMenu/panel/btnSettings\nclick PanelSettings/panel/btnOptions\n"
    shot "$code" gameover "load Game\nclick btnPlay\nkey escape\nseconds 3\nsend gate hurt 100000\nframes 60\n"
    shot "$code" upgrades "set store levelPassed 2\nset store cystalnum 9\nload Game\nclick PanelStartMenu/panel/btnUpgradeShop\n"
done
echo "wrote the language screenshots under $out" >&2
