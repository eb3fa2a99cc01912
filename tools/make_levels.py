#!/usr/bin/env python3
"""Writes content/Level 1..6.scene.json from the compact castle plans below.

Every level is built from its plan and the shared templates: the player (`player`), the canvas
with its screens and buttons (`canvas`), the lights (`light`), the kings, the walls. Nothing is read
back from the scene files, so a deleted one is written again as it was. Each file says so in its
first member, "generated".

    tools/make_levels.py            rewrite the six level scenes
    tools/make_levels.py --check    exit 1 when a scene file differs from what the plans give

Units are metres; +Y is up, +Z is the player's forward at the start.
"""
import json
import math
import os
import sys

import generated_files

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CONTENT = os.path.join(ROOT, "content")

WALL_HEIGHT = 4.0
# Metres within which a king's voice (his grunt, shout and laugh) is at full volume: heard across
# a room, fading beyond.
KING_VOICE = 3.0
WALL_THICKNESS = 0.5

STONE = [0.55, 0.53, 0.5, 1]
FLOOR = [0.36, 0.3, 0.26, 1]
WOOD = [0.45, 0.28, 0.14, 1]
GOLD = [0.95, 0.78, 0.2, 1]
IRON = [0.3, 0.32, 0.36, 1]
RED = [0.8, 0.12, 0.1, 1]
BONE = [0.92, 0.9, 0.82, 1]

# The characters of the shop, by index: robe colour, crown colour, crown shape.
CHARACTERS = [
    ("King0", [0.65, 0.1, 0.12, 1], GOLD, "Cylinder"),
    ("King1", [0.15, 0.3, 0.75, 1], [0.85, 0.85, 0.9, 1], "Box"),
    ("King2", [0.15, 0.55, 0.2, 1], GOLD, "Sphere"),
    ("King3", [0.45, 0.15, 0.6, 1], [0.95, 0.55, 0.1, 1], "Capsule"),
    ("King4", [0.12, 0.12, 0.12, 1], [0.9, 0.1, 0.1, 1], "Cylinder"),
]


# The materials of the palette's colours (textures of tools/make_textures.py): a textured surface
# is tinted white or near it, the picture carries its colour; tiling is repeats a metre.
MATERIALS = {
    tuple(STONE): {"color": [1, 1, 1, 1], "texture": "StoneWall", "tiling": [0.5, 0.5]},
    tuple(FLOOR): {"color": [1, 1, 1, 1], "texture": "Flagstone", "tiling": [0.4, 0.4]},
    tuple(WOOD): {"color": [1, 1, 1, 1], "texture": "Wood", "tiling": [0.6, 0.6], "shininess": 0.15},
    tuple(IRON): {"color": [0.9, 0.92, 0.95, 1], "texture": "Iron", "tiling": [0.7, 0.7], "shininess": 0.6},
    tuple(GOLD): {"color": GOLD, "shininess": 0.8},
    tuple(RED): {"color": [0.85, 0.18, 0.15, 1], "texture": "Cloth", "tiling": [2, 2]},
    tuple(BONE): {"color": [1, 1, 1, 1], "texture": "Bone", "tiling": [2, 2], "shininess": 0.2},
}


def material(color, **extra):
    """The MeshRenderer fields of a colour: its palette material, or the plain colour."""
    fields = dict(MATERIALS.get(tuple(color), {"color": list(color)}))
    fields.update(extra)
    return fields


def mesh(shape, size, color, center=(0, 0, 0), **extra):
    """A MeshFilter and its MeshRenderer; extra sets more of the renderer's material fields."""
    filt = {"type": "MeshFilter", "fields": {"shape": shape, "size": list(size)}}
    if any(center):
        filt["fields"]["center"] = list(center)
    return [filt, {"type": "MeshRenderer", "fields": material(color, **extra)}]


def box_collider(size, trigger=False, center=None):
    fields = {"size": list(size)}
    if trigger:
        fields["isTrigger"] = True
    if center:
        fields["center"] = list(center)
    return {"type": "BoxCollider", "fields": fields}


def obj(name, position=None, components=None, children=None, tag=None, active=True, rotation=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = list(position)
    if rotation is not None:
        o["rotation"] = list(rotation)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def solid(name, position, size, color, shape="Box", obstacle=True, tag=None, extra=None, children=None, active=True):
    """A visible block that stops the player; an obstacle the kings path around."""
    comps = [box_collider(size)]
    if obstacle:
        comps.append({"type": "NavigationArea", "fields": {"walkable": False}})
    comps += mesh(shape, size, color)
    comps += extra or []
    return obj(name, position, comps, children, tag=tag, active=active)


def listener(target, component, operation, argument=None):
    item = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        item["argument"] = argument
    return item


def floor(x0, x1, z0, z1, name="Floor"):
    size = [x1 - x0, 1, z1 - z0]
    comps = [box_collider(size), {"type": "NavigationArea"}] + mesh("Box", size, FLOOR)
    return obj(name, [(x0 + x1) / 2, -0.5, (z0 + z1) / 2], comps)


def floors(rooms):
    """A floor under each room (x0, x1, z0, z1), out to its walls' middle lines and no further:
    there is no floor outside the rooms for anything to walk, fall or be dropped onto."""
    return [floor(*room, name="Floor" if i == 0 else "Floor%d" % (i + 1)) for i, room in enumerate(rooms)]


def walls(segments):
    """Axis-aligned wall segments (x0, z0, x1, z1); a doorway is a gap between two segments."""
    out = []
    for i, (x0, z0, x1, z1) in enumerate(segments):
        if x0 == x1:
            size = [WALL_THICKNESS, WALL_HEIGHT, abs(z1 - z0) + WALL_THICKNESS]
        else:
            size = [abs(x1 - x0) + WALL_THICKNESS, WALL_HEIGHT, WALL_THICKNESS]
        out.append(solid("Wall%d" % (i + 1), [(x0 + x1) / 2, WALL_HEIGHT / 2, (z0 + z1) / 2], size, STONE))
    return out


def throne(position, facing, extra_children=(), solid_cushion=False):
    """The throne; its second child is the seat pose the king is put on, facing out of the
    throne the way the throne faces. A solid cushion stops what falls on the seat."""
    x, y, z = position
    cushion = ([box_collider([1.2, 0.5, 1.2])] if solid_cushion else []) + mesh("Box", [1.2, 0.5, 1.2], RED)
    children = [
        obj("Back", [0, 1.5, -0.45], mesh("Box", [1.4, 3, 0.3], GOLD)),
        obj("Seat", [0, 0.5, 0]),
        seat_spikes(),
        obj("Cushion", [0, 0.25, 0], cushion),
        obj("BackCloth", [0, 1.55, -0.29], mesh("Box", [1.0, 2.2, 0.04], RED)),
        obj("ArmL", [-0.68, 0.8, -0.05], mesh("Box", [0.18, 0.16, 1.2], GOLD)),
        obj("ArmR", [0.68, 0.8, -0.05], mesh("Box", [0.18, 0.16, 1.2], GOLD)),
        obj("SideL", [-0.68, 0.4, -0.05], mesh("Box", [0.14, 0.8, 1.1], GOLD)),
        obj("SideR", [0.68, 0.4, -0.05], mesh("Box", [0.14, 0.8, 1.1], GOLD)),
        obj("FinialL", [-0.62, 3.12, -0.45], mesh("Sphere", [0.26, 0.26, 0.26], GOLD)),
        obj("FinialR", [0.62, 3.12, -0.45], mesh("Sphere", [0.26, 0.26, 0.26], GOLD)),
        obj("Crest", [0, 3.2, -0.45], mesh("Cylinder", [0.4, 0.1, 0.4], RED),
            rotation=[90, 0, 0]),
    ] + list(extra_children)
    return obj("Throne", [x, y, z], children=children, rotation=[0, facing, 0])


SKIN = [0.96, 0.78, 0.64, 1]
EYE_WHITE = [0.97, 0.97, 0.95, 1]
PUPIL = [0.06, 0.05, 0.05, 1]
LEATHER = [0.28, 0.17, 0.09, 1]
FUR = [0.95, 0.93, 0.88, 1]
# Each king's beard, by index, beside CHARACTERS' robe and crown.
BEARDS = [[0.93, 0.93, 0.9, 1], [0.42, 0.26, 0.12, 1], [0.82, 0.42, 0.12, 1], [0.6, 0.6, 0.62, 1],
          [0.12, 0.1, 0.1, 1]]


def scaled(node, scale):
    node["scale"] = list(scale)
    return node


def face(beard, skin=SKIN, beard_shape=True):
    """A head's face parts, in the head's frame (its centre at 0.2 above the neck, facing +Z)."""
    parts = [obj("Face", [0, 0.2, 0], mesh("Sphere", [0.52, 0.52, 0.52], skin))]
    for side, x in (("L", -0.11), ("R", 0.11)):
        parts.append(obj("Eye" + side, [x, 0.27, 0.2], mesh("Sphere", [0.12, 0.12, 0.12], EYE_WHITE)))
        parts.append(obj("Pupil" + side, [x, 0.27, 0.255], mesh("Sphere", [0.07, 0.07, 0.07], PUPIL)))
    parts.append(obj("Nose", [0, 0.19, 0.26], mesh("Sphere", [0.11, 0.11, 0.11], [0.92, 0.64, 0.54, 1])))
    if beard_shape:
        parts.append(scaled(obj("Beard", [0, 0.02, 0.14], mesh("Sphere", [0.42, 0.42, 0.42], beard)), [1, 1.15, 0.75]))
        parts.append(obj("Moustache", [0, 0.12, 0.25], mesh("Capsule", [0.08, 0.3, 0.08], beard), rotation=[0, 0, 90]))
    return parts


def arms(sleeve, hand=SKIN, shoulder=1.38, width=0.47, extra_right=()):
    """Two arms hanging from shoulder pivots (ArmL, ArmR), the animated parts."""
    out = []
    for side, x in (("L", -width), ("R", width)):
        children = [obj("Sleeve", components=mesh("Capsule", [0.24, 0.72, 0.24], sleeve, center=[0, -0.32, 0])),
                    obj("Hand", [0, -0.7, 0], mesh("Sphere", [0.2, 0.2, 0.2], hand))]
        if side == "R":
            children += list(extra_right)
        out.append(obj("Arm" + side, [x, shoulder, 0], children=children))
    return out


def feet(color=LEATHER):
    return [obj("Foot" + side, [x, 0.06, 0.08], mesh("Box", [0.2, 0.12, 0.32], color))
            for side, x in (("L", -0.18), ("R", 0.18))]


def king_look(index):
    """What king index looks like, the same in the levels and in the menu's shop: the components
    of his root (none: every part is a child) and his parts. Body (robe, belt, arms, head) pivots
    at his feet, so a clip tips him over from there; the feet step under it."""
    _, robe, crown, crown_shape = CHARACTERS[index]
    cloth = {"texture": "Cloth", "tiling": [3, 3]}
    head = obj("Head", [0, 1.58, 0], children=face(BEARDS[index]) + [
        obj("Crown", [0, 0.5, 0], mesh(crown_shape, [0.42, 0.25, 0.42], crown, shininess=0.8))])
    body = obj("Body", children=[
        obj("Robe", components=mesh("Capsule", [0.9, 1.55, 0.9], robe, center=[0, 0.78, 0], **cloth)),
        obj("Hem", [0, 0.1, 0], mesh("Cylinder", [0.96, 0.14, 0.96], FUR, texture="Cloth", tiling=[4, 4])),
        obj("Belt", [0, 0.95, 0], mesh("Cylinder", [0.93, 0.1, 0.93], GOLD)),
        head] + arms(robe))
    return [], [body] + feet()


def curve(keys):
    """A curve through (time, value) keys, with slopes that pass smoothly through each key."""
    out = []
    for i, (t, v) in enumerate(keys):
        if 0 < i < len(keys) - 1:
            slope = (keys[i + 1][1] - keys[i - 1][1]) / (keys[i + 1][0] - keys[i - 1][0])
        else:
            slope = 0
        out.append({"time": t, "value": v, "inTangent": slope, "outTangent": slope})
    return {"keys": out}


def clip(name, curves, length=1, loop=True, events=None):
    """An animation clip: curves maps (path, property) to (time, value) keys."""
    c = {"name": name, "length": length, "loop": loop,
         "curves": [{"path": path, "property": prop, "curve": curve(keys)} for (path, prop), keys in curves.items()]}
    if events:
        c["events"] = events
    return c


# The parts every king clip poses, and their rest values; a clip names those it moves.
KING_REST = {
    ("Body", "localPosition.y"): 0, ("Body", "localEulerAngles.x"): 0, ("Body", "localEulerAngles.z"): 0,
    ("Body/ArmL", "localEulerAngles.x"): 0, ("Body/ArmR", "localEulerAngles.x"): 0,
    ("Body/ArmL", "localEulerAngles.z"): 0, ("Body/ArmR", "localEulerAngles.z"): 0,
    ("Body/Head", "localEulerAngles.x"): 0,
    ("FootL", "localPosition.z"): 0.08, ("FootR", "localPosition.z"): 0.08,
    ("FootL", "localPosition.y"): 0.06, ("FootR", "localPosition.y"): 0.06,
}


def king_clip(name, moves, loop=True, length=1, dust_at=None):
    """dust_at: the time he hits the floor, when his dust flies (his ParticleSystem's Emit)."""
    curves = {key: [(0, rest), (length, rest)] for key, rest in KING_REST.items()}
    curves.update(moves)
    events = [{"time": dust_at, "operation": "Emit", "intParameter": 30}] if dust_at is not None else None
    return clip(name, curves, length, loop, events)


def swing(a, b, length=1):
    """From a to b and back over the clip, in quarters: a, mid, b, mid, a."""
    m = (a + b) / 2
    return [(0, m), (length * 0.25, a), (length * 0.5, m), (length * 0.75, b), (length, m)]


def king_clips():
    """The king's clips, by the names the game plays them by: a walk cycle, sitting on the
    throne, laughing, falling on his face (the fire), tripping backwards over the skull, terror, and
    being knocked out (the lamp)."""
    walk = {
        ("Body/ArmL", "localEulerAngles.x"): swing(-32, 32), ("Body/ArmR", "localEulerAngles.x"): swing(32, -32),
        ("FootL", "localPosition.z"): swing(0.3, -0.14), ("FootR", "localPosition.z"): swing(-0.14, 0.3),
        ("FootL", "localPosition.y"): [(0, 0.06), (0.25, 0.1), (0.5, 0.06), (1, 0.06)],
        ("FootR", "localPosition.y"): [(0, 0.06), (0.5, 0.06), (0.75, 0.1), (1, 0.06)],
        ("Body", "localPosition.y"): [(0, 0), (0.25, 0.05), (0.5, 0), (0.75, 0.05), (1, 0)],
        ("Body", "localEulerAngles.z"): swing(3, -3),
    }
    sit = {
        ("Body/ArmL", "localEulerAngles.x"): [(0, -45), (1, -45)],
        ("Body/ArmR", "localEulerAngles.x"): [(0, -45), (1, -45)],
        ("FootL", "localPosition.z"): [(0, 0.45), (1, 0.45)], ("FootR", "localPosition.z"): [(0, 0.45), (1, 0.45)],
        ("FootL", "localPosition.y"): [(0, 0.3), (1, 0.3)], ("FootR", "localPosition.y"): [(0, 0.3), (1, 0.3)],
        ("Body", "localEulerAngles.x"): [(0, -4), (1, -4)],
    }
    laugh = {
        ("Body", "localEulerAngles.x"): swing(-6, -14, 0.5),
        ("Body/Head", "localEulerAngles.x"): swing(-10, -25, 0.5),
        ("Body/ArmL", "localEulerAngles.z"): swing(-20, -35, 0.5), ("Body/ArmR", "localEulerAngles.z"): swing(20, 35, 0.5),
    }
    fall = {
        ("Body", "localEulerAngles.x"): [(0, 0), (0.15, -8), (0.55, 86), (0.65, 80), (0.75, 86), (1, 86)],
        ("Body", "localPosition.y"): [(0, 0), (0.55, 0.35), (1, 0.35)],
        ("Body/ArmL", "localEulerAngles.x"): [(0, 0), (0.5, -150), (1, -160)],
        ("Body/ArmR", "localEulerAngles.x"): [(0, 0), (0.5, -150), (1, -160)],
    }
    trip = {
        ("Body", "localEulerAngles.x"): [(0, 0), (0.15, 12), (0.6, -84), (0.7, -78), (0.8, -84), (1, -84)],
        ("Body", "localPosition.y"): [(0, 0), (0.6, 0.35), (1, 0.35)],
        ("Body/ArmL", "localEulerAngles.z"): [(0, 0), (0.4, -70), (1, -60)],
        ("Body/ArmR", "localEulerAngles.z"): [(0, 0), (0.4, 70), (1, 60)],
        ("FootL", "localPosition.z"): [(0, 0.08), (0.3, 0.4), (1, 0.3)],
    }
    terror = {
        ("Body/ArmL", "localEulerAngles.x"): [(0, -150), (1, -150)],
        ("Body/ArmR", "localEulerAngles.x"): [(0, -150), (1, -150)],
        ("Body/ArmL", "localEulerAngles.z"): swing(-10, -25, 0.3), ("Body/ArmR", "localEulerAngles.z"): swing(10, 25, 0.3),
        ("Body", "localEulerAngles.z"): swing(-2, 2, 0.3),
    }
    knocked = {
        ("Body", "localEulerAngles.z"): [(0, 0), (0.2, -10), (0.7, 84), (1, 84)],
        ("Body", "localPosition.y"): [(0, 0), (0.7, 0.35), (1, 0.35)],
        ("Body/Head", "localEulerAngles.x"): [(0, 0), (0.7, 20), (1, 20)],
    }
    return [king_clip("Mutant Walking", walk), king_clip("Sitting", sit), king_clip("Laughing", laugh),
            king_clip("Falling Flat Impact", fall, loop=False, dust_at=0.55),
            king_clip("Joyful Jump", trip, loop=False, dust_at=0.6),
            king_clip("Terrified", terror), king_clip("KnockOut", knocked, loop=False, dust_at=0.7)]


def spiked_leap():
    """Level 4's "Joyful Jump": up off the spiked seat and hopping, hands in the air, for the four
    seconds before he is knocked out (the skull's trip is a fall backwards, which from a throne
    would go through its back)."""
    hops = [(0, 0), (0.25, 0.9), (0.6, 0.15), (0.9, 0.7), (1.3, 0.1), (1.6, 0.5), (2.0, 0.05), (4, 0.05)]
    raised = [(0, 0), (0.25, -160), (2, -150), (4, -150)]
    return king_clip("Joyful Jump", {
        ("Body", "localPosition.y"): hops,
        ("FootL", "localPosition.y"): [(t, y + 0.06) for t, y in hops],
        ("FootR", "localPosition.y"): [(t, y + 0.06) for t, y in hops],
        ("Body", "localEulerAngles.x"): [(0, 0), (0.25, -10), (0.6, 5), (0.9, -8), (1.3, 4), (2, 0), (4, 0)],
        ("Body/ArmL", "localEulerAngles.x"): raised, ("Body/ArmR", "localEulerAngles.x"): raised,
    }, loop=False, length=4)


def king(index, position, throne_path="Throne", speed=0.6, fanoos=None, rotation=None, distance=3, energy=1,
         clips=None):
    """A king of the shop's character `index`. `distance` above 3 makes a tired king walk back to
    his throne instead of being put on it; `energy` is his bar's fill at the start; `clips` replace
    the kings' clips (king_clips())."""
    name = CHARACTERS[index][0]
    body, parts = king_look(index)
    fields = {
        "LEVELCOMPLETE": [listener("LevelComplete", "GameObject", "SetActive", True)],
        "distance": distance,
        "mainPlayer": "trollerdyFPSController",
        "mainThrone": throne_path,
        "snakes": "Snakes",
        "kingScream": name + "/Scream",
        "kingLauging": name + "/Laugh",
        "descriptionText1": "Canvas/Screen1/KingHint1",
        "descriptionText2": "Canvas/Screen1/KingHint2",
        "descriptionText3": "Canvas/Screen1/KingHint3",
        "descriptionText4": "Canvas/Screen1/KingHint4",
    }
    if fanoos:
        fields["fanoos"] = fanoos
    comps = [
        {"type": "NavMeshAgent", "fields": {"speed": speed, "stoppingDistance": 0.5}},
        {"type": "Rigidbody", "fields": {"isKinematic": True}},
        box_collider([1, 2, 1], trigger=True, center=[0, 1, 0]),
        {"type": "AudioSource", "fields": {"playOnAwake": False, "clip": "Ouch", "minDistance": KING_VOICE}},
        {"type": "Animation", "fields": {"playAutomatically": False, "clips": clips or king_clips()}},
        {"type": "King", "fields": fields},
        # Dust where he lands (his clips' "Emit" events).
        specks(playOnAwake=False, looping=False, rate=0, maxParticles=40, emitSize=[1, 0.1, 1.6], lifetime=1.3,
               speed=1.1, spread=75, gravity=[0, 0.15, 0], drag=2.2, startSize=0.35, endSize=0.9,
               startColor=[0.72, 0.64, 0.52, 0.55], endColor=[0.72, 0.64, 0.52, 0], additive=False),
    ] + body
    children = [
        obj("BarCanvas", [0, 2.6, 0], children=[obj("BarBack", children=[
            obj("Bar", components=[{"type": "Image", "fields": {"fillAmount": energy}}])])]),
        obj("KingCam", components=[{"type": "Camera", "enabled": False}]),
        obj("Scream", components=[{"type": "AudioSource", "enabled": False,
                                   "fields": {"clip": "Scream", "minDistance": KING_VOICE}}]),
        obj("Laugh", components=[{"type": "AudioSource", "enabled": False,
                                  "fields": {"clip": "Laugh", "minDistance": KING_VOICE}}]),
    ] + parts
    return obj(name, position, comps, children, rotation=rotation)


def kings(position, **kw):
    return [king(i, position, **kw) for i in range(len(CHARACTERS))]


# ---- the other characters: soldiers, the knight, skeletons ----------------------------------

STEEL = [0.78, 0.8, 0.84, 1]
CHAINMAIL = [0.5, 0.52, 0.56, 1]
TABARD = [0.16, 0.26, 0.66, 1]
TROUSERS = [0.26, 0.22, 0.2, 1]
SOCKET = [0.07, 0.05, 0.04, 1]
ROPE = [0.62, 0.5, 0.32, 1]
PLUME = [0.85, 0.1, 0.1, 1]
ARMOUR = {"shininess": 0.7}


def legs(color, hip=0.85, width=0.17, thickness=0.2, boot=LEATHER):
    """Two legs hanging from hip pivots (LegL, LegR), each with its boot, soles on the ground:
    the parts a march swings."""
    return [obj("Leg" + side, [x, hip, 0], children=[
        obj("Thigh", components=mesh("Capsule", [thickness, hip, thickness], color, center=[0, 0.05 - hip / 2, 0])),
        obj("Boot", [0, 0.07 - hip, 0.05], mesh("Box", [0.2, 0.14, 0.32], boot))])
        for side, x in (("L", -width), ("R", width))]


def spear():
    """Held upright in the right hand: a wooden shaft with an iron point."""
    return obj("Spear", [0, 0, 0.02], children=[
        obj("Shaft", [0, 0.45, 0], mesh("Cylinder", [0.06, 2.1, 0.06], WOOD)),
        obj("Point", [0, 1.6, 0], mesh("Capsule", [0.1, 0.32, 0.1], STEEL, **ARMOUR))])


def soldier_look():
    """A bell level's soldier: helmet, blue tabard over mail, a spear; his parts stand on his
    feet and face +Z."""
    head = scaled(obj("Head", [0, 1.5, 0], children=face(BEARDS[1], beard_shape=False) + [
        scaled(obj("Helmet", [0, 0.33, -0.01], mesh("Sphere", [0.58, 0.58, 0.58], IRON)), [1, 0.75, 1]),
        obj("Brim", [0, 0.3, 0], mesh("Cylinder", [0.72, 0.04, 0.72], IRON)),
        obj("NoseGuard", [0, 0.22, 0.27], mesh("Box", [0.05, 0.2, 0.04], IRON))]), [0.85, 0.85, 0.85])
    body = obj("Body", children=[
        obj("Mail", components=mesh("Capsule", [0.62, 0.85, 0.62], CHAINMAIL, center=[0, 1.12, 0], **ARMOUR)),
        obj("Tabard", [0, 1.05, 0], mesh("Box", [0.56, 0.72, 0.66], TABARD, texture="Cloth", tiling=[3, 3])),
        obj("Belt", [0, 0.82, 0], mesh("Cylinder", [0.66, 0.08, 0.66], LEATHER)),
        head] + arms(CHAINMAIL, shoulder=1.36, width=0.38, extra_right=[spear()]))
    return [body] + legs(TROUSERS, hip=0.82)


SOLDIER_REST = {
    ("LegL", "localEulerAngles.x"): 0, ("LegR", "localEulerAngles.x"): 0,
    ("Body/ArmL", "localEulerAngles.x"): 0, ("Body/ArmR", "localEulerAngles.x"): 0,
    ("Body", "localPosition.y"): 0, ("Body", "localEulerAngles.x"): 0,
}


def soldier_clips():
    """The soldiers' march to their fallen king (legs and arms swing, the spear arm steady), and
    standing at ease where they stop."""
    run = {
        ("LegL", "localEulerAngles.x"): swing(-35, 35, 0.6), ("LegR", "localEulerAngles.x"): swing(35, -35, 0.6),
        ("Body/ArmL", "localEulerAngles.x"): swing(30, -30, 0.6), ("Body/ArmR", "localEulerAngles.x"): swing(-8, 8, 0.6),
        ("Body", "localPosition.y"): [(0, 0), (0.15, 0.05), (0.3, 0), (0.45, 0.05), (0.6, 0)],
        ("Body", "localEulerAngles.x"): [(0, 6), (0.6, 6)],
    }
    stand = {key: [(0, rest), (1, rest)] for key, rest in SOLDIER_REST.items()}
    return [clip("KnightRunning", run, length=0.6), clip("Standing", stand)]


def sword():
    """A knight's sword in the hand, its blade pointing down ahead of him."""
    return obj("Sword", [0, -0.72, 0.04], rotation=[130, 0, 0], children=[
        obj("Grip", components=mesh("Cylinder", [0.06, 0.22, 0.06], LEATHER)),
        obj("Pommel", [0, -0.13, 0], mesh("Sphere", [0.1, 0.1, 0.1], GOLD)),
        obj("Guard", [0, 0.13, 0], mesh("Box", [0.38, 0.06, 0.07], GOLD)),
        obj("Blade", [0, 0.72, 0], mesh("Box", [0.1, 1.1, 0.025], STEEL, **ARMOUR))])


def knight_look():
    """The knight in plate: a great helm with its visor slit and a red plume, shoulder plates,
    a shield on the left arm and the sword in the right hand; his feet at 0, facing +Z."""
    helm = obj("Head", [0, 1.72, 0], children=[
        obj("Helm", [0, 0.22, 0], mesh("Cylinder", [0.46, 0.5, 0.46], STEEL, **ARMOUR)),
        obj("HelmTop", [0, 0.46, 0], mesh("Sphere", [0.46, 0.46, 0.46], STEEL, **ARMOUR)),
        obj("Visor", [0, 0.28, 0.22], mesh("Box", [0.34, 0.05, 0.04], SOCKET)),
        obj("Plume", [0, 0.72, -0.06], mesh("Capsule", [0.13, 0.45, 0.13], PLUME), rotation=[-30, 0, 0])])
    shield = obj("Shield", [-0.08, -0.45, 0.05], children=[
        obj("Board", components=mesh("Box", [0.06, 0.8, 0.62], PLUME, texture="Wood", tiling=[2, 2])),
        obj("Boss", [-0.05, 0, 0], mesh("Sphere", [0.16, 0.16, 0.16], GOLD))])
    armed = arms(STEEL, hand=IRON, shoulder=1.56, width=0.5, extra_right=[sword()])
    armed[0]["children"].append(shield)
    body = obj("Body", children=[
        obj("Cuirass", components=mesh("Capsule", [0.8, 1.0, 0.8], STEEL, center=[0, 1.22, 0], **ARMOUR)),
        obj("Skirt", [0, 0.86, 0], mesh("Cylinder", [0.84, 0.3, 0.84], CHAINMAIL, **ARMOUR)),
        obj("Belt", [0, 1.0, 0], mesh("Cylinder", [0.82, 0.08, 0.82], LEATHER)),
        obj("PauldronL", [-0.44, 1.58, 0], mesh("Sphere", [0.36, 0.36, 0.36], STEEL, **ARMOUR)),
        obj("PauldronR", [0.44, 1.58, 0], mesh("Sphere", [0.36, 0.36, 0.36], STEEL, **ARMOUR)),
        helm] + armed)
    return [body] + legs(STEEL, hip=0.9, width=0.2, thickness=0.26, boot=IRON)


def knight_clips():
    """The knight's catch: the sword goes up, the free hand reaches up at the player he lifts
    and his helm tips back to look at him; the clip ends there and he holds the pose."""
    attack = {
        ("Body/ArmR", "localEulerAngles.x"): [(0, 0), (0.3, -170), (0.6, -120), (1, -125)],
        ("Body/ArmL", "localEulerAngles.x"): [(0, 0), (0.5, -140), (1, -150)],
        ("Body/Head", "localEulerAngles.x"): [(0, 0), (0.6, -30), (1, -30)],
        ("Body", "localEulerAngles.x"): [(0, 0), (0.5, -6), (1, -6)],
    }
    return [clip("Attack", attack, loop=False)]


def bone(name, position, length, thickness=0.08, **kw):
    """A long bone hanging down from position."""
    return obj(name, position, mesh("Capsule", [thickness, length, thickness], BONE, center=[0, -length / 2, 0]), **kw)


def skeleton_look():
    """A skeleton: skull with dark eye sockets and teeth, spine, ribs, pelvis and bone limbs;
    its feet at 0, facing +Z. Body pivots at the hips, so a lunge leans it forward from there."""
    ribs = [obj("Rib%d" % (i + 1), [0, 0.3 + 0.085 * i, 0.07], mesh("Capsule", [0.055, w, 0.055], BONE),
                rotation=[0, 0, 90]) for i, w in enumerate((0.36, 0.46, 0.5, 0.48))]
    arms_ = [obj("Arm" + side, [x, 0.66, 0], rotation=[0, 0, tilt], children=[
        bone("Humerus", [0, 0, 0], 0.4),
        bone("Forearm", [0, -0.4, 0], 0.38, thickness=0.065),
        obj("Hand", [0, -0.82, 0], mesh("Box", [0.09, 0.14, 0.05], BONE))])
        for side, x, tilt in (("L", -0.27, -8), ("R", 0.27, 8))]
    body = obj("Body", [0, 0.92, 0], children=[
        scaled(obj("Pelvis", [0, 0.02, -0.02], mesh("Sphere", [0.32, 0.32, 0.32], BONE)), [1, 0.5, 0.6]),
        obj("Spine", [0, 0.36, -0.04], mesh("Cylinder", [0.07, 0.66, 0.07], BONE)),
        obj("Sternum", [0, 0.45, 0.1], mesh("Box", [0.05, 0.28, 0.03], BONE)),
        obj("Collarbone", [0, 0.66, 0.02], mesh("Capsule", [0.06, 0.56, 0.06], BONE), rotation=[0, 0, 90]),
        obj("Head", [0, 0.7, 0.02], children=skull_parts())] + ribs + arms_)
    legs_ = [obj("Leg" + side, [x, 0.92, 0], children=[
        bone("Femur", [0, 0, 0], 0.46, thickness=0.09),
        obj("Knee", [0, -0.46, 0], mesh("Sphere", [0.11, 0.11, 0.11], BONE)),
        bone("Shin", [0, -0.46, 0], 0.42),
        obj("Foot", [0, -0.89, 0.06], mesh("Box", [0.13, 0.06, 0.24], BONE))])
        for side, x in (("L", -0.12), ("R", 0.12))]
    return [body] + legs_


def skeleton_clips():
    """The grab: a lunge forward, the bony arms reaching out, the jaw dropping."""
    grab = {
        ("Bones", "localPosition.z"): [(0, 0), (0.3, 0.35), (1, 0.35)],
        ("Bones/Body", "localEulerAngles.x"): [(0, 0), (0.3, 28), (1, 24)],
        ("Bones/Body/ArmL", "localEulerAngles.x"): [(0, 0), (0.3, -100), (1, -95)],
        ("Bones/Body/ArmR", "localEulerAngles.x"): [(0, 0), (0.3, -100), (1, -95)],
        ("Bones/Body/Head/Jaw", "localPosition.y"): [(0, 0.04), (0.2, -0.03), (1, -0.03)],
        ("Bones/LegL", "localEulerAngles.x"): [(0, 0), (0.3, -30), (1, -30)],
        ("Bones/LegR", "localEulerAngles.x"): [(0, 0), (0.3, 15), (1, 15)],
    }
    return [clip("Grab", grab, loop=False)]


# ---- props that read: the skull, keys, the bell, spikes, the lamp, gates, the cage, the portal --

def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def pyramid_mesh():
    """A square pyramid on its base (side 1, height 1, base at 0): the mesh of a spike. Each
    triangle is wound so that its normal points out."""
    corners = [[-0.5, 0, -0.5], [0.5, 0, -0.5], [0.5, 0, 0.5], [-0.5, 0, 0.5]]
    apex = [0, 1, 0]
    vertices = [c for p in corners + [apex] for c in p]
    tris = [[0, 2, 1], [0, 3, 2]] + [[i, (i + 1) % 4, 4] for i in range(4)]
    out = []
    for t in tris:
        a, b, c = (vertices[3 * i:3 * i + 3] for i in t)
        n = cross([b[k] - a[k] for k in range(3)], [c[k] - a[k] for k in range(3)])
        middle = [(a[k] + b[k] + c[k]) / 3 - [0, 0.3, 0][k] for k in range(3)]
        out += t if sum(n[k] * middle[k] for k in range(3)) > 0 else [t[0], t[2], t[1]]
    return {"type": "MeshFilter", "fields": {"shape": "Mesh", "size": [1, 1, 1], "vertices": vertices, "indices": out}}


def spike(name, position, width, height, color=STEEL):
    filt = pyramid_mesh()
    filt["fields"]["size"] = [width, height, width]
    return obj(name, position, [filt, {"type": "MeshRenderer", "fields": material(color, **ARMOUR)}])


def skull_parts(socket=SOCKET):
    """A skull's parts about its middle: cranium, jaw, teeth, dark eye sockets and nose hole,
    facing +Z."""
    parts = [
        obj("Cranium", [0, 0.2, 0], mesh("Sphere", [0.36, 0.36, 0.36], BONE)),
        obj("Jaw", [0, 0.04, 0.05], mesh("Box", [0.2, 0.08, 0.17], BONE)),
        obj("Teeth", [0, 0.09, 0.14], mesh("Box", [0.17, 0.035, 0.025], EYE_WHITE)),
        obj("NoseHole", [0, 0.15, 0.17], mesh("Sphere", [0.06, 0.06, 0.06], socket))]
    for side, x in (("L", -0.075), ("R", 0.075)):
        parts.append(obj("Socket" + side, [x, 0.22, 0.14], mesh("Sphere", [0.11, 0.11, 0.11], socket)))
    return parts


def spin_clip(path, seconds, axis="y"):
    """A clip turning a part round once every `seconds`, over and over, from when its object is
    switched on."""
    rate = 360 / seconds
    turn = {"keys": [{"time": t, "value": t * rate, "inTangent": rate, "outTangent": rate} for t in (0, seconds)]}
    spin = {"name": "Spin", "length": seconds, "loop": True,
            "curves": [{"path": path, "property": "localEulerAngles." + axis, "curve": turn}]}
    return {"type": "Animation", "fields": {"playAutomatically": True, "clip": "Spin", "clips": [spin]}}


def key_look():
    """A golden key lying along X: its bow (a ring), shaft and bit; it turns slowly where it waits."""
    gold = {"shininess": 0.8}
    parts = [
        obj("Bow", [-0.16, 0, 0], mesh("Cylinder", [0.18, 0.05, 0.18], GOLD, **gold), rotation=[0, 0, 90]),
        obj("Hole", [-0.16, 0, 0], mesh("Cylinder", [0.09, 0.06, 0.09], SOCKET), rotation=[0, 0, 90]),
        obj("Shaft", [0.06, 0, 0], mesh("Cylinder", [0.05, 0.3, 0.05], GOLD, **gold), rotation=[0, 0, 90]),
        obj("Bit1", [0.17, -0.06, 0], mesh("Box", [0.05, 0.09, 0.03], GOLD, **gold)),
        obj("Bit2", [0.1, -0.05, 0], mesh("Box", [0.04, 0.07, 0.03], GOLD, **gold))]
    return [spin_clip("Model", 4)], [obj("Model", children=parts)]


def bell(position):
    """The bell, hung from its frame's beam: its object is the pivot it swings about when rung
    (its clip rings the Swing for as long as the bell sounds, then the swing dies away)."""
    x, y, z = position
    ring = {"type": "Animation", "enabled": False, "fields": {
        "playAutomatically": True, "clip": "Swing",
        "clips": [clip("Swing", {}, events=[{"time": 0, "operation": "Ring"}])]}}
    comps = [box_collider([1.2, 1.2, 1.2], center=[0, -0.4, 0]),
             {"type": "AudioSource", "fields": {"playOnAwake": False, "clip": "Bell", "minDistance": 4}},
             ring, {"type": "Swing", "fields": {"amplitude": 22, "period": 1, "seconds": 3}}]
    parts = [
        obj("Crown", [0, -0.12, 0], mesh("Cylinder", [0.3, 0.14, 0.3], GOLD, shininess=0.8)),
        obj("Shoulder", [0, -0.3, 0], mesh("Sphere", [0.66, 0.66, 0.66], GOLD, shininess=0.8)),
        obj("Waist", [0, -0.6, 0], mesh("Cylinder", [0.68, 0.56, 0.68], GOLD, shininess=0.8)),
        obj("Lip", [0, -0.9, 0], mesh("Cylinder", [0.92, 0.12, 0.92], GOLD, shininess=0.8)),
        obj("Clapper", [0, -1.0, 0], mesh("Sphere", [0.18, 0.18, 0.18], IRON))]
    frame = obj("BellFrame", [x, 0, z], children=[
        obj("PostL", [-0.85, y / 2, 0], mesh("Box", [0.16, y + 0.1, 0.16], WOOD)),
        obj("PostR", [0.85, y / 2, 0], mesh("Box", [0.16, y + 0.1, 0.16], WOOD)),
        obj("Beam", [0, y + 0.1, 0], mesh("Box", [1.9, 0.18, 0.2], WOOD))])
    return [obj("bell", [x, y, z], comps, parts, tag="PickUp"), frame]


def spike_bed():
    """An iron plate with nine spikes standing on it (Points)."""
    points = [spike("Spike%d" % (i * 3 + j + 1), [-0.3 + 0.3 * j, 0, -0.3 + 0.3 * i], 0.16, 0.34)
              for i in range(3) for j in range(3)]
    return [obj("Plate", components=mesh("Box", [0.96, 0.04, 0.96], IRON)), obj("Points", children=points)]


def seat_spikes():
    """The spikes for the throne's seat: when switched on they shoot up out of the cushion."""
    rise = {"type": "Animation", "fields": {"playAutomatically": True, "clip": "Rise", "clips": [
        clip("Rise", {("Points", "localPosition.y"): [(0, -0.36), (0.25, 0.05), (0.35, 0)]}, length=0.35, loop=False)]}}
    return obj("SeatSpikes", [0, 0.52, 0], [rise], spike_bed(), active=False)


def lantern():
    """The hanging lamp's look: a golden cage round a glowing glass, its cap and ring, the rope
    it hangs by, and its light."""
    gold = {"shininess": 0.8}
    return [
        obj("Glass", components=mesh("Sphere", [0.56, 0.56, 0.56], [1, 0.85, 0.5, 1], emissive=[0.9, 0.6, 0.25, 1])),
        obj("Band", components=mesh("Cylinder", [0.7, 0.08, 0.7], GOLD, **gold)),
        obj("Cap", [0, 0.3, 0], mesh("Cylinder", [0.5, 0.14, 0.5], GOLD, **gold)),
        obj("Top", [0, 0.42, 0], mesh("Sphere", [0.2, 0.2, 0.2], GOLD, **gold)),
        obj("Bottom", [0, -0.3, 0], mesh("Cylinder", [0.34, 0.1, 0.34], GOLD, **gold)),
        obj("Rope", [0, 0.52, 0], mesh("Cylinder", [0.05, 0.4, 0.05], ROPE)),
        obj("Glow", [0, -0.5, 0], [{"type": "Light", "fields": {"type": 1, "color": [1, 0.8, 0.5, 1],
                                                                 "intensity": 1.2, "range": 7}}])]


def lamp_rope(lamp, cleat):
    """The lamp's rope from over the lamp to a pulley on the beam, along it to the wall and down
    to its cleat: the part that stays when the lamp falls."""
    lx, ly, lz = lamp
    cx, cy, cz = cleat
    top = ly + 0.72
    pieces = [((lx, top, lz), (cx, top, lz)), ((cx, top, lz), (cx, top, cz)), ((cx, top, cz), (cx, cy, cz))]
    out = [obj("Beam", [0, top + 0.15, lz], mesh("Box", [14, 0.25, 0.25], WOOD))]
    for i, (a, b) in enumerate(pieces):
        mid = [(a[k] + b[k]) / 2 for k in range(3)]
        length = sum(abs(a[k] - b[k]) for k in range(3))
        turn = [0, 0, 90] if a[0] != b[0] else [90, 0, 0] if a[2] != b[2] else None
        out.append(obj("Rope%d" % (i + 1), mid, mesh("Cylinder", [0.05, length, 0.05], ROPE), rotation=turn))
    return obj("LampRopeLine", children=out)


def barred_door(size, color=IRON):
    """Bars in a frame, in the plane of the door: how a gate or a cage door looks."""
    width, height, _ = size
    count = max(3, int(width / 0.35))
    bars = [obj("Bar%d" % (i + 1), [-width / 2 + (i + 0.5) * width / count, 0, 0],
                mesh("Cylinder", [0.07, height, 0.07], color, **ARMOUR)) for i in range(count)]
    frame = [obj(name, [0, y, 0], mesh("Box", [width, 0.12, 0.12], color, **ARMOUR))
             for name, y in (("Top", height / 2 - 0.06), ("Middle", 0), ("Bottom", -height / 2 + 0.06))]
    return bars + frame


def plank_gate(size):
    """A gate of wooden planks held by two iron bands."""
    width, height, depth = size
    count = max(2, int(width / 0.5))
    planks = [obj("Plank%d" % (i + 1), [-width / 2 + (i + 0.5) * width / count, 0, 0],
                  mesh("Box", [width / count - 0.04, height, depth], WOOD)) for i in range(count)]
    bands = [obj("Band%d" % (i + 1), [0, y, 0], mesh("Box", [width, 0.16, depth + 0.04], IRON))
             for i, y in enumerate((-height * 0.3, height * 0.3))]
    return planks + bands


def portal_look():
    """The portal: a stone arch round a glowing disc whose swirl turns."""
    glow = [0.55, 0.35, 1.0, 1]
    swirl = [obj("Arm%d" % (i + 1), rotation=[0, 0, 60 * i], components=mesh(
        "Box", [1.9, 0.14, 0.05], [0.85, 0.75, 1, 1], emissive=[0.7, 0.6, 1, 1], castShadows=False)) for i in range(3)]
    return [spin_clip("Swirl", 2.5, axis="z")], [
        obj("Disc", rotation=[90, 0, 0], components=mesh("Cylinder", [2.1, 0.08, 2.1], glow, emissive=[0.45, 0.25, 0.95, 1],
                                                          castShadows=False)),
        obj("Swirl", [0, 0, -0.06], children=swirl),
        obj("PillarL", [-1.25, 0, 0], mesh("Box", [0.35, 2.5, 0.45], STONE)),
        obj("PillarR", [1.25, 0, 0], mesh("Box", [0.35, 2.5, 0.45], STONE)),
        obj("Lintel", [0, 1.35, 0], mesh("Box", [2.9, 0.35, 0.5], STONE)),
        obj("Shine", [0, 0, -0.8], [{"type": "Light", "fields": {"type": 1, "color": [0.6, 0.45, 1, 1],
                                                                  "intensity": 1.5, "range": 6}}]),
        # Sparks drifting off the disc, both ways.
        obj("Sparks", rotation=[90, 0, 0], components=[specks(
            emitSize=[1.9, 0.1, 1.9], rate=45, maxParticles=60, lifetime=1.1, speed=0.5, spread=180,
            gravity=[0, 0.25, 0], drag=0.8, startSize=0.14, endSize=0.02, startColor=[0.85, 0.75, 1, 1],
            endColor=[0.4, 0.25, 1, 0])])]


def specks(**fields):
    """A ParticleSystem component with the given fields (see engine/render/ParticleSystem.h)."""
    return {"type": "ParticleSystem", "fields": fields}


def flames(size, rate=30, height=1.0, most=32):
    """Fire over an area `size` (x, z metres): glowing specks rising, yellow to a fading red."""
    return specks(emitSize=[size[0], 0.05, size[1]], rate=rate, maxParticles=most, lifetime=0.8 * height,
                  speed=0.5 * height, spread=12, gravity=[0, 1.6 * height, 0], drag=0.6,
                  startSize=0.16 + 0.2 * min(size), endSize=0.05, startColor=[1, 0.72, 0.28, 0.75],
                  endColor=[0.9, 0.15, 0.02, 0])


def fire_light(range_m=7, intensity=1.8):
    return {"type": "Light", "fields": {"type": 1, "color": [1, 0.62, 0.3, 1], "intensity": intensity, "range": range_m}}


def torch(name, position, facing):
    """A torch on a wall: an iron bracket holding a wooden stick out of the wall the torch faces
    away from (facing: degrees about Y, 0 = +Z), its fire and its light."""
    return obj(name, position, rotation=[0, facing, 0], children=[
        obj("Bracket", [0, 0, -0.1], mesh("Box", [0.08, 0.08, 0.24], IRON, castShadows=False)),
        obj("Stick", [0, 0.12, 0.02], mesh("Cylinder", [0.07, 0.42, 0.07], WOOD, castShadows=False),
            rotation=[-15, 0, 0]),
        obj("Head", [0, 0.36, 0.07], mesh("Cylinder", [0.13, 0.12, 0.13], [0.18, 0.12, 0.08, 1],
                                            emissive=[0.45, 0.2, 0.05, 1], castShadows=False)),
        obj("Fire", [0, 0.44, 0.07], [flames([0.1, 0.1], rate=28, height=0.8, most=24), fire_light()])])


def ceilings(rooms):
    """Roofs over the rooms that are indoors (x0, x1, z0, z1), resting on their walls. They cast
    no shadow: the sun's look of the level stays, and nothing collides with them."""
    out = []
    for i, (x0, x1, z0, z1) in enumerate(rooms):
        size = [x1 - x0 + WALL_THICKNESS, 0.3, z1 - z0 + WALL_THICKNESS]
        out.append(obj("Ceiling%d" % (i + 1), [(x0 + x1) / 2, WALL_HEIGHT + 0.15, (z0 + z1) / 2],
                       mesh("Box", size, WOOD, castShadows=False)))
    return out


def torches(places):
    """Wall torches at (x, z, facing): 2.4 m up, on the wall behind them."""
    return [torch("Torch%d" % (i + 1), [x, 2.4, z], facing) for i, (x, z, facing) in enumerate(places)]


# The rooms that are indoors in each level, and their torches (x, z, facing) on walls clear of
# the doors. Level 1's armoury keeps its sky: it is what the player sees first, through its door.
INDOORS = {
    1: ([], [(17.75, 4, 270), (9, 13.75, 180)]),
    2: ([(-14, -6, 5, 13), (6, 14, 13, 21)], [(-13.75, 9, 90), (13.75, 17, 270), (-5.75, 4, 90)]),
    3: ([(-6, 6, 30, 40), (-12, -4, 3, 9)], [(-4, 39.75, 180), (4, 39.75, 180), (-8, 3.25, 0)]),
    4: ([(-16, -6, 8, 22), (6, 16, 5, 17)], [(-15.75, 15, 90), (15.75, 8, 270), (15.75, 14, 270)]),
    5: ([(5, 14, 1.5, 4.5)], [(6.75, 14, 270), (-6.75, 14, 90), (6.75, 22, 270), (-6.75, 22, 90)]),
    6: ([(-5, 5, 8, 18), (5, 20, 0, 13), (11, 19, 13, 20)], [(19.75, 6, 270), (12, 0.25, 0), (18.75, 16.5, 270)]),
}


def pedestal(name, x, z, top=1.35):
    return solid(name, [x, top / 2, z], [0.7, top, 0.7], STONE, obstacle=False)


def pickup(name, position, size, color, shape="Box", gravity=True, extra=None, children=None, active=True,
           model=None):
    """A thing the player takes. One that floats (a key) stays where it is put: bumping into it
    cannot knock it out of reach. A model (its first child) is drawn instead of the shape."""
    body = {"useGravity": True, "mass": 1} if gravity else {"isKinematic": True}
    comps = [box_collider(size), {"type": "Rigidbody", "fields": body}]
    comps += (mesh(shape, size, color) if model is None else []) + (extra or [])
    if model is not None:
        children = [model] + (children or [])
    return obj(name, position, comps, children, tag="PickUp", active=active)


def skull(position, reachable=True, facing=0):
    """The skull; its first child, the model, is named "Skull" too, which is what the king fears.
    Its face looks `facing` degrees round from +Z."""
    model = scaled(obj("Skull", [0, -0.24, 0], children=skull_parts(), rotation=[0, facing, 0]), [1.25, 1.25, 1.25])
    if reachable:
        return pickup("Skull", position, [0.45, 0.45, 0.45], BONE, model=model)
    # Out of reach on a high ledge: decoration only.
    comps = [box_collider([0.45, 0.45, 0.45]), {"type": "Rigidbody", "fields": {"isKinematic": True}}]
    return obj("Skull", position, comps, [model])


def golden_key(name, position):
    spin, model = key_look()
    return pickup(name, position, [0.5, 0.2, 0.2], GOLD, gravity=False, extra=spin, model=model[0])


def lifting_clip(height):
    """The "Open" clip of a gate or a cage door: it lifts the door out of the way in a second."""
    return {"type": "Animation", "fields": {"playAutomatically": False, "clip": "Open",
                                            "clips": [{"name": "Open", "length": 1, "move": [0, height, 0]}]}}


def swinging_clip(hinge, half_width, angle):
    """The "Open" clip of a door hung on a hinge at its left edge (x, z): in a second it swings
    through angle degrees about it (negative: its far edge goes toward +Z)."""
    x, z = hinge
    keys = {("", "localPosition.x"): [], ("", "localPosition.z"): [], ("", "localEulerAngles.y"): []}
    for i in range(9):
        t = i / 8
        a = angle * (3 * t * t - 2 * t * t * t)
        r = math.radians(a)
        keys[("", "localPosition.x")].append((t, round(x + half_width * math.cos(r), 4)))
        keys[("", "localPosition.z")].append((t, round(z - half_width * math.sin(r), 4)))
        keys[("", "localEulerAngles.y")].append((t, round(a, 3)))
    return {"type": "Animation", "fields": {"playAutomatically": False, "clip": "Open",
                                            "clips": [clip("Open", keys, loop=False)]}}


def bridge_gate(position, size=(2, 3, 0.3), rotation=None):
    comps = [box_collider(size), {"type": "NavigationArea", "fields": {"walkable": False}},
             lifting_clip(size[1] - 0.4)]
    return obj("BridgeGate", position, comps, plank_gate(size), rotation=rotation)


# The interface is laid out for this screen and scaled to fit any other (CanvasScaler).
REFERENCE_RESOLUTION = [1280, 720]
# On an upright phone the interface is laid out across 960 units instead of 1280: larger letters.
PORTRAIT_REFERENCE_WIDTH = 960


def scaled_canvas(name, children, extra=None):
    comps = [{"type": "Canvas"}, {"type": "CanvasScaler", "fields": {
        "referenceResolution": REFERENCE_RESOLUTION, "portraitReferenceWidth": PORTRAIT_REFERENCE_WIDTH}}]
    return obj(name, components=comps + (extra or []), children=children)


# The in-play hint labels a step can name as its own (drawn only while that step is the current one).
H1, H2, H3, H4 = ("Canvas/Screen1/KingHint%d" % i for i in (1, 2, 3, 4))


def objective_canvas(plan):
    """The objective as a checklist of the level's steps (LevelSteps ticks them off), under the prize;
    LevelSteps also keeps the in-play screen's hints to the one shown last."""
    steps = plan["steps"]
    labels = []
    for i, _ in enumerate(steps):
        label = obj("Step%d" % (i + 1), components=[
            {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1],
                                                 "anchoredPosition": [300, -122 - 36 * i], "sizeDelta": [560, 34]}},
            {"type": "Text", "fields": {"fontSize": 24, "color": [1, 1, 1, 1], "alignment": 0}}])
        labels.append(label)
    hints = ["Canvas/Screen1/" + ch["name"] for ch in child(plan["canvas"], "Screen1")["children"]
             if ch["name"] in HINTS]
    steps_component = {"type": "LevelSteps", "fields": {
        "steps": [{"text": step[0], "when": step[1], "target": step[2], "hint": step[3] if len(step) > 3 else ""}
                  for step in steps],
        "labels": ["ObjectiveCanvas/" + label["name"] for label in labels],
        "hints": hints}}
    return scaled_canvas("ObjectiveCanvas", labels, [steps_component])


def level_complete():
    return obj("LevelComplete", active=False, components=[{"type": "LEVEL"}])


def door_sound(name, position):
    """Where a door that simply goes (a listener switches it off) is heard opening."""
    return obj(name, position, [{"type": "AudioSource", "fields": {"playOnAwake": False, "clip": "Door"}}])


def level_music():
    """The levels' tune: music (the menu's "Music" switch), heard alike everywhere, under the effects."""
    return obj("Music", components=[{"type": "AudioSource", "fields": {
        "clip": "LevelMusic", "loop": True, "music": True, "spatialBlend": 0, "volume": 0.45}}])


def light(position, color=(1, 0.95, 0.85, 1), name="Light", extra=None, height=60, bearing=100):
    # The sun: high in the west, so that it reaches the floor between the walls, lights the kings'
    # faces from aside and throws their shadows across the floor (height: degrees over the
    # horizon, a light along the horizon would leave the floors unlit; bearing: the way it shines,
    # degrees from +Z toward +X).
    return obj(name, position, [{"type": "Light", "fields": {"color": list(color)}}] + (extra or []),
               rotation=[height, bearing, 0])


# ---- the shared templates: the player, the canvas ---------------------------------------------

PLAYER = "trollerdyFPSController"


def player(position, yaw, controller_fields):
    """The player: rigid body and capsule, the first-person controller and the level controller,
    the camera (with the hold point for carried things) and the point the portal turns him to."""
    fields = {
        "showTime": "Canvas/Screen1/Timer",
        "LEVELCOMPLETE": [listener("LevelComplete", "GameObject", "SetActive", True)],
        "spawnPosition": ["SpawnPoint"],
        "allScreens": ["Canvas/Screen%d" % i for i in range(7)],
        "angryKing": [c[0] for c in CHARACTERS],
        "loadingBar": "Canvas/LoadingBar",
        "pointerImg": "Canvas/Screen1/Pointer",
        "playerDeathScream": PLAYER,
        "pickBtn": "Canvas/Screen1/PickBtn",
        "dropBtn": "Canvas/Screen1/DropBtn",
        "minScale": [0.5, 0.5, 0.5],
        "totalPrice": "Canvas/Screen1/Prize",
    }
    fields.update(controller_fields)
    comps = [
        {"type": "Rigidbody", "fields": {"mass": 10, "constraints": 112}},
        {"type": "CapsuleCollider"},
        {"type": "AudioSource", "enabled": False, "fields": {"playOnAwake": True, "clip": "DeathScream"}},
        {"type": "RigidbodyFirstPersonController", "fields": {"cam": PLAYER + "/MainCamera"}},
        {"type": "PlayerPosition", "fields": fields},
    ]
    camera = obj("MainCamera", [0, 0.6, 0], [{"type": "Camera"}, {"type": "AudioListener"}],
                 [obj("Torch"), obj("HoldPoint", [0, -0.3, 1.2])], tag="MainCamera")
    return obj(PLAYER, position, comps, [camera, obj("PortalLook", [0, 0.6, 5])], rotation=[0, yaw, 0])


def ui_text(name, text="", active=True):
    return obj(name, components=[{"type": "Text", "fields": {"text": text}}], active=active)


def ui_button(name, label, target, component_type, operation, argument=None, active=True):
    press = listener(target, component_type, operation, argument)
    return obj(name, components=[{"type": "Image"}, {"type": "Button", "fields": {"onClick": [press]}}],
               children=[ui_text("Label", label)], active=active)


def controller_button(name, label, operation, argument=None, active=True):
    return ui_button(name, label, PLAYER, "PlayerPosition", operation, argument, active)


def coin_burst():
    """Coins thrown up from the middle of the screen when it shows, falling away (canvas units)."""
    return obj("Coins", components=[specks(
        texture="Coin", looping=False, duration=0.1, rate=0, burst=36, maxParticles=36, unscaledTime=True,
        lifetime=1.8, lifetimeSpread=0.2, speed=900, speedSpread=0.35, spread=40, gravity=[0, -1500, 0],
        startSize=56, endSize=44, startColor=[1, 1, 1, 1], endColor=[1, 1, 1, 0], additive=False)])


def end_screen(index, title, buttons, behind=()):
    """behind: drawn under the title and the buttons."""
    return obj("Screen%d" % index, active=False, children=list(behind) + [ui_text("Title", title)] + buttons)


def canvas(plan):
    """The level's canvas: the in-play screen (countdown, buttons, hints) and the end screens, by
    the indices the level controller switches. A plan adds objects of its own to the in-play screen
    ("extra_ui") and chooses the completion screen's buttons ("end_buttons": controller_button's
    arguments; the default is "Next")."""
    # The king's hints 1 to 3 that have a text are shown from the start, unless the level's events
    # bring them up later; the fourth always comes later.
    hints = [ui_text("KingHint%d" % (i + 1), text,
                     active=bool(text) and i < 3 and (i + 1) not in plan.get("later_hints", []))
             for i, text in enumerate(plan["hints"])]
    play = [ui_text("Timer", timer_text(plan["time"])),
            controller_button("PickBtn", "Pick up", "PickUpBtn", active=False),
            controller_button("DropBtn", "Drop", "DropBtn", active=False),
            controller_button("PauseBtn", "Pause", "ChangeScreens", 2),
            obj("Pointer", components=[{"type": "RectTransform", "fields": {"sizeDelta": [80, 60]}},
                                       {"type": "Image"}]),
            ui_text("ActionHint"),
            # The prize, labelled, with the in-play screen: the result screens say what was paid.
            ui_text("PrizeCaption", "Prize"),
            ui_text("Prize", str(plan["prize"]))] + hints
    play += plan.get("extra_ui", [])
    paid = lambda: ui_text("Paid", "+%d coins" % plan["prize"])
    menu = lambda: controller_button("MenuBtn", "Menu", "NEXT")
    restart = lambda: controller_button("RestartBtn", "Restart", "RestartBtn")
    ends = plan.get("end_buttons", [("NextBtn", "Next", "NEXT")])
    screens = [
        obj("Screen0", active=False),
        obj("Screen1", children=play),
        end_screen(2, "Paused", [controller_button("ResumeBtn", "Resume", "ChangeScreens", 1), restart(), menu()]),
        end_screen(3, "Level failed", [restart(), menu()]),
        end_screen(4, "Level complete!", [paid()] + [controller_button(*b) for b in ends], behind=[coin_burst()]),
        end_screen(5, "You were caught", [restart(), menu()]),
        end_screen(6, "Enjoying Throne Trouble?", [paid(),
            ui_button("RateBtn", "Rate us", "LevelComplete", "LEVEL", "RateUs"),
            ui_button("MoreGamesBtn", "More games", "LevelComplete", "LEVEL", "MoreGames"),
            ui_button("BackBtn", "Not now", "LevelComplete", "LEVEL", "BackBtn")]),
        obj("LoadingBar", components=[{"type": "Image", "fields": {"fillAmount": 0}}]),
    ]
    result = scaled_canvas("Canvas", screens)
    lay_out(result)
    return result


# ---- the canvas' layout (anchors are fractions of the screen, positions and sizes pixels) ----

WHITE = [1, 1, 1, 1]
BUTTON = [0.32, 0.26, 0.46, 0.95]
HINT = [1, 0.93, 0.7, 1]
SHADE = [0.05, 0.04, 0.08, 0.82]
# Hint texts of the in-play screen, one row each from the top left.
HINTS = ["KingHint1", "KingHint2", "KingHint3", "KingHint4", "FindTheBell", "KeyDescription",
         "SpikeDescription", "RescueDescription", "Hint5", "KeyFound"]


def child(node, name):
    return next((ch for ch in node.get("children", []) if ch["name"] == name), None)


def component(node, kind):
    comps = node.setdefault("components", [])
    found = next((c for c in comps if c["type"] == kind), None)
    if found is None:
        found = {"type": kind}
        # The rect first, as a laid-out UI object has it.
        comps.insert(0 if kind == "RectTransform" else len(comps), found)
    found.setdefault("fields", {})
    return found["fields"]


def place(node, anchor, position, size):
    rect = component(node, "RectTransform")
    rect.update({"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(position),
                 "sizeDelta": list(size)})


def stretch(node, bottom=0, top=1, height=0):
    rect = component(node, "RectTransform")
    rect.update({"anchorMin": [0, bottom], "anchorMax": [1, top], "anchoredPosition": [0, 0],
                 "sizeDelta": [0, height]})


def style_text(node, size, color=WHITE):
    fields = component(node, "Text")
    fields.update({"fontSize": size, "color": list(color)})


def style_button(node, anchor, position, color=BUTTON, size=(240, 90)):
    place(node, anchor, position, list(size))
    component(node, "Image").update({"color": list(color), "sprite": "Button"})
    label = child(node, "Label")
    if label:
        style_text(label, 30)


def lay_out(canvas):
    """Anchored for any screen: the reference 1280x720 is scaled to fit, so the edges' anchors
    spread the corners apart on a wider or taller screen."""
    play = child(canvas, "Screen1")
    place(child(play, "Timer"), [0.5, 1], [0, -45], [240, 64])
    style_text(child(play, "Timer"), 44)
    # The context buttons at the right, half-way up: clear of the touch sticks and jump below.
    for i, name in enumerate(["SpikeBtn", "PickBtn", "DropBtn"]):
        if child(play, name):
            style_button(child(play, name), [1, 0.5], [-170, 170 - 110 * i], size=[300, 90])
    style_button(child(play, "PauseBtn"), [1, 1], [-110, -52], size=[180, 80])
    # Nothing moves the objective pointer yet: it stays out of sight.
    pointer = component(child(play, "Pointer"), "Image")
    pointer["color"] = [1, 0.85, 0.2, 0]
    # Nor may it take the presses in the middle of the screen.
    pointer["raycastTarget"] = False
    # What E does now, under the crosshair.
    place(child(play, "ActionHint"), [0.5, 0.5], [0, -46], [640, 32])
    style_text(child(play, "ActionHint"), 22)
    # One hint is drawn at a time (LevelSteps): they share one place, low in the middle.
    for name in HINTS:
        hint = child(play, name)
        if hint:
            place(hint, [0.5, 0.3], [0, 0], [820, 40])
            style_text(hint, 26, HINT)
    if child(play, "KeyImage"):
        place(child(play, "KeyImage"), [0, 1], [214, -62], [44, 44])
        component(child(play, "KeyImage"), "Image").update({"sprite": "Key", "color": [1, 1, 1, 1], "raycastTarget": False})
    for index in (2, 3, 4, 5, 6):
        screen = child(canvas, "Screen%d" % index)
        stretch(screen)
        # Opaque enough that the level does not read through the result.
        component(screen, "Image")["color"] = list(SHADE)
        place(child(screen, "Title"), [0.5, 0.7], [0, 0], [1100, 100])
        style_text(child(screen, "Title"), 60)
        if child(screen, "Paid"):
            place(child(screen, "Paid"), [0.5, 0.7], [0, -75], [600, 50])
            style_text(child(screen, "Paid"), 36, GOLD)
        if child(screen, "Coins"):
            place(child(screen, "Coins"), [0.5, 0.55], [0, 0], [10, 10])
        buttons = [ch for ch in screen["children"] if ch["name"] not in ("Title", "Paid", "Coins")]
        for i, button in enumerate(buttons):
            style_button(button, [0.5, 0.5], [0, -40 - 110 * i])
    place(child(play, "PrizeCaption"), [0, 1], [95, -26], [150, 28])
    style_text(child(play, "PrizeCaption"), 20)
    place(child(play, "Prize"), [0, 1], [95, -62], [150, 44])
    style_text(child(play, "Prize"), 36, GOLD)
    stretch(child(canvas, "LoadingBar"), bottom=0, top=0, height=24)
    component(child(canvas, "LoadingBar"), "Image")["color"] = list(GOLD)


def timer_text(seconds):
    return "%02d:%02d" % (seconds // 60, seconds % 60)


# ---- the six levels -------------------------------------------------------------------------

def level1():
    """The skull. A throne hall and its armoury; the king chases slowly."""
    world = floors([(-6, 6, 0, 22), (6, 18, 0, 14)])               # hall, armoury
    world += walls([
        (-6, 0, 18, 0), (-6, 22, 6, 22), (-6, 0, -6, 22),        # hall: south, north, west
        (6, 0, 6, 7), (6, 9, 6, 22),                             # hall east wall, armoury door z 7..9
        (6, 14, 18, 14), (18, 0, 18, 14),                        # armoury north and east walls
    ])
    world += [
        solid("Pillar1", [-2.5, 2, 12], [1, 4, 1], STONE, shape="Cylinder"),
        solid("Pillar2", [2.5, 2, 12], [1, 4, 1], STONE, shape="Cylinder"),
        solid("Ledge", [-5.4, 3, 4], [0.7, 0.2, 1.2], STONE),
        throne([0, 0, 20], 180),
        pedestal("SkullStand", 17.3, 8),
        skull([17.3, 1.6, 8], facing=-90),
        solid("WeaponRack", [12, 1, 13.4], [3, 2, 0.4], WOOD, obstacle=False),
        bridge_gate([-5.7, 1.5, 16], rotation=[0, 90, 0]),
        obj("Snakes", active=False),
        light([0, 6, 10]),
    ]
    # Ten metres from the player, who starts facing the armoury's door.
    world += kings([0, 0, 18], speed=1.2)
    return dict(
        time=90, prize=100, start=[0, 1, 8], yaw=90, world=world,
        objective="Drop the armoury's skull in the king's way",
        steps=[("Take the skull from the armoury", "carry", "Skull"), ("Drop it in the king's way", "dropped", "Skull", H1), ("Let the king trip over it", "won", "")],
        hints=["Drop the skull where the king will walk", "The king is coming!", "", ""],
        fields={"allObjectives": ["Skull"], "skull": "Skull", "bridgeDoor": "BridgeGate", "Throne2": "Throne"})


def level2():
    """The key and the fire trap: the burning pit brings the portcullis down... or rather up."""
    world = floors([(-6, 6, 0, 24), (-1.5, 1.5, 24, 31), (-14, -6, 5, 13), (6, 14, 13, 21)])
    world += walls([
        (-6, 0, 6, 0), (-6, 0, -6, 8), (-6, 10, -6, 24), (6, 0, 6, 16), (6, 18, 6, 24),   # hall
        (-6, 24, -1.5, 24), (1.5, 24, 6, 24),                                              # hall north, corridor gap
        (-1.5, 24, -1.5, 31), (1.5, 24, 1.5, 31), (-1.5, 31, 1.5, 31),                     # bridge corridor
        (-14, 5, -6, 5), (-14, 13, -6, 13), (-14, 5, -14, 13),                             # key room
        (6, 13, 14, 13), (6, 21, 14, 21), (14, 13, 14, 21),                                # throne room
    ])
    # The fire pit lies in the hall; its parent is the portcullis of the bridge corridor, whose
    # collider the fire disables. The portcullis' bars are drawn by the pit's child, so they go
    # with the fire.
    portcullis = [0, 2, 24.6]
    pit = [0, 0.1, 13]
    bars_local = [portcullis[i] - pit[i] for i in range(3)]
    fire = obj("FireTrap", [pit[i] - portcullis[i] for i in range(3)],
               [box_collider([2, 0.6, 2], trigger=True)] + mesh("Box", [2, 0.2, 2], [0.35, 0.12, 0.05, 1],
                                                                   emissive=[0.55, 0.16, 0.02, 1]),
               [obj("PortcullisBars", bars_local, children=barred_door([3, 4, 0.2])),
                obj("Fire", [0, 0.1, 0], [flames([1.7, 1.7], rate=110, height=1.4, most=140),
                                           fire_light(range_m=8, intensity=1.6)])])
    world += [
        obj("Portcullis", portcullis, [box_collider([3, 4, 0.3])], [fire]),
        throne([10, 0, 19.5], 180),
        pedestal("KeyStand", -9.5, 9),
        golden_key("Key", [-9.5, 1.6, 9]),
        bridge_gate([0, 1.5, 28], size=(3, 3, 0.3)),
        skull([-5.4, 3.2, 2.5], reachable=False, facing=90),
        solid("Ledge", [-5.4, 2.9, 2.5], [0.7, 0.2, 1.2], STONE),
        obj("Snakes", active=False),
        light([0, 6, 12]),
    ]
    world += kings([10, 0, 17], speed=0.8)
    return dict(
        time=85, prize=150, start=[0, 1, 9], yaw=0, world=world,
        objective="Take the key, lure the king into the fire pit, open the bridge gate",
        steps=[("Take the key in the west room", "hidden", H1, H1), ("Lure the king into the fire pit", "hidden", "Portcullis/FireTrap", H2), ("Go through the bridge gate", "won", "", H3)],
        hints=["Find the gate key", "Lure the king into the fire", "Through the bridge gate!", ""],
        fields={"allObjectives": ["Key", "Portcullis/FireTrap", "BridgeGate"], "skull": "Skull",
                "bridgeDoor": "BridgeGate", "Throne2": "Throne",
                "Key": [listener("Canvas/Screen1/KingHint1", "GameObject", "SetActive", False)]})


def enemy(position):
    """A skeleton guard: it grabs a player who touches it, and the level fails. Its bones stand
    on the floor a metre below its middle, facing the way the player comes (-Z)."""
    comps = [box_collider([1.2, 2, 1.2], trigger=True),
             {"type": "Animation", "fields": {"playAutomatically": False, "clips": skeleton_clips(), "clip": "Grab"}},
             {"type": "levelComplete", "fields": {"LvlComplete": [
                 listener("Canvas/Screen1", "GameObject", "SetActive", False),
                 listener("trollerdyFPSController", "PlayerPosition", "LevelFailed")]}}]
    return obj("Enemies", position, comps, [obj("Bones", [0, -1, 0], children=skeleton_look())], rotation=[0, 180, 0])


def level3():
    """The key-finding zone, the skeletons of the gallery and the chapel portal."""
    # Gallery, library, throne room, chapel (where the portal leads).
    world = floors([(-4, 4, 0, 30), (-6, 6, 30, 40), (4, 8, 8, 19), (-12, -4, 3, 9)])
    world += walls([
        (-4, 0, 4, 0), (-4, 0, -4, 30), (4, 0, 4, 12), (4, 15, 4, 30),          # gallery, throne room door z 12..15
        (-4, 30, 1.5, 30), (3.5, 30, 4, 30),                                     # library door x 1.5..3.5, off the middle
        (-6, 30, -4, 30), (4, 30, 6, 30), (-6, 30, -6, 40), (6, 30, 6, 40), (-6, 40, 6, 40),  # library
        (4, 8, 8, 8), (4, 19, 8, 19), (8, 8, 8, 19),                            # throne room
        (-12, 3, -4, 3), (-12, 9, -4, 9), (-12, 3, -12, 9),                     # chapel (arrival)
    ])
    world += [
        solid("Shelf1", [-4.8, 1.5, 35], [1.4, 3, 4], WOOD, obstacle=True),
        solid("Shelf2", [4.8, 1.5, 35], [1.4, 3, 4], WOOD, obstacle=True),
        obj("FindtheKey", [0, 1, 33], [box_collider([4, 2, 2], trigger=True)]),
        obj("Portal5", [0, 1.25, 38.5], [box_collider([2.4, 2.5, 0.6])] + portal_look()[0], portal_look()[1],
            active=False),
        obj("PortalExit", [-8, 1, 3.5]),
        throne([6.5, 0, 13.5], 270),
        # To either side of the way up the middle; the last one stands before the library door.
        enemy([-2.4, 1, 12]),
        enemy([2.3, 1, 19]),
        enemy([2.0, 1, 26]),
        skull([-3.5, 3.2, 6], reachable=False, facing=90),
        solid("Ledge", [-3.5, 2.9, 6], [0.7, 0.2, 1.2], STONE),
        bridge_gate([-11.7, 1.5, 6], rotation=[0, 90, 0]),
        obj("Snakes", active=False),
        light([0, 6, 20]),
        light([0, 6, 35], (0.7, 0.75, 1, 1), name="ChapelLight"),
    ]
    world += kings([7.2, 0, 17.5], speed=0.9)
    return dict(
        time=72, prize=200, start=[0, 1, 2], yaw=0, world=world,
        objective="Slip past the skeletons, search the library, take the portal",
        steps=[("Slip past the skeletons to the library", "shown", H2, H1), ("Step into the portal", "won", "", H2)],
        hints=["Search the library", "The portal opens...", "", ""], later_hints=[2],
        fields={"allObjectives": ["FindtheKey", "Portal5"], "skull": "Skull", "bridgeDoor": "BridgeGate",
                "Throne2": "Throne", "spawnPosition": ["PortalExit"],
                "ringTheBell": [listener("Portal5", "GameObject", "SetActive", True)]})


def level4():
    """The bell, the spiked throne and the soldiers. A quick king chases; the key opens his throne
    room. The bell, hung beside his throne, calls him away from the player: there his energy runs
    out, and he sits down on his throne to rest. Pulled while he sits (or before), the spike lever
    beside the throne drops the spikes on his seat: he jumps up, falls, and his soldiers come
    running."""
    # Hall (start), throne room, the west wing where the king starts.
    world = floors([(-6, 6, 0, 20), (6, 16, 5, 17), (-16, -6, 8, 22)])
    world += walls([
        (-6, 0, 6, 0), (-6, 0, -6, 13), (-6, 17, -6, 22), (-6, 20, 6, 20),   # hall; west wing door z 13..17
        (6, 0, 6, 10), (6, 12, 6, 20),                                        # hall east; throne room door z 10..12
        (6, 5, 16, 5), (6, 17, 16, 17), (16, 5, 16, 17),                      # throne room
        (-16, 8, -6, 8), (-16, 22, -6, 22), (-16, 8, -16, 22),                # west wing
    ])
    # The spike lever, beside the throne on its south: a seated king does not stand before it.
    lever = obj("Thone2", [-1.2, 0.6, 0], [box_collider([0.4, 1.2, 0.4])] + mesh("Box", [0.25, 1.2, 0.25], IRON),
                children=[obj("Handle", [0, 0.6, 0.25], mesh("Box", [0.12, 0.12, 0.5], RED))])
    world += [
        # Not cut from the walkable mesh: the king finds his way to his throne once it is open.
        solid("ThroneRoomDoor", [6, 1.75, 11], [0.4, 3.5, 2], WOOD, obstacle=False),
        door_sound("ThroneRoomDoorSound", [6, 1.75, 11]),
        throne([13, 0, 11], 270, extra_children=[lever]),
        solid("Table", [-3, 0.65, 8], [1.6, 1.3, 1], WOOD, obstacle=False),
        # The chest goes with the key taken from it.
        obj("KeyChest", [-3, 1.55, 8], [box_collider([0.8, 0.5, 0.5]), {"type": "KEy", "fields": {"keyPickUp": []}}]
            + mesh("Box", [0.8, 0.5, 0.5], WOOD)),
        golden_key("Key2", [-3, 1.6, 7.2]),
        # The spike board waits on the floor by the lever until the lever drops it on the seat.
        obj("SpikesOnFloor", [12.2, 0.05, 8.7], children=spike_bed()),
        # Hung beside the throne, on the player's way in: the king who gives up at it is within
        # reach of his seat, and the player who rings it goes on into the room's far corner.
        *bell([11.5, 1.8, 8]),
        obj("DescriptionCube", [0, 1, 2]),
        obj("BellLevel", components=[{"type": "RIngTheBell", "fields": {
            "descriptionCube": "DescriptionCube", "findTheBell": "Canvas/Screen1/FindTheBell", "Bell": "bell",
            "Soldier1": "Soldier1", "Soldier2": "Soldier2"}}]),
        obj("Spikes", components=[{"type": "Spikes", "fields": {
            "Spke": "SpikesOnFloor", "spkeSeat": "Throne/SeatSpikes",
            "spikeDescription": "Canvas/Screen1/SpikeDescription",
            "rescueDescription": "Canvas/Screen1/RescueDescription",
            "keyDescription": "Canvas/Screen1/KeyDescription", "Key2": "Key2",
            "KeyImage": "Canvas/Screen1/KeyImage"}}]),
        skull([-5.4, 3.2, 3], reachable=False, facing=90),
        solid("Ledge", [-5.4, 2.9, 3], [0.7, 0.2, 1.2], STONE),
        bridge_gate([0, 1.5, 0.4]),
        obj("Snakes", active=False),
        light([0, 6, 10]),
        light([11, 6, 11], (1, 0.9, 0.75, 1), name="ThroneLight"),
    ]
    # The soldiers wait in the throne room's north corners, out of the king's and the player's way.
    for i, (x, z) in enumerate(((15.2, 16), (7, 16.2))):
        world.append(obj("Soldier%d" % (i + 1), [x, 0, z], [
            {"type": "NavMeshAgent", "fields": {"speed": 3}},
            {"type": "Animation", "fields": {"playAutomatically": False, "clips": soldier_clips()}},
            {"type": "WalkCycle", "fields": {"walk": "KnightRunning", "stand": "Standing"}}],
            soldier_look(), rotation=[0, 180, 0]))
    # Quick but soon tired: at the bell his energy runs out within a second or two, and a king who
    # tires before the bell rings walks back to his throne and waits by it.
    leap = [spiked_leap() if c["name"] == "Joyful Jump" else c for c in king_clips()]
    world += kings([-13, 0, 9.5], speed=2.4, distance=4, energy=0.08, clips=leap)
    return dict(
        time=65, prize=250, start=[0, 1, 3], yaw=0, world=world,
        objective="Take the key, ring the bell, spike the king's throne",
        # "Ring the bell" and "The king goes to the bell" are drawn whenever they are up; the
        # others with their steps.
        steps=[("Take the key from the table", "hidden", "Key2", "Canvas/Screen1/KeyDescription"),
               ("Ring the bell beside the throne", "shown", H3, "Canvas/Screen1/SpikeDescription"),
               ("Spike his throne while he rests", "shown", "Throne/SeatSpikes", H1),
               ("Let him sit on the spikes", "won", "", "Canvas/Screen1/RescueDescription")],
        hints=["Pull the spike lever while he sits", "", "The king goes to the bell: keep away", ""], later_hints=[3],
        extra_ui=[ui_button("SpikeBtn", "Spike the throne", "Spikes", "Spikes", "SpikeBtn", active=False),
                  ui_text("KeyDescription", "The key is on the table"),
                  ui_text("FindTheBell", "Ring the bell", active=False),
                  obj("KeyImage", components=[{"type": "Image"}], active=False),
                  ui_text("SpikeDescription", "Ring the bell, then pull the spike lever", active=False),
                  ui_text("RescueDescription", "The spikes are on his seat", active=False)],
        fields={"allObjectives": ["Key2", "bell", "Throne/Thone2"], "skull": "Skull", "bridgeDoor": "BridgeGate",
                "Throne2": "Throne", "spikeBtn": "Canvas/Screen1/SpikeBtn", "Spikes": "SpikesOnFloor",
                # The key's icon is what shows the key is taken.
                "descriptionChange5": "Canvas/Screen1/KeyImage",
                "Key": [listener("ThroneRoomDoor", "GameObject", "SetActive", False),
                        listener("ThroneRoomDoorSound", "AudioSource", "Play")]})


def knight(position, rotation=None):
    """The knight: his figure stands on the floor a metre below the middle of his reach."""
    comps = [box_collider([1.6, 2, 1.6], trigger=True),
             {"type": "Animation", "fields": {"playAutomatically": False,
                                              "clips": [{"name": "Strike", "length": 1}], "clip": "Strike"}},
             {"type": "KnightAttackEnemy", "fields": {"playerDying": "Knight/Dying",
                                                      "mainPlayer": "trollerdyFPSController",
                                                      "knight": "Knight/Figure"}}]
    figure = obj("Figure", [0, -1, 0], [{"type": "Animation", "fields": {
        "playAutomatically": False, "clips": knight_clips(), "clip": "Attack"}}], children=knight_look())
    dying = obj("Dying", components=[{"type": "AudioSource", "enabled": False, "fields": {"clip": "PlayerDying"}}])
    return obj("Knight", position, comps, [figure, dying], rotation=rotation)


def level5():
    """The door button, the sliding doors, the knight and the lamp over the sleeping king."""
    # Guard room (start), throne hall, the store passage the button's first door shuts.
    world = floors([(-5, 5, 0, 10), (-7, 7, 10, 26), (5, 14, 1.5, 4.5), (12, 14, 4.5, 8)])
    world += walls([
        (-5, 0, 5, 0), (-5, 0, -5, 10), (5, 0, 5, 1.5), (5, 4.5, 5, 10),  # guard room; knight passage z 1.5..4.5
        (-5, 10, -1.5, 10), (1.5, 10, 5, 10),                              # throne hall door x -1.5..1.5
        (-7, 10, -7, 26), (7, 10, 7, 26), (-7, 26, 7, 26), (-7, 10, -5, 10), (5, 10, 7, 10),  # throne hall
        (5, 1.5, 14, 1.5), (5, 4.5, 12, 4.5), (14, 1.5, 14, 8), (12, 4.5, 12, 8), (12, 8, 14, 8),  # knight passage
    ])
    fanoos_chains = ["Chain1", "Chain2", "Chain3"]
    world += [
        obj("SlidingDoor2", [0, 1.75, 10], [box_collider([3, 3.5, 0.4])] + mesh("Box", [3, 3.5, 0.4], IRON)),
        obj("SlidingDoor1", [5, -2, 3], [box_collider([0.4, 3.5, 3])] + mesh("Box", [0.4, 3.5, 3], IRON)),
        obj("Button", [-4.6, 1.6, 5], [box_collider([0.3, 0.5, 0.5])] + mesh("Box", [0.3, 0.5, 0.5], RED),
            tag="PickUp"),
        # Between the hall's door and the lamp's rope: the way round it is on the north.
        knight([-3.5, 1, 13.8], rotation=[0, 140, 0]),  # facing the hall's door
        # The falling lamp comes to rest on the seat's cushion.
        throne([0, 0, 23], 180, solid_cushion=True),
        # The box is what the king feels (and what his reaction switches off); the ball inside it
        # keeps the falling lamp on the floor.
        obj("Fanoos", [0, 3.6, 23], [box_collider([0.9, 0.6, 0.9]),
                                     {"type": "SphereCollider", "fields": {"radius": 0.28}},
                                     {"type": "Rigidbody", "fields": {"mass": 5, "useGravity": False}}],
            lantern()),
        lamp_rope([0, 3.6, 23], [-6.6, 1.9, 16]),
        obj("Chain1", [-0.4, 0.15, 21.6], [box_collider([0.2, 0.3, 0.2])] + mesh("Box", [0.2, 0.3, 0.2], IRON)),
        obj("Chain2", [0.4, 0.15, 21.6], [box_collider([0.2, 0.3, 0.2])] + mesh("Box", [0.2, 0.3, 0.2], IRON)),
        obj("Chain3", [0, 0.15, 24.4], [box_collider([0.2, 0.3, 0.2])] + mesh("Box", [0.2, 0.3, 0.2], IRON)),
        obj("RopeCleat", [-6.6, 1.5, 16], mesh("Box", [0.3, 0.8, 0.3], WOOD)),
        obj("LampRope", [-5.8, 1, 16], [box_collider([1.5, 2, 1.5], trigger=True),
                                        {"type": "levelComplete", "fields": {"LvlComplete": [
                                            listener("Fanoos", "Rigidbody", "SetUseGravity", True),
                                            listener("Fanoos", "Rigidbody", "WakeUp"),
                                            listener("LampRope", "BoxCollider", "SetEnabled", False)]}}]),
        skull([-4.4, 3.2, 1.5], reachable=False, facing=90),
        solid("Ledge", [-4.4, 2.9, 1.5], [0.7, 0.2, 1.2], STONE),
        bridge_gate([0, 1.5, 0.4]),
        obj("Snakes", active=False),
        light([0, 6, 5]),
        light([0, 6, 18], (1, 0.85, 0.6, 1), name="HallLight"),
    ]
    # The king sleeps on his throne: he is put on the seat pose.
    sleepers = kings([0, 0.5, 23], speed=1.0, fanoos=fanoos_chains, rotation=[0, 180, 0])
    for k in sleepers:
        # Asleep on the seat, off the navigation mesh: his agent stays off.
        next(c for c in k["components"] if c["type"] == "NavMeshAgent")["enabled"] = False
    world += sleepers
    return dict(
        time=36, prize=300, start=[0, 1, 5], yaw=-90, world=world,
        objective="Press the door button, pull the lamp's rope. Mind the knight",
        steps=[("Press the door button", "moved", "SlidingDoor2", H1), ("Pull the lamp's rope (mind the knight)", "moved", "Fanoos", H2), ("Let the lamp knock the king out", "won", "")],
        hints=["The king is asleep: press the door button", "Pull the lamp's rope, mind the knight", "", ""],
        fields={"allObjectives": ["Button", "LampRope"], "skull": "Skull", "bridgeDoor": "BridgeGate",
                "Throne2": "Throne", "slidingDoor1": "SlidingDoor1", "slidingDoor2": "SlidingDoor2"})


def level6():
    """The red room, the cage door, the knight and the end zone. The king is lured over the red
    cube in a corner of the red room: frightened, he is shut in (the red room's south door drops)
    while the wide door to the knight's hall, open to the start room and the red room alike, lifts:
    wherever the player is, he is not shut in with the king."""
    # Start room, red room, throne room, knight's hall, the cell with the way out.
    world = floors([(-5, 5, 0, 8), (-5, 5, 8, 18), (-5, 5, 18, 28), (5, 20, 0, 13), (11, 19, 13, 20)])
    world += walls([
        (-5, 0, 5, 0), (-5, 0, -5, 8), (5, 0, 5, 5.5),                            # start room
        (-5, 8, -1.5, 8), (1.5, 8, 5, 8),                                          # red room door x -1.5..1.5
        (-5, 8, -5, 18), (5, 10.5, 5, 18), (-5, 18, -1.5, 18), (1.5, 18, 5, 18),   # red room; throne door
        (-5, 18, -5, 28), (5, 18, 5, 28), (-5, 28, 5, 28),                         # throne room
        (5, 0, 20, 0), (20, 0, 20, 13), (5, 13, 13, 13), (17, 13, 20, 13),         # knight's hall; cell door x 13..17
        (11, 13, 11, 20), (19, 13, 19, 20), (11, 20, 19, 20),                      # cell
    ])
    # The cage door lifts out of the way; its collider goes with it.
    cage = obj("CageDoor", [15, 1.5, 13], [box_collider([4, 3, 0.3]), swinging_clip([13, 13], 2, -100)],
               barred_door([4, 3, 0.15]), tag="PickUp")
    world += [
        obj("RedRoomCube", [-2.2, 0.4, 14], [box_collider([0.8, 0.8, 0.8])] + mesh("Box", [0.8, 0.8, 0.8], RED)),
        # The pulsing red lamp, and the lightning's flash (its second light, dark between strikes).
        obj("RedLight", [0, 3.8, 13], [{"type": "Light", "fields": {"type": 1, "color": [0.2, 0.2, 0.2, 1],
                                                                  "intensity": 1.6, "range": 11}},
                                        {"type": "Light", "fields": {"type": 1, "color": [0.8, 0.85, 1, 1],
                                                                  "intensity": 0, "range": 45}},
                                        {"type": "lightiningEnvironment"}]),
        obj("Snakes", [-2.2, 0.1, 14], active=False,
            children=[obj("Snake%d" % i, [x, 0, z], mesh("Capsule", [0.2, 1.2, 0.2], [0.2, 0.6, 0.1, 1]))
                      for i, (x, z) in enumerate(((-1.2, -1), (1.2, 0.5), (0.3, 1.6)))]),
        # The red room's south door drops behind the king; the knight's hall door lifts.
        obj("SlidingDoor1", [0, 4.6, 8], [box_collider([3, 3.5, 0.4])] + mesh("Box", [3, 3.5, 0.4], IRON)),
        obj("SlidingDoor2", [5, 1.75, 8], [box_collider([0.4, 3.5, 5])] + mesh("Box", [0.4, 3.5, 5], IRON)),
        knight([10, 1, 9.5], rotation=[0, 250, 0]),  # facing the door from the red room
        cage,
        obj("Exit", [15, 1, 17], [box_collider([4, 2, 3], trigger=True),
                                  {"type": "levelComplete", "fields": {"LvlComplete": [
                                      listener("LevelComplete", "GameObject", "SetActive", True)]}}]
            + mesh("Plane", [4, 1, 3], [0.3, 0.9, 0.4, 1], center=[0, -0.98, 0])),
        throne([0, 0, 26], 180),
        skull([-4.4, 3.2, 1.5], reachable=False, facing=90),
        solid("Ledge", [-4.4, 2.9, 1.5], [0.7, 0.2, 1.2], STONE),
        bridge_gate([0, 1.5, 0.4]),
        light([0, 6, 4]),
        light([12, 6, 9], (0.85, 0.9, 1, 1), name="HallLight"),
    ]
    world += kings([0, 0, 24], speed=1.4)
    return dict(
        time=50, prize=400, start=[0, 1, 3], yaw=0, world=world,
        objective="Lure the king onto the red cube, pass the knight, open the cage",
        steps=[("Lure the king onto the red cube", "hidden", "RedRoomCube", H3), ("Slip past the knight, open the cage", "won", "", H4)],
        hints=["", "", "Lure the king onto the red cube", "Open the cage and escape"],
        # The last level: its completion leads to the ending.
        end_buttons=[("EndingBtn", "The end", "EndingAnimation")],
        fields={"allObjectives": ["RedRoomCube", "CageDoor", "Exit"], "skull": "Skull", "bridgeDoor": "BridgeGate",
                "Throne2": "Throne", "slidingDoor1": "SlidingDoor1", "slidingDoor2": "SlidingDoor2"})


LEVELS = [level1, level2, level3, level4, level5, level6]


GENERATED = "written by tools/make_levels.py from its level plans: edit the plans there and run it"


def build(number):
    plan = LEVELS[number - 1]()
    fields = dict(plan["fields"])
    fields["totaltimeRemaining"] = plan["time"]
    fields.setdefault("spawnPosition", ["SpawnPoint"])
    start = plan["start"]
    # The player first: his level controller's start picks the selected king and switches the
    # other characters off before any other component's start looks for "the" king.
    plan["canvas"] = canvas(plan)
    scene = [player(start, plan["yaw"], fields), plan["canvas"], objective_canvas(plan),
             level_complete(), level_music(), obj("SpawnPoint", start)]
    scene += plan["world"]
    rooms, places = INDOORS.get(number, ([], []))
    scene += ceilings(rooms) + torches(places)
    return {"generated": GENERATED, "name": "Level %d" % number, "objects": scene}


MENU = os.path.join(CONTENT, "MainMenu.scene.json")


MENU_THRONE = [0, 0, 4.6]


def menu_scene():
    """The main menu's scene with its shop's kings made by king_look, so that each looks as he does in
    the levels, and the throne at the back of its room that the shown king sits on (MenuThrone;
    in the shop he stands before it); the rest of the menu is the scene file's own."""
    with open(MENU) as f:
        scene = json.load(f)
    characters = next(o for o in scene["objects"] if o["name"] == "Characters")
    clips = [c for c in king_clips() if c["name"] == "Sitting"] + [king_clip("Standing", {})]
    # In the shop he stands left of the cards and their arrows, clear of them on any screen.
    characters.update(position=[-1.2, 0, 3], rotation=[0, 180, 0], components=[
        {"type": "MenuThrone", "fields": {"seat": "Throne/Seat", "shop": "Canvas/Screen2"}}])
    characters["children"] = [
        obj(CHARACTERS[i][0], None, king_look(i)[0] + [{"type": "Animation", "fields": {
            "playAutomatically": False, "clips": clips}}], king_look(i)[1], active=i == 0)
        for i in range(len(CHARACTERS))]
    # The room's walls, floor and carpet in the levels' materials.
    for name, fields in (("RoomWall", material(STONE)), ("RoomFloor", material(FLOOR)),
                         ("Carpet", {"color": [0.75, 0.2, 0.22, 1], "texture": "Carpet", "tiling": [1, 1]})):
        room = next(o for o in scene["objects"] if o["name"] == name)
        fields_of = component(room, "MeshRenderer")
        fields_of.clear()
        fields_of.update(fields)
    scene["objects"] = [o for o in scene["objects"] if o["name"] != "Throne"]
    scene["objects"].insert(scene["objects"].index(characters), throne(MENU_THRONE, 180))
    return json.dumps(scene, indent=2, ensure_ascii=False) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    generated_files.update(MENU, menu_scene(), check, stale)
    for number in range(1, len(LEVELS) + 1):
        path = os.path.join(CONTENT, "Level %d.scene.json" % number)
        text = json.dumps(build(number), indent=1) + "\n"
        generated_files.update(path, text, check, stale)
    return generated_files.finish(stale, check, "tools/make_levels.py")

if __name__ == "__main__":
    sys.exit(main())
