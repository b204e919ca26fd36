#!/usr/bin/env bash
# Screenshots of every menu screen and panel at 1280x720 for docs/images/, taken headless from the
# real scenes, each on a data folder of its own. Run from anywhere after a build:
#   tools/menu_shots.sh [build/gatebreaker]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/gatebreaker}
out=docs/images
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
n=0
shot() {  # shot NAME SCRIPT
    n=$((n + 1))
    printf "%b" "$2screenshot $out/$1.png\n" | "$bin" --headless --script - --seed 3 --data-dir "$tmp/$n" 2>"$tmp/err" || { echo "$1:" >&2; grep "^line" "$tmp/err" >&2; exit 2; }
}
shot title "load MainMenu\n"
shot title-quit "load MainMenu\nkey escape\n"
shot level-menu "set store levelPassed 3\nload LevelMenu\n"
shot level-menu-all "set store levelPassed 6\nload LevelMenu\n"
shot tutorial "load Game\nclick btnPlay\n"
shot tutorial-last "load Game\nclick btnPlay\nclick PanelTutor/btnNext\nclick PanelTutor/btnNext\nclick PanelTutor/btnNext\n"
shot pause-menu "set store levelPassed 1\nload Game\nclick btnPlay\nkey 1\nseconds 6\nclick PanelTopBar/mainbg/btnGameMenu\n"
shot pause-menu-confirm "set store levelPassed 1\nload Game\nclick btnPlay\nseconds 3\nclick PanelTopBar/mainbg/btnGameMenu\nclick PanelGameMenu/panel/btnClearProgress\n"
shot settings "set store levelPassed 2\nload Game\nclick PanelStartMenu/panel/btnSettings\n"
shot game-over-win "load Game\nclick btnPlay\nkey escape\nkey 1\nseconds 4\nsend gate hurt 100000\nseconds 2\n"
shot game-over-lose "set store levelPassed 2\nload Game\nclick btnPlay\nkey 1\nseconds 12\nsend basement hurt 5000\nseconds 2\n"
shot upgrade-shop "set store levelPassed 2\nset store cystalnum 9\nset store upgradeTipShown 1\nload Game\nclick btnPlay\nkey 1\nseconds 4\nsend gate hurt 100000\nseconds 2\nclick PanelGameOver/panel/btnleft\nclick PanelUpgrade/panel/sel0/plus\nclick PanelUpgrade/panel/sel0/plus\nclick PanelUpgrade/panel/sel0/plus\nclick PanelUpgrade/panel/sel0/plus\nclick PanelUpgrade/panel/sel1/plus\nclick PanelUpgrade/panel/sel1/plus\nclick PanelUpgrade/panel/sel2/plus\n"
shot upgrade-tip "set store levelPassed 1\nset store cystalnum 3\nload Game\nclick PanelStartMenu/panel/btnUpgradeShop\n"
shot upgrade-reset-confirm "set store levelPassed 2\nset store hero0state \"3_2_1\"\nset store upgradeTipShown 1\nload Game\nclick PanelStartMenu/panel/btnUpgradeShop\nclick PanelUpgrade/panel/btnReset\n"
# This machine's leaderboard over the game-over panel after six nights in a row, one of them lost.
nights="set store isAds 1\nload Game\nclick btnPlay\nkey escape\n"
for night in 1 2 3 4 5 6; do
    end="send gate hurt 100000"
    [ "$night" = 4 ] && end="send basement hurt 5000"
    nights+="key 1\nseconds 2\nkey 1\nseconds 2\nkey 2\nseconds 2\nkey 1\nseconds $((night * 3))\n$end\nframes 2\n"
    nights+="click PanelGameOver/panel/btnright\nframes 90\n"
done
shot leaderboard "${nights}seconds 2\nsend gate hurt 100000\nframes 2\nclick PanelGameOver/panel/btnGC\n"
# The support boxes: the confirmation over a battle, the shop, the local checkout, the video offer.
shot support-confirm "set store levelPassed 2\nload Game\nclick btnPlay\nseconds 2\nclick superBox\n"
shot support-shop "set store nSuperBox 0\nset store levelPassed 2\nload Game\nclick btnPlay\nseconds 2\nclick superBox\nclick PanelConfirmSupport/panel/btnBuy\n"
shot checkout-card "set store nSuperBox 0\nset store levelPassed 2\nload Game\nclick btnPlay\nseconds 2\nclick superBox\nclick PanelConfirmSupport/panel/btnBuy\nclick PanelBuy/bg/selbg2/btnBuy\nframes 2\n"
shot support-video-offer "set store levelPassed 1\nset store upgradeTipShown 1\nload Game\nframes 100\nclick PanelStartMenu/panel/btnUpgradeShop\nclick PanelUpgrade/panel/btnFreeExp\n"
# The stand-in adverts: a rewarded video during its countdown and after it, an interstitial.
shot advert-video "set store levelPassed 1\nset store upgradeTipShown 1\nload Game\nframes 100\nclick PanelStartMenu/panel/btnUpgradeShop\nclick PanelUpgrade/panel/btnFreeExp\nclick PanelWatchVideo/panel/btnYes\nframes 60\n"
shot advert-video-done "set store levelPassed 1\nset store upgradeTipShown 1\nload Game\nframes 100\nclick PanelStartMenu/panel/btnUpgradeShop\nclick PanelUpgrade/panel/btnFreeExp\nclick PanelWatchVideo/panel/btnYes\nframes 320\n"
shot advert-interstitial "set store levelPassed 2\nload Game\nclick btnPlay\nseconds 2\nsend basement hurt 5000\nframes 2\nclick PanelGameOver/panel/btnright\nframes 100\nseconds 2\nsend basement hurt 5000\nframes 30\n"
# The start menu on the last night (its long play label on one line, the Endless lock's condition)
# and on the first (both locks); the controls panel with a new key for the blademan, a capture
# going on for the tank and the mouse resting on the aeroplane's Change button.
shot start-menu "set store levelPassed 5\nload Game\n"
shot start-menu-locked "load Game\n"
shot controls "load Game\nclick PanelStartMenu/panel/btnSettings\nclick PanelSettings/panel/btnControls\nclick PanelControls/panel/rows/row_hire1/btnChange\nkey k\nclick PanelControls/panel/rows/row_tank/btnChange\nframes 10\nhover 1045 316\n"
echo "wrote $n screenshots under $out" >&2
