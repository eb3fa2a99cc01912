#!/usr/bin/env python3
"""Writes the bots' scripts content/scripts/Level N Win.json, Level N Lose.json and
Level N Shortcut.json from the step lists below (--check: exit 1 when a file differs from them):
real input only (the look and walk axes and clicks on the buttons the player sees), played from
the level's first frame (throne_runner --scene "Level N" --script ...). Each file names its
generator in its first member, "generated"; its "actions" are the runner's timed actions.

Steps: ("walk", frames) holds "Vertical" at 1, ("back", frames) at -1, ("strafe", frames) holds
"Horizontal" at 1 (negative frames: to the left); each is followed by `settle` frames standing
still. ("turn", degrees) turns with "Mouse X" in one frame (sensitivity 2; positive turns right),
("look", degrees) pitches with "Mouse Y" (positive looks up). ("wait", frames); ("click", path). The last item, a release of the walk stick, marks the end.
"""
import json
import os
import sys

import generated_files

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCRIPTS = os.path.join(ROOT, "content", "scripts")
GENERATED = "written by tools/make_scripts.py from its step lists: edit them there and run it"
SETTLE = 20
PICK = "Canvas/Screen1/PickBtn"
DROP = "Canvas/Screen1/DropBtn"
SPIKE = "Canvas/Screen1/SpikeBtn"
RATING_BACK = "Canvas/Screen6/BackBtn"


def compile_steps(steps, first_frame=2):
    frame = first_frame
    items = []

    def axis(name, value):
        items.append({"frame": frame, "axis": name, "value": value})

    for step in steps:
        kind = step[0]
        if kind in ("walk", "back", "strafe"):
            frames = step[1]
            name = "Horizontal" if kind == "strafe" else "Vertical"
            value = -1 if kind == "back" else 1
            if frames < 0:
                value, frames = -value, -frames
            axis(name, value)
            frame += frames
            axis(name, 0)
            frame += step[2] if len(step) > 2 else SETTLE
        elif kind in ("turn", "look"):
            axis("Mouse X" if kind == "turn" else "Mouse Y", step[1] / 2)
            frame += 1
            axis("Mouse X" if kind == "turn" else "Mouse Y", 0)
            frame += 1
        elif kind == "wait":
            frame += step[1]
        elif kind == "click":
            items.append({"frame": frame, "click": step[1]})
            frame += 1
        else:
            raise ValueError(step)
    # The script's end: the runner plays it to here (and a little past, see the tests).
    axis("Vertical", 0)
    return items


# Each level: the steps of the win, of the loss, and of a walk straight to the throne or the end
# that skips the level's steps (it must not win).
PLANS = {
    1: {
        "Win": [("turn", 90), ("walk", 115), ("click", PICK), ("turn", 180), ("walk", 30),
                ("click", DROP), ("back", 60), ("wait", 1200), ("click", RATING_BACK)],
        "Lose": [("walk", 40), ("wait", 300)],
        "Shortcut": [("walk", 60), ("wait", 400)],
    },
    2: {
        "Win": [("turn", -90), ("walk", 52), ("click", PICK), ("turn", 180), ("walk", 20), ("turn", -90),
                ("wait", 600), ("walk", 100), ("turn", 90), ("walk", 30), ("turn", -90), ("walk", 30), ("wait", 150),
                ("click", RATING_BACK)],
        "Lose": [("wait", 1200)],
        "Shortcut": [("walk", 150), ("wait", 300)],
    },
    3: {
        "Win": [("strafe", 40), ("walk", 195), ("strafe", -40), ("walk", 40), ("wait", 150), ("walk", 50),
                ("wait", 200), ("click", RATING_BACK)],
        "Lose": [("walk", 100), ("wait", 300)],
        "Shortcut": [("walk", 70), ("turn", 90), ("walk", 30), ("wait", 300)],
    },
    4: {
        "Win": [("turn", -90), ("walk", 24), ("turn", 90), ("walk", 15), ("click", PICK),
                ("turn", 90), ("walk", 24), ("turn", -90), ("walk", 50), ("turn", 90), ("walk", 80),
                ("click", SPIKE), ("turn", 180), ("walk", 79), ("turn", 90), ("walk", 80), ("click", PICK),
                ("wait", 250)],
        "Lose": [("turn", -60), ("walk", 60), ("wait", 1800)],
        "Shortcut": [("walk", 150), ("wait", 300)],
    },
    5: {
        "Win": [("turn", -90), ("walk", 20), ("click", PICK), ("wait", 100), ("turn", 180), ("walk", 20),
                ("turn", -90), ("walk", 85), ("turn", -90), ("walk", 45), ("wait", 300)],
        "Lose": [("turn", 180), ("walk", 20), ("turn", -90), ("walk", 80), ("wait", 200)],
        "Shortcut": [("walk", 150), ("wait", 300)],
    },
    6: {
        "Win": [("wait", 650), ("turn", 90), ("walk", 115), ("turn", -90), ("walk", 40), ("click", PICK),
                ("walk", 40, 150)],
        "Lose": [("wait", 650), ("turn", 105), ("walk", 75), ("wait", 200)],
        "Shortcut": [("turn", 90), ("walk", 120), ("wait", 300)],
    },
}


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for number, plans in PLANS.items():
        for kind, steps in plans.items():
            path = os.path.join(SCRIPTS, "Level %d %s.json" % (number, kind))
            items = ",\n".join("  " + json.dumps(i) for i in compile_steps(steps))
            text = "{\"generated\": %s,\n \"actions\": [\n%s\n ]}\n" % (json.dumps(GENERATED), items)
            generated_files.update(path, text, check, stale)
    return generated_files.finish(stale, check, "tools/make_scripts.py")

if __name__ == "__main__":
    sys.exit(main())
