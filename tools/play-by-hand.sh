#!/usr/bin/env bash
# A level played as a person plays it, by real X input (xdotool: apt-get install xdotool) into the
# player's window on a virtual screen, from the splash to the level selection with the level's
# coins paid: the splash's skip, the menu's Play, the shop's Next, the level's button and Play,
# mouse turns, W A S D and E in the level (no Esc, no clicks there), the result screen's buttons
# to the menu.
#   tools/play-by-hand.sh [LEVEL [PRESET]]   LEVEL 1 (default) or 4; PRESET of the build (default)
# Level 4 is locked on a fresh data folder: the runner's bots win levels 1 to 3 first, into the
# same data folder. Pictures go to the current folder, named for what they show
# (level1-at-the-skull.png, ...), the player's log to player.log. Click positions are the
# layout's at 1280x720. Real time, so not for CI.
set -u
level="${1:-1}"
preset="${2:-default}"
repo="$(cd "$(dirname "$0")/.." && pwd)"
player="$repo/build/$preset/app/player/throne_player"
runner="$repo/build/$preset/app/runner/throne_runner"
case "$level" in 1|4) ;; *) echo "play-by-hand: level 1 or 4" >&2; exit 2 ;; esac
export DISPLAY=:77
Xvfb :77 -screen 0 1280x720x24 >/dev/null 2>&1 &
XPID=$!
data=$(mktemp -d)
trap 'kill $PPID_ 2>/dev/null; kill $XPID 2>/dev/null; rm -rf "$data"' EXIT
if [ "$level" = 4 ]; then
    for n in 1 2 3; do
        "$runner" --scene "Level $n" --frames 2600 --script "$repo/content/scripts/Level $n Win.json" \
            --data-dir "$data" >/dev/null 2>&1
    done
fi
sleep 1
"$player" --data-dir "$data" > player.log 2>&1 &
PPID_=$!
sleep 3
W=$(xdotool search --name "Throne Trouble" | head -1)
xdotool windowmove "$W" 0 0; sleep 0.5
n=0
click() { xdotool mousemove --window "$W" "$1" "$2"; sleep 0.15; xdotool mousedown 1; sleep 0.08; xdotool mouseup 1; sleep 0.3; }
shot() { n=$((n + 1)); xdotool key F12; sleep 0.4; mv -f "throne-player-$n.png" "$1.png" 2>/dev/null; }
turn() { # degrees, right positive: 0.1 degree per pixel times the look's sensitivity 2
    local px=$(( $1 * 5 )) step=50; [ "$px" -lt 0 ] && step=-50
    for _ in $(seq 1 $(( ${px#-} / 50 ))); do xdotool mousemove_relative -- "$step" 0; sleep 0.02; done; sleep "$pause"; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep "$pause"; }
# Level 4's king comes for the player at once: no dawdling there.
pause=0.3; [ "$level" = 4 ] && pause=0.12
shot splash
click 1130 640; sleep 1            # Skip
shot menu-first-screen
click 794 317; sleep 3.2           # Play -> the bar -> the shop
shot menu-shop
click 1130 640; sleep 4.5          # Next -> the level selection
if [ "$level" = 4 ]; then
    shot menu-levels-1-to-3-won
    click 1152 324; sleep 1.5      # the second page
    click 384 324; sleep 0.3       # Level 4
else
    click 384 324; sleep 0.3       # Level 1
fi
shot "menu-level$level-chosen"
click 640 576; sleep 3.5           # Play -> the level
shot "level$level-start"
if [ "$level" = 1 ]; then
    hold w 2.3                     # the start faces the armoury
    shot level1-at-the-skull
    xdotool key e; sleep 0.5       # Pick up the skull
    shot level1-carrying-the-skull
    turn 180; hold w 0.6
    xdotool key e; sleep 0.5       # Drop the skull
    hold s 1.2
    shot level1-skull-dropped
    sleep 22
    shot level1-rating-prompt-with-coins
    click 640 620; sleep 0.8       # Not now
    shot level1-completion-screen
    click 640 400; sleep 3.5       # Next -> the menu
else
    turn -90; hold w 0.48; turn 90; hold w 0.3
    xdotool key e; sleep 0.5       # Take the key
    shot level4-key-taken
    turn 90; hold w 0.48; turn -90; hold w 1.0; turn 90; hold w 1.6
    shot level4-at-the-throne
    xdotool key e; sleep 0.5       # Spikes on the throne
    shot level4-throne-spiked
    turn -90; hold w 0.95; turn 20 # the bell beside the throne room
    shot level4-at-the-bell
    xdotool key e; sleep 4.5       # Ring the bell
    shot level4-completion-with-coins
    click 640 400; sleep 3.5       # Next -> the menu
fi
shot "menu-levels-after-level$level"
grep -E "failed|uuuu|scene '" player.log
