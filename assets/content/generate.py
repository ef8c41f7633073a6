#!/usr/bin/env python3
"""Writes the procedural content descriptors (models, beam effects, icons, animator controllers)
from the item sheets. Run from anywhere: python3 assets/content/generate.py. The output is
committed; rerun after adding rows to Sheets/skinList.json or Sheets/actionList.json."""
import colorsys
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)

NAMED = {
    "white": (0.95, 0.95, 0.97), "sky blue": (0.45, 0.75, 1.0), "orange": (1.0, 0.55, 0.15),
    "ice blue": (0.7, 0.9, 1.0), "yellow": (1.0, 0.9, 0.2), "teal": (0.1, 0.7, 0.65),
    "violet": (0.6, 0.35, 0.95), "indigo": (0.3, 0.25, 0.75), "silver": (0.75, 0.77, 0.8),
    "green": (0.3, 0.8, 0.35), "pink": (1.0, 0.55, 0.75), "red": (0.9, 0.15, 0.15),
    "black": (0.12, 0.12, 0.15), "gold": (1.0, 0.78, 0.2), "amber": (1.0, 0.68, 0.1),
    "purple": (0.55, 0.2, 0.7), "steel": (0.5, 0.55, 0.6), "white gold": (1.0, 0.92, 0.7),
    "calico": (0.95, 0.7, 0.4), "ivory": (0.98, 0.95, 0.85), "rust": (0.7, 0.3, 0.15),
    "rainbow": (0.9, 0.3, 0.6), "navy": (0.1, 0.15, 0.4), "brown": (0.5, 0.32, 0.18),
    "clear": (0.8, 0.95, 1.0), "grey": (0.55, 0.55, 0.58), "crimson": (0.75, 0.05, 0.2),
}


def rgba(c, a=1.0):
    return [round(c[0], 3), round(c[1], 3), round(c[2], 3), a]


def shade(c, k):
    return tuple(min(1.0, max(0.0, v * k)) for v in c)


def colour_of(note, index):
    if note in NAMED:
        return NAMED[note]
    h = (index * 0.137) % 1.0
    return colorsys.hsv_to_rgb(h, 0.6, 0.9)


def part(name, kind, pos, scale, color, rot=(0, 0, 0), emission=0.0, children=None):
    node = {"name": name, "position": list(pos), "rotation": list(rot), "scale": scale,
            "mesh": {"kind": kind, "color": rgba(color), "emission": emission}}
    if children:
        node["children"] = children
    return node


def model(index, row):
    base = colour_of(row["Color"], index)
    dark, light = shade(base, 0.55), shade(base, 1.25)
    visor = (0.2, 0.9, 1.0) if index % 3 else (1.0, 0.4, 0.3)
    body_kind = ["sphere", "cube", "cylinder"][index % 3]
    head_kind = ["sphere", "cube"][(index // 3) % 2]
    parts = [
        part("Head", head_kind, (0, 0.95, 0), 0.7, light, children=[
            part("Visor", "cube", (0, 0.05, 0.42), [0.7, 0.22, 0.12], visor, emission=0.8)]),
        part("ArmL", "cylinder", (-0.62, 0.1, 0), [0.22, 0.6, 0.22], dark, rot=(0, 0, 20)),
        part("ArmR", "cylinder", (0.62, 0.1, 0), [0.22, 0.6, 0.22], dark, rot=(0, 0, -20)),
        part("Core", "sphere", (0, 0.05, 0.45), 0.25, light, emission=1.0),
    ]
    # A trait every fifth skin shares, so the collection reads as families.
    trait = index % 5
    if trait == 1:
        parts.append(part("Antenna", "cone", (0, 1.55, 0), [0.12, 0.45, 0.12], visor, emission=0.6))
    elif trait == 2:
        parts += [part("HornL", "cone", (-0.3, 1.4, 0), [0.15, 0.4, 0.15], dark, rot=(0, 0, 25)),
                  part("HornR", "cone", (0.3, 1.4, 0), [0.15, 0.4, 0.15], dark, rot=(0, 0, -25))]
    elif trait == 3:
        parts.append(part("Cape", "cube", (0, 0.1, -0.45), [1.0, 1.2, 0.06], dark, rot=(-10, 0, 0)))
    elif trait == 4:
        parts.append(part("Halo", "cylinder", (0, 1.5, 0), [0.8, 0.04, 0.8], (1.0, 0.9, 0.5), emission=1.0))
    body = part("Body", body_kind, (0, 1.0, 0), [1.0, 1.1, 0.9], base, children=parts)
    return {"name": "Skin_%02d" % index, "displayName": row["skinName"],
            "root": {"name": "Player", "children": [body]}}


def gradient(c0, c1, a0=1.0, a1=0.0):
    return {"colorKeys": [{"time": 0, "r": c0[0], "g": c0[1], "b": c0[2]},
                          {"time": 1, "r": c1[0], "g": c1[1], "b": c1[2]}],
            "alphaKeys": [{"time": 0, "alpha": a0}, {"time": 1, "alpha": a1}]}


def emitter(slot, **kw):
    e = {"slot": slot}
    e.update(kw)
    return e


def fx(index, row):
    style = row["playerAnimatorNo"]  # the motion family also shapes the effect
    spread = [20, 35, 60, 15][style - 1]
    rate = 30 + 6 * (index % 5)
    white = (1.0, 1.0, 1.0)
    charge = {"name": "Charge", "position": [0, 1.0, 0], "children": [
        {"name": "ChargeCore", "role": "chargeFx", "scale": 0,
         "emitter": emitter("MainGradient", gradient=gradient(white, white), rate=rate, lifetime=0.6,
                            speed=1.5, size=0.5, cone=180)},
        {"name": "ChargeIn", "role": "chargeInFx", "scale": 0.5,
         "emitter": emitter("LightColor", color=[1, 1, 1, 1], rate=rate // 2, lifetime=0.5, speed=-2.5,
                            size=0.25, cone=180)},
        {"name": "ChargeOut", "role": "chargeOutFx", "scale": 1,
         "emitter": emitter("BaseColor", color=[1, 1, 1, 1], rate=12, lifetime=1.2, speed=0.6, size=1.2,
                            cone=spread)},
        {"name": "Sparks", "role": "chargeFx", "scale": 0,
         "emitter": emitter("AccentGradient", gradient=gradient(white, white), rate=rate // 3, lifetime=0.4,
                            speed=4.0, size=0.15, cone=spread)},
    ]}
    ground = {"name": "Ground", "role": "groundFx", "position": [0, 0.05, 0], "rotation": [-90, 0, 0], "scale": 0,
              "emitter": emitter("DarkColor", color=[1, 1, 1, 1], rate=16, lifetime=0.8, speed=1.0, size=1.0,
                                 cone=85)}
    swirl = {"name": "Swirl", "position": [0, 1.0, 0.6],
             "trail": {"width": 0.3, "time": 0.4, "gradient": gradient(white, white)},
             "emitter": emitter("SubGradient", gradient=gradient(white, white), rate=8, lifetime=0.5, speed=0.5,
                                size=0.3, cone=spread)}
    return {"name": "Action_%02d" % index, "displayName": row["content"], "animator": "Animator/Fx_Action",
            "root": {"name": "BeamFx", "children": [charge, ground, swirl]}}


def icon_skin(index, row):
    base = colour_of(row["Color"], index)
    return {"name": "Skin_%02d" % index, "background": rgba(shade(base, 0.35)), "shapes": [
        {"type": "circle", "center": [0.5, 0.42], "radius": 0.3, "color": rgba(base)},
        {"type": "circle", "center": [0.5, 0.74], "radius": 0.18, "color": rgba(shade(base, 1.25))},
        {"type": "rect", "min": [0.38, 0.7], "max": [0.62, 0.78], "color": [0.2, 0.9, 1.0, 1.0]},
    ]}


def icon_action(index, row):
    h = (index * 0.173) % 1.0
    c = colorsys.hsv_to_rgb(h, 0.7, 1.0)
    style = row["playerAnimatorNo"]
    shapes = [{"type": "polygon", "points": [[0.2, 0.45], [0.8, 0.5], [0.2, 0.55]], "color": rgba(c)}]
    if style == 2:
        shapes.append({"type": "polygon", "points": [[0.2, 0.25], [0.8, 0.3], [0.2, 0.35]], "color": rgba(c)})
    if style == 3:
        shapes.append({"type": "ring", "center": [0.5, 0.5], "radius": 0.32, "width": 0.05, "color": rgba(c)})
    if style == 4:
        shapes.append({"type": "circle", "center": [0.78, 0.5], "radius": 0.12, "color": [1, 1, 1, 1]})
    return {"name": "Action_%02d" % index, "background": [0.08, 0.08, 0.16, 1.0], "shapes": shapes}


def motion_states(flavour):
    """States keyed by ActionNo: 0 wait, 20 attack start, 21 attack, 22 back to wait, 30 flourish."""
    spin = {"straight": "pitch", "spin": "yaw", "flip": "pitch", "twirl": "roll"}[flavour]
    turn = 0 if flavour == "straight" else 360
    return [
        {"key": 0, "name": "Wait", "duration": 2.0, "loop": True,
         "curves": {"lift": [[0, 0], [1, 0.12], [2, 0]]}},
        {"key": 20, "name": "AttackStart", "duration": 0.35,
         "curves": {"pitch": [[0, 0], [0.35, 18]], "lift": [[0, 0], [0.35, -0.15]]}},
        {"key": 21, "name": "AttackAction", "duration": 0.6,
         "curves": {"pitch": [[0, 18], [0.12, -25], [0.6, -12]], "pulse": [[0, 0], [0.1, 0.15], [0.6, 0]],
                    spin if flavour != "straight" else "yaw": [[0, 0], [0.6, turn]]}},
        {"key": 22, "name": "AttackToWait", "duration": 0.5, "next": 0,
         "curves": {"pitch": [[0, -12], [0.5, 0]]}},
        {"key": 30, "name": "AttackSeries", "duration": 1.4, "next": 0,
         "curves": {spin: [[0, 0], [0.7, turn or 25], [1.4, turn or 0]], "lift": [[0, 0], [0.5, 0.4], [1.4, 0]],
                    "pulse": [[0, 0], [0.6, 0.1], [1.4, 0]]}},
    ]


def write(rel, doc):
    path = os.path.join(HERE, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    skins = json.load(open(os.path.join(ASSETS, "Sheets/skinList.json")))["sheets"][0]["list"]
    actions = json.load(open(os.path.join(ASSETS, "Sheets/actionList.json")))["sheets"][0]["list"]
    animators = json.load(open(os.path.join(ASSETS, "params/PlayerAnimator.json")))["CharacterAnimator"]
    for i, row in enumerate(skins):
        write("models/%s.json" % row["prefabName"].split("/")[1], model(i, row))
        write("icons/%s.json" % row["imageName"].split("/")[1], icon_skin(i, row))
    for i, row in enumerate(actions):
        write("fx/%s.json" % row["fxPrefab"].split("/")[1], fx(i, row))
        write("icons/%s.json" % row["imageName"].split("/")[1], icon_action(i, row))
    flavours = ["straight", "spin", "flip", "twirl"]
    for i, address in enumerate(animators):
        name = address.split("/")[1]
        write("animators/%s.json" % name, {"name": name, "parameter": "ActionNo", "trigger": "Change",
                                           "defaultState": 0, "states": motion_states(flavours[i % 4])})
    write("animators/Fx_Action.json", {"name": "Fx_Action", "parameter": "ActionNo", "trigger": "Change",
                                       "defaultState": 0, "states": [
        {"key": 0, "name": "Wait", "duration": 1.0, "loop": True},
        {"key": 20, "name": "AttackStart", "duration": 0.35},
        {"key": 21, "name": "AttackAction", "duration": 0.6, "events": [{"time": 0, "activate": "Swirl"}]},
        {"key": 22, "name": "AttackToWait", "duration": 0.5, "next": 0},
        {"key": 30, "name": "AttackSeries", "duration": 1.4, "next": 0}]})


if __name__ == "__main__":
    main()
