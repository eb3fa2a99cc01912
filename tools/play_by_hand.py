#!/usr/bin/env python3
"""A level played as a person plays it, from the splash to the level selection with the level's
coins paid, by real X input only (xdotool) into the player's window on a virtual screen.

Like a person, it watches the screen and steers by what it sees: it presses F11, the player's own
key that writes the report of that moment (the shown screens, labels and buttons, where the view
stands and where it looks), and reads it. Menus are clicked where their buttons are drawn; in the
level the mouse turns the view, W walks, E does the shown action, and each move is corrected by
the next look, so a slow or busy machine only makes the play slower. The route is the one the
level's winning bot takes (content/scripts/Level N Win.json, its walkTo / face / until / click
goals); the places of the things to face come from the level's scene file.

    tools/play_by_hand.py [--level 1|4] [--preset default] [--out DIR] [--real-clock]

The player runs frames of a fixed 0.02 s, each at least that long in real time (--real-clock: the
player's plain real-time frames, as a person starts it). Level 4 is locked on a fresh data folder:
the runner's bots win levels 1 to 3 into the same data folder first. Pictures named for what they
show go to DIR (default: the current folder), with the player's log (player.log). The exit status
is 0 when the level selection was reached with the level won and its coins paid.
Needs Xvfb and xdotool (apt-get install xvfb xdotool).
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTEXT_BUTTONS = ("PickBtn", "DropBtn", "SpikeBtn")
SCREEN = (1280, 720)
DEGREES_PER_PIXEL = 0.2  # the look's first guess; every turn is checked by the next look


class Stuck(Exception):
    pass


def log(text):
    print("play-by-hand: " + text, flush=True)


def xdo(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def scene_positions(scene_file):
    """World positions of the scene file's objects by path (position, Euler rotation and scale of
    each parent applied, Y-X-Z order as the engine turns), and the texts of its labels by path."""
    def rotate(euler, v):
        x, y, z = (math.radians(a) for a in euler)
        vx, vy, vz = v
        # Z, then X, then Y.
        vx, vy = vx * math.cos(z) - vy * math.sin(z), vx * math.sin(z) + vy * math.cos(z)
        vy, vz = vy * math.cos(x) - vz * math.sin(x), vy * math.sin(x) + vz * math.cos(x)
        vx, vz = vx * math.cos(y) + vz * math.sin(y), -vx * math.sin(y) + vz * math.cos(y)
        return [vx, vy, vz]

    found, texts = {}, {}

    def walk(o, path, frames):
        p = path + "/" + o["name"] if path else o["name"]
        for c in o.get("components", []):
            if c.get("type") == "Text" and c.get("fields", {}).get("text"):
                texts.setdefault(p, c["fields"]["text"])
        local = o.get("position", [0, 0, 0])
        at = local
        for euler, scale, origin in reversed(frames):
            at = rotate(euler, [at[i] * scale[i] for i in range(3)])
            at = [at[i] + origin[i] for i in range(3)]
        found.setdefault(p, at)
        own = frames + [(o.get("rotation", [0, 0, 0]), o.get("scale", [1, 1, 1]), local)]
        for c in o.get("children", []):
            walk(c, p, own)

    with open(scene_file) as f:
        for o in json.load(f)["objects"]:
            walk(o, "", [])
    return found, texts


class Player:
    """The window, the person's hands on it and their eyes on it."""

    def __init__(self, out, report, proc):
        self.out, self.report, self.proc = out, report, proc
        self.frame = -1
        self.pictures = 0
        self.held = set()
        self.scale = DEGREES_PER_PIXEL
        self.window = None
        deadline = time.time() + 60
        while not self.window and time.time() < deadline:
            found = subprocess.run(["xdotool", "search", "--name", "Throne Trouble"], capture_output=True, text=True)
            self.window = (found.stdout.split() or [None])[0]
            time.sleep(0.3)
        if not self.window:
            raise Stuck("no player window")
        xdo("windowmove", self.window, 0, 0)
        xdo("windowfocus", self.window)

    # ---- eyes
    def look(self, timeout=20):
        """Presses F11 and reads the report the next frame writes."""
        if self.proc.poll() is not None:
            raise Stuck("the player closed")
        xdo("key", "F11")
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                with open(self.report) as f:
                    seen = json.load(f)
                if seen.get("frame") != self.frame:
                    self.frame = seen["frame"]
                    return seen
            except (OSError, ValueError, KeyError):
                pass
            time.sleep(0.01)
        raise Stuck("no look at the screen within %d s" % timeout)

    @staticmethod
    def shown(seen, path, text=None):
        """Whether the screen shows the screen, button or moving thing at path, or a label with the
        text."""
        return (path in seen.get("screens", []) or path in seen.get("bodies", {})
                or any(b["path"] == path for b in seen.get("buttons", []))
                or (text is not None and text in seen.get("labels", [])))

    def until(self, what, test, timeout=60):
        deadline = time.time() + timeout
        while True:
            seen = self.look()
            if test(seen):
                return seen
            if time.time() > deadline:
                raise Stuck("waited %d s for %s; screens %s, labels %s" %
                            (timeout, what, seen.get("screens"), seen.get("labels")))
            time.sleep(0.1)

    def picture(self, name):
        self.pictures += 1
        shot = os.path.join(self.out, "throne-player-%d.png" % self.pictures)
        xdo("key", "F12")
        deadline = time.time() + 20
        while not os.path.exists(shot) and time.time() < deadline:
            time.sleep(0.05)
        time.sleep(0.2)
        if os.path.exists(shot):
            os.replace(shot, os.path.join(self.out, name + ".png"))
            log("picture " + name + ".png")

    # ---- hands
    def click(self, test, what, timeout=60):
        """Clicks the centre of the first shown, interactable button that test accepts."""
        def on_screen(b):
            left, top, width, height = b["rect"]
            return 0 <= left + width / 2 < SCREEN[0] and 0 <= top + height / 2 < SCREEN[1]

        def button(seen):
            return next((b for b in seen.get("buttons", []) if b["interactable"] and on_screen(b) and test(b)), None)
        seen = self.until(what, lambda s: button(s) is not None, timeout)
        left, top, width, height = button(seen)["rect"]
        xdo("mousemove", "--window", self.window, int(left + width / 2), int(top + height / 2))
        time.sleep(0.15)
        xdo("mousedown", 1)
        time.sleep(0.08)
        xdo("mouseup", 1)
        log("clicked " + what)

    def hold(self, key, down):
        if down and key not in self.held:
            xdo("keydown", key)
            self.held.add(key)
        elif not down and key in self.held:
            xdo("keyup", key)
            self.held.discard(key)

    def turn(self, yaw, pitch=0.0):
        """Moves the mouse by the pixels for yaw degrees right and pitch degrees up, in steps."""
        px, py = yaw / self.scale, -pitch / self.scale
        steps = max(1, int(max(abs(px), abs(py)) // 60) + 1)
        for _ in range(steps):
            xdo("mousemove_relative", "--", int(round(px / steps)), int(round(py / steps)))
            time.sleep(0.01)

    def press(self, key):
        xdo("key", key)


def view_of(seen):
    camera = seen.get("camera")
    if not camera:
        return None
    (x, y, z), (fx, fy, fz) = camera["position"], camera["forward"]
    return (x, y, z), math.degrees(math.atan2(fx, fz)), math.degrees(math.asin(max(-1, min(1, fy))))


def wrapped(a):
    return (a + 180) % 360 - 180


def walk_to(player, x, z, within=0.5, timeout=40):
    """Walks to (x, z) as a person does: turn toward it, hold W, look again, correct, let go in
    time."""
    deadline = time.time() + timeout
    last = None
    try:
        while True:
            seen = player.look()
            view = view_of(seen)
            if not view:
                raise Stuck("no camera")
            (cx, _, cz), yaw, _ = view
            away = math.hypot(x - cx, z - cz)
            now = time.time()
            speed = 0.0
            if last and now > last[2]:
                speed = math.hypot(cx - last[0], cz - last[1]) / (now - last[2])
            last = (cx, cz, now)
            if away <= within:
                player.hold("w", False)
                if speed < 0.6:
                    return
                continue
            error = wrapped(math.degrees(math.atan2(x - cx, z - cz)) - yaw)
            if abs(error) > 2:
                player.turn(error)
            # Let go early enough: the next look comes a moment later, and the walk coasts.
            braking = away <= within + speed * 0.35
            player.hold("w", abs(error) < 25 and not braking)
            if time.time() > deadline:
                raise Stuck("walking to (%.1f, %.1f): at (%.1f, %.1f) after %d s" % (x, z, cx, cz, timeout))
    finally:
        player.hold("w", False)


def face(player, target, timeout=20):
    deadline = time.time() + timeout
    while True:
        (cx, cy, cz), yaw, pitch = view_of(player.look())
        dx, dy, dz = target[0] - cx, target[1] - cy, target[2] - cz
        yaw_error = wrapped(math.degrees(math.atan2(dx, dz)) - yaw)
        pitch_error = math.degrees(math.atan2(dy, math.hypot(dx, dz))) - pitch
        if abs(yaw_error) < 1.5 and abs(pitch_error) < 1.5:
            return
        player.turn(yaw_error, pitch_error)
        if time.time() > deadline:
            raise Stuck("facing %s" % (target,))


def play_level(player, level):
    """The level's route from its winning bot's goals, played with the mouse, W and E."""
    with open(os.path.join(REPO, "content", "scripts", "Level %d Win.json" % level)) as f:
        goals = json.load(f)["actions"]
    places, texts = scene_positions(os.path.join(REPO, "content", "Level %d.scene.json" % level))
    names = {
        "Key2": "key-taken", "Throne/Thone2": "throne-spiked", "bell": "bell-rung", "Skull": "carrying-the-skull",
    }
    faced = None
    for goal in goals:
        if "walkTo" in goal:
            to = goal["walkTo"]
            if isinstance(to, str):
                to = [places[to][0], places[to][2]]
            walk_to(player, to[0], to[1], goal.get("within", 0.5))
        elif "face" in goal:
            faced = goal["face"]
            face(player, places[faced])
        elif "until" in goal:
            path, wanted = goal["until"], goal.get("shown", True)
            player.until(path + (" shown" if wanted else " gone"),
                         lambda s: player.shown(s, path, texts.get(path)) == wanted, max(20, 3 * goal.get("timeout", 20)))
        elif "click" in goal:
            path = goal["click"]
            if path.rsplit("/", 1)[-1] in CONTEXT_BUTTONS:
                player.press("e")
                log("E: " + path.rsplit("/", 1)[-1])
                time.sleep(0.3)
                if faced in names:
                    player.picture("level%d-%s" % (level, names.pop(faced)))
                elif path.endswith("DropBtn"):
                    player.picture("level%d-skull-dropped" % level)
            else:
                player.click(lambda b: b["path"] == path, path)
        elif "wait" in goal:
            time.sleep(goal["wait"])
        elif goal.get("quit"):
            break


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--level", type=int, choices=(1, 4), default=1)
    parser.add_argument("--preset", default="default")
    parser.add_argument("--out", default=".")
    parser.add_argument("--display", default=":77")
    parser.add_argument("--real-clock", action="store_true", help="the player's real-time frames")
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    build = os.path.join(REPO, "build", args.preset, "app")
    player_exe = os.path.join(build, "player", "throne_player")
    runner_exe = os.path.join(build, "runner", "throne_runner")
    for exe in (player_exe, runner_exe):
        if not os.access(exe, os.X_OK):
            sys.exit("play-by-hand: no %s (build the %s preset first)" % (exe, args.preset))
    env = dict(os.environ, DISPLAY=args.display)
    xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "%dx%dx24" % SCREEN],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ["DISPLAY"] = args.display
    proc = player = None
    data = tempfile.mkdtemp(prefix="throne-hand-")
    report = os.path.join(data, "report.json")
    try:
        if args.level == 4:
            for n in (1, 2, 3):
                subprocess.run([runner_exe, "--scene", "Level %d" % n, "--frames", "3000", "--script",
                                os.path.join(REPO, "content", "scripts", "Level %d Win.json" % n), "--data-dir", data],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
            log("the runner's bots won levels 1 to 3")
        time.sleep(1)
        command = [player_exe, "--data-dir", data, "--report", report]
        if not args.real_clock:
            command += ["--frames", "90000", "--real-time"]
        with open(os.path.join(out, "player.log"), "w") as player_log:
            proc = subprocess.Popen(command, cwd=out, env=env, stdout=player_log, stderr=subprocess.STDOUT)
        player = Player(out, report, proc)
        return play(player, args.level)
    except Stuck as e:
        log("stuck: %s" % e)
        if player:
            try:
                player.picture("stuck")
            except Stuck:
                pass
        return 1
    finally:
        if proc and proc.poll() is None:
            proc.terminate()
            proc.wait(10)
        xvfb.terminate()
        xvfb.wait(10)
        shutil.rmtree(data, ignore_errors=True)


def play(player, level):
    player.until("the splash", lambda s: s.get("scene") == "Splash" and s.get("buttons"))
    player.picture("splash")
    player.click(lambda b: b["text"] == "Skip", "Skip")
    player.until("the menu", lambda s: s.get("scene") == "MainMenu" and "Canvas/Screen0" in s["screens"])
    player.picture("menu-first-screen")
    player.click(lambda b: b["text"] == "Play", "Play")
    player.until("the shop", lambda s: "Canvas/Screen2" in s["screens"] and any(b["text"] == "Next" for b in s["buttons"]))
    player.picture("menu-shop")
    player.click(lambda b: b["text"] == "Next", "Next")
    player.until("the level selection", lambda s: "Canvas/Screen1" in s["screens"])
    time.sleep(0.5)
    if level > 3:
        player.picture("menu-levels-1-to-3-won")
        player.click(lambda b: b["path"].endswith("PageRightBtn"), "the second page")
        time.sleep(1.5)
    button = "Canvas/Screen1/Levels%s/LevelButton%d" % ("123" if level <= 3 else "456", level)
    player.click(lambda b: b["path"] == button, "Level %d" % level)
    time.sleep(0.3)
    player.picture("menu-level%d-chosen" % level)
    player.click(lambda b: b["path"] == "Canvas/Screen1/PlayLevel" or b["text"] == "Play", "Play")
    player.until("level %d" % level, lambda s: s.get("scene") == "Level %d" % level and "Canvas/Screen1" in s["screens"]
                 and s.get("camera"))
    player.picture("level%d-start" % level)
    play_level(player, level)
    # The completion screen (after the rating prompt of levels 1 to 3, answered by the route).
    seen = player.until("the completion screen", lambda s: "Canvas/Screen4" in s["screens"])
    player.picture("level%d-completion-with-coins" % level)
    paid = [t for t in seen.get("labels", []) if t.endswith("coins")]
    player.click(lambda b: b["path"].startswith("Canvas/Screen4/") and b["text"] == "Next", "Next")
    seen = player.until("the level selection", lambda s: s.get("scene") == "MainMenu" and "Canvas/Screen1" in s["screens"])
    time.sleep(1)
    seen = player.look()
    player.picture("menu-levels-after-level%d" % level)
    coins = seen.get("prefs", {}).get("Currency")
    won = seen.get("prefs", {}).get("Completepict%d" % level) == 1
    log("back on the level selection: level %d %s, paid %s, %s coins" %
        (level, "won" if won else "NOT won", paid[0] if paid else "nothing shown", coins))
    return 0 if won and paid else 1


if __name__ == "__main__":
    sys.exit(main())
