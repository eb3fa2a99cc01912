#!/usr/bin/env python3
"""Writes the bots' scripts content/scripts/Level N Win.json, Level N Lose.json and
Level N Shortcut.json from the goal lists below, and the main job's tour content/scripts/Tour.json
(--check: exit 1 when a file differs from them).

The bots seek goals, as a player does, instead of counting frames: "walk to (x, z)", "face an
object", "until an object is shown", "click a button". The runner steers the player there with
the same input a person gives (the walk and look axes, the buttons on screen), so a change of
walking speed or of a level's layout shows up as a goal not reached (an error) rather than as a
bot silently walking elsewhere. See app/runner/ScriptPlayer.h for the goals.

Each file names its generator in its first member, "generated"; its "actions" are the goals,
played from the level's first frame (throne_runner --scene "Level N" --script ...), and end the run
("quit") once the level's end screen has shown.
"""
import json
import os
import sys

import generated_files

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCRIPTS = os.path.join(ROOT, "content", "scripts")
GENERATED = "written by tools/make_scripts.py from its goal lists: edit them there and run it"
PICK = "Canvas/Screen1/PickBtn"
DROP = "Canvas/Screen1/DropBtn"
SPIKE = "Canvas/Screen1/SpikeBtn"
PLAYING = "Canvas/Screen1"
COMPLETE = "Canvas/Screen4"
RATING = "Canvas/Screen6"
RATING_BACK = "Canvas/Screen6/BackBtn"
CAUGHT = "Canvas/Screen5"
FAILED = "Canvas/Screen3"


def walk(x, z, **options):
    return dict({"walkTo": [x, z]}, **options)


def until(path, shown=True, timeout=None):
    goal = {"until": path}
    if not shown:
        goal["shown"] = False
    if timeout is not None:
        goal["timeout"] = timeout
    return goal


def use(path, button=PICK):
    """Turns to the thing, waits for its button (shown while the look ray is on it), presses it."""
    return [{"face": path}, until(button, timeout=3), {"click": button}]


def the_end(screen=COMPLETE, timeout=20):
    """Waits for the level's end screen (closing the rating prompt of levels 1 to 3 first)."""
    if screen == RATING:
        return [until(RATING, timeout=timeout), {"click": RATING_BACK}, until(COMPLETE, timeout=3),
                {"wait": 0.2}, {"quit": True}]
    return [until(screen, timeout=timeout), {"wait": 0.2}, {"quit": True}]


# The player object exists once the level is loaded (the tour comes to level 1 from the menu).
ARRIVE = [until("trollerdyFPSController")]

# Each level: the goals of the win, of a loss, and of a walk straight to the throne or the way out
# that skips the level's steps (it must not win).
PLANS = {
    1: {
        "Win": ARRIVE + [walk(4, 8), walk(15.6, 8)] + use("Skull") +
               # The skull dropped in the middle of the armoury, and the player back behind it: the
               # king, coming in through the door, walks over it to get at him.
               [walk(11, 8), {"click": DROP}, walk(15.4, 8.4)] + the_end(RATING),
        "Lose": ARRIVE + [{"walkTo": "King0", "within": 1, "until": CAUGHT}] + the_end(CAUGHT),
        "Shortcut": ARRIVE + [walk(0, 15, until=CAUGHT), {"wait": 3}, {"quit": True}],
    },
    2: {
        "Win": ARRIVE + [walk(-4.5, 9), walk(-8, 9)] + use("Key") +
               # Where the king, coming out of his room, walks through the fire pit to get at him.
               [walk(-5, 9.5), walk(-3, 11), until("Portcullis/FireTrap", shown=False, timeout=20),
                # Round the fallen king, up the corridor to the bridge gate, which opens when seen.
                walk(-4.5, 14), walk(-4, 20), walk(0, 22.5), walk(0, 25.8, within=0.3), {"face": "BridgeGate", "until": RATING}]
               + the_end(RATING, timeout=5),
        "Lose": ARRIVE + [until(CAUGHT, timeout=40), {"wait": 0.2}, {"quit": True}],
        "Shortcut": ARRIVE + [walk(0, 23.5), {"face": "BridgeGate"}, {"wait": 3}, {"quit": True}],
    },
    3: {
        "Win": ARRIVE + [walk(0, 8), walk(0, 16), walk(0, 24), walk(0.5, 28.6), walk(2.5, 31), walk(0, 33),
                         until("Portal5", timeout=5),
                         # The portal takes the player to the chapel.
                         {"walkTo": [0, 38.5], "within": 0.2, "until": PLAYING, "shown": False}]
               + the_end(RATING, timeout=5),
        "Lose": ARRIVE + [{"walkTo": [-2.4, 12], "within": 0.2, "until": FAILED}, {"wait": 0.2}, {"quit": True}],
        "Shortcut": ARRIVE + [walk(-3.2, 6), {"wait": 3}, {"quit": True}],
    },
    4: {
        "Win": ARRIVE + [walk(-3, 5.6)] + use("Key2") +
               # The bell on the way in, rung in passing; on into the far corner, out of the way
               # of the king, who comes to the bell; to the lever once he has given up at it and
               # sat down.
               [walk(3, 11), walk(7.2, 11), walk(9.8, 7)] + use("bell") +
               [walk(15, 6.2), until("Canvas/Screen1/KingHint3", shown=False, timeout=10), walk(13.8, 8.3)]
               + use("Throne/Thone2", SPIKE) + the_end(COMPLETE, timeout=10),
        "Lose": ARRIVE + [until(CAUGHT, timeout=40), {"wait": 0.2}, {"quit": True}],
        "Shortcut": ARRIVE + [walk(5, 11), {"wait": 3}, {"quit": True}],
    },
    5: {
        "Win": ARRIVE + [walk(-2.5, 5)] + use("Button") +
               # Through the throne hall's door once it has lifted, round the knight to the rope.
               [walk(0, 8.5), walk(0, 12), walk(-1.5, 17.5), walk(-5.6, 17)] + the_end(COMPLETE, timeout=10),
        "Lose": ARRIVE + [walk(-2.5, 5)] + use("Button") +
                [walk(0, 8.5), walk(0, 12), {"walkTo": "Knight", "within": 0.5, "until": CAUGHT}]
                + the_end(CAUGHT, timeout=5),
        "Shortcut": ARRIVE + [walk(0, 9.2), {"wait": 3}, {"quit": True}],
    },
    6: {
        "Win": ARRIVE + [walk(0, 9.5), walk(-4.1, 10.5), until("RedRoomCube", shown=False, timeout=15),
                         # Out through the wide door as it lifts, round the knight to the cage.
                         walk(3.5, 9.5), walk(7, 9), walk(8, 5), walk(13, 5), walk(15, 10.7, within=0.3)] + use("CageDoor") +
               [walk(15, 16.5)] + the_end(COMPLETE, timeout=5),
        "Lose": ARRIVE + [until(CAUGHT, timeout=40), {"wait": 0.2}, {"quit": True}],
        "Shortcut": ARRIVE + [walk(4.4, 6), {"wait": 3}, {"quit": True}],
    },
}


# The main job's tour (scripts/run.sh): the splash skipped, the menu's reward video watched, level
# 1 chosen (timed clicks, the menu's bar taking its frames), won by its bot, and back in the menu
# level 2 chosen.
TOUR_MENU = [
    {"frame": 2, "click": "Canvas/SkipBtn"},
    {"frame": 5, "click": "Canvas/Screen0/StartBtn"},
    {"frame": 60, "call": "MainMenu", "component": "MainMenu", "operation": "Rewardpanel"},
    {"frame": 62, "click": "Canvas/RewardPanel/Box/WatchBtn"},
    {"frame": 150, "click": "Canvas/Screen2/NextBtn"},
    {"frame": 294, "click": "Canvas/Screen1/Levels123/LevelButton1"},
    {"frame": 295, "click": "Canvas/Screen1/Levels123/LevelButton1"},
    {"frame": 297, "click": "Canvas/Screen1/PlayBtn"},
]
TOUR = TOUR_MENU + [g for g in PLANS[1]["Win"] if "quit" not in g and "wait" not in g] + [
    {"click": "Canvas/Screen4/NextBtn"},
    until("Canvas/Screen1/Levels123/LevelButton2", timeout=10), {"wait": 0.5},
    {"click": "Canvas/Screen1/Levels123/LevelButton2"},
]


def write(path, goals, check, stale):
    items = ",\n".join("  " + json.dumps(g) for g in goals)
    text = "{\"generated\": %s,\n \"actions\": [\n%s\n ]}\n" % (json.dumps(GENERATED), items)
    generated_files.update(path, text, check, stale)


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for number, plans in PLANS.items():
        for kind, goals in plans.items():
            write(os.path.join(SCRIPTS, "Level %d %s.json" % (number, kind)), goals, check, stale)
    write(os.path.join(SCRIPTS, "Tour.json"), TOUR, check, stale)
    return generated_files.finish(stale, check, "tools/make_scripts.py")


if __name__ == "__main__":
    sys.exit(main())
