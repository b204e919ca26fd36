#!/usr/bin/env bash
# A key changed in a real window, kept across a restart (xdotool, under Xvfb):
#   xvfb-run -s "-screen 0 1280x720x24" tools/window_keys.sh
# title -> map -> night 1 -> pause -> Main Menu (the start menu) -> settings -> Controls: the
# blademan's key becomes K (the mouse then rests on a Change button) -> the game ends; a second run
# on the same data folder plays night 1 and presses 1 (nothing) and K (a blademan). Screenshots go
# to /tmp/wk-*.png; the data folder is /tmp/gbkeys. Needs xdotool, xwd (x11-apps) and convert.
set -u
cd "$(dirname "$0")/.."
rm -rf /tmp/gbkeys
shot() { xwd -root -silent | convert xwd:- /tmp/wk-$1.png; }
SDL_AUDIODRIVER=dummy build/gatebreaker --data-dir /tmp/gbkeys > /tmp/wk.out 2> /tmp/wk.err &
pid=$!
sleep 3
wid=$(xdotool search --name Gatebreaker | head -1)
xdotool mousemove --window $wid 640 382 click 1; sleep 2.5      # title: Start
xdotool mousemove --window $wid 1100 655 click 1; sleep 2.5     # map: Play night 1
xdotool key --window $wid Escape; sleep 0.5                     # tutorial
xdotool key --window $wid Escape; sleep 0.5                     # pause
xdotool mousemove --window $wid 780 366 click 1; sleep 3        # Main Menu: the start menu
shot 2-start
xdotool mousemove --window $wid 916 210 click 1; sleep 0.5      # settings
xdotool mousemove --window $wid 500 520 click 1; sleep 0.5      # Controls
xdotool mousemove --window $wid 566 208 click 1; sleep 0.3      # Change: Hire Blademan
xdotool key --window $wid k; sleep 0.3
xdotool mousemove --window $wid 1045 316; sleep 0.3
shot 3-controls
kill -TERM $pid; wait $pid

SDL_AUDIODRIVER=dummy build/gatebreaker --data-dir /tmp/gbkeys > /tmp/wk2.out 2> /tmp/wk2.err &
pid=$!
sleep 3
wid=$(xdotool search --name Gatebreaker | head -1)
xdotool mousemove --window $wid 640 382 click 1; sleep 2.5
xdotool mousemove --window $wid 1100 655 click 1; sleep 2.5
xdotool key --window $wid Escape; sleep 0.5
xdotool mousemove --window $wid 640 700; sleep 0.2
xdotool key --window $wid 1; sleep 0.5
shot 4-after-1
xdotool key --window $wid k; sleep 0.5
shot 5-after-k
kill -TERM $pid; wait $pid
