#!/usr/bin/env bash
# Level 1 played as a person plays it, by real X input (xdotool: apt-get install xdotool) into the
# player's window on a virtual screen: the splash's skip, the menu, the shop, level 1's button and
# play, a quarter turn of the mouse, W to the skull, Esc and a click on "Pick up", a half turn, W,
# Esc and "Drop", S back, the king's fall, the rating prompt's "Not now" and "Next" to the menu.
# Pictures (F12) land in the current folder as throne-player-N.png, the log in player.log. The
# clicks are pixel positions of the current content at 1280x720; real time, so not for CI.
set -u
repo="$(cd "$(dirname "$0")/.." && pwd)"
export DISPLAY=:77
Xvfb :77 -screen 0 1280x720x24 >/dev/null 2>&1 &
XPID=$!
sleep 1
data=$(mktemp -d)
"$repo/build/default/app/player/throne_player" --data-dir "$data" > player.log 2>&1 &
PPID_=$!
sleep 2
W=$(xdotool search --name "Throne Trouble" | head -1)
xdotool windowmove $W 0 0; sleep 0.5
click() { xdotool mousemove --window $W $1 $2; sleep 0.15; xdotool mousedown 1; sleep 0.08; xdotool mouseup 1; sleep 0.3; }
shot() { xdotool key F12; sleep 0.3; }
shot                         # 1 splash
click 1130 640; sleep 0.5    # Skip
shot                         # 2 menu
click 640 317; sleep 3.2     # Play -> bar fills -> shop
shot                         # 3 shop
click 1130 640; sleep 3.2    # Next -> level selection
shot                         # 4 levels
click 384 324; sleep 0.3     # Level 1 (selects it)
click 384 324; sleep 0.3
shot                         # 5 level 1 chosen
click 640 576; sleep 3.5     # Play -> level 1
shot                         # 6 in level
# Turn right a quarter (Mouse X 0.1 per pixel, times the look's sensitivity 2), walk to the skull.
for i in $(seq 1 9); do xdotool mousemove_relative -- 50 0; sleep 0.03; done; sleep 0.3
xdotool keydown w; sleep 2.3; xdotool keyup w; sleep 0.5
shot                         # 7 at the skull
xdotool key Escape; sleep 0.3
click 1110 340; sleep 0.5    # Pick up
shot                         # 8 carrying
for i in $(seq 1 18); do xdotool mousemove_relative -- 50 0; sleep 0.03; done; sleep 0.3
xdotool keydown w; sleep 0.6; xdotool keyup w; sleep 0.4
xdotool key Escape; sleep 0.3
click 1110 450; sleep 0.5    # Drop
shot                         # 9 dropped
xdotool keydown s; sleep 1.2; xdotool keyup s; sleep 1
shot                         # 10 waiting for the king
sleep 10; shot               # 11
sleep 10; shot               # 12
sleep 6; shot                # 13
xdotool key Escape; sleep 0.3
click 640 540; sleep 0.5     # Back (rating prompt)
shot                         # 14
xdotool key Escape; sleep 0.3
click 640 320; sleep 3.5     # Next -> the menu
shot                         # 15
kill $PPID_; sleep 0.5; kill $XPID
rm -rf "$data"
