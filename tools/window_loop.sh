#!/usr/bin/env bash
# The whole game loop played in a real window with real clicks and keys (xdotool), under Xvfb:
#   xvfb-run -s "-screen 0 1280x720x24" tools/window_loop.sh
# title -> map -> night 1 (tutorial passed) -> hired until won -> the upgrade shop from the game-over
# panel: one health level bought -> its next night -> pause -> campaign map -> title -> leaderboard
# -> quit. Screenshots go to /tmp/win2-*.png; the data folder is /tmp/gbwin2. Needs
# xdotool, xwd (x11-apps) and convert (imagemagick).
set -u
cd "$(dirname "$0")/.."
rm -rf /tmp/gbwin2
SDL_AUDIODRIVER=dummy build/gatebreaker --data-dir /tmp/gbwin2 > /tmp/win2.out 2> /tmp/win2.err &
pid=$!
sleep 3
wid=$(xdotool search --name Gatebreaker | head -1)
shot() { xwd -root -silent | convert xwd:- /tmp/win2-$1.png; }
xdotool mousemove --window $wid 640 382 click 1; sleep 2.5     # title: Start
xdotool mousemove --window $wid 1100 655 click 1; sleep 2.5    # map: Play night 1
xdotool key --window $wid Escape; sleep 0.5                    # tutorial: play on
xdotool key --window $wid f; sleep 0.3                         # fast speed
for i in $(seq 1 80); do xdotool key --window $wid 1; xdotool key --window $wid 2; sleep 1.5; done
shot 1-gameover
xdotool mousemove --window $wid 490 583 click 1; sleep 1       # Upgrades
shot 1b-shop
xdotool mousemove --window $wid 950 388 click 1; sleep 0.5     # + health
shot 1c-bought
xdotool mousemove --window $wid 896 621 click 1; sleep 3       # the shop's Next Night
xdotool key --window $wid 1; sleep 2
shot 2-night2
xdotool key --window $wid Escape; sleep 0.5; shot 3-pause      # the tip goes and the battle pauses
xdotool mousemove --window $wid 640 544 click 1; sleep 3       # Campaign Map
shot 4-map
xdotool key --window $wid Escape; sleep 2; shot 5-title         # back to the title
xdotool mousemove --window $wid 990 662 click 1; sleep 1; shot 5b-leaderboard
xdotool key --window $wid Escape; sleep 0.5                    # closes the board
xdotool key --window $wid Escape; sleep 0.5; shot 6-quit
xdotool mousemove --window $wid 510 441 click 1                # Quit
wait $pid; echo "exit $?"
