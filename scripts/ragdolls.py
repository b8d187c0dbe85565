#!/usr/bin/env python3
"""Writes the enemy ragdoll prefabs from the climber's: the same body parts, joints and masses,
sized and coloured for each enemy kind. Edit the climber's body or the kinds below, then run
scripts/ragdolls.py; `--check` only reports (exit 1) the prefabs that are not current.
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
PREFABS = ROOT / "assets" / "prefabs"

# The climber's colours and what each kind wears instead.
CLIMBER_COLOURS = {"dark": "#2d5fd0ff", "mid": "#3a8ef6ff", "head": "#ffd6b0ff"}

KINDS = [
    {"file": "enemy.json", "name": "Enemy", "size": 1.15, "controller": "EnemyCtrl",
     "colours": {"dark": "#8e1b1bff", "mid": "#d32f2fff", "head": "#ff8a80ff"}},
    {"file": "hive_member.json", "name": "HiveMember", "size": 0.9, "controller": "EnemyUnit",
     "colours": {"dark": "#6d1010ff", "mid": "#b71c1cff", "head": "#ef9a9aff"}},
]

# Every enemy stands in one capsule (for a size of 1), sized with the body.
CAPSULE = {"radius": 0.25, "height": 1.3, "center": [0, 0.2, 0]}


def scaled(vector, size):
    return [v * size for v in vector]


def root_components(kind, parts):
    size = kind["size"]
    return [
        {"type": "Rigidbody", "mass": 1, "drag": 2, "useGravity": False, "constraints": 120},
        {"type": "CapsuleCollider", "radius": round(CAPSULE["radius"] * size, 3),
         "height": round(CAPSULE["height"] * size, 3), "center": scaled(CAPSULE["center"], size)},
        {"type": "Animator", "controller": "anim/climber.json"},
        {"type": "CharacterCtrl", "anim": "#enemy/Animator", "bodyparts": parts},
        {"type": kind["controller"], "character": "#enemy/CharacterCtrl", "Maincol": "#enemy/CapsuleCollider"},
    ]


def body_part(part, kind):
    part = json.loads(json.dumps(part))  # a copy
    part["position"] = scaled(part["position"], kind["size"])
    part["scale"] = scaled(part["scale"], kind["size"])
    recolour = {CLIMBER_COLOURS[k]: v for k, v in kind["colours"].items()}
    for component in part["components"]:
        if component["type"] == "Renderer":
            component["color"] = recolour[component["color"]]
    return part


def prefab(climber, kind):
    character = next(c for c in climber["components"] if c["type"] == "CharacterCtrl")
    root = {"id": "enemy", "name": kind["name"], "layer": "Enemies",
            "components": root_components(kind, character["bodyparts"]),
            "children": [body_part(p, kind) for p in climber["children"]]}
    return json.dumps({"objects": [root]}, indent=1)


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        print("usage: scripts/ragdolls.py [--check]", file=sys.stderr)
        return 2
    climber = json.loads((PREFABS / "climber.json").read_text())["objects"][0]
    stale = []
    for kind in KINDS:
        path = PREFABS / kind["file"]
        text = prefab(climber, kind)
        if path.exists() and path.read_text() == text:
            continue
        if check:
            stale.append(kind["file"])
        else:
            path.write_text(text)
            print("wrote", path.relative_to(ROOT))
    if stale:
        print("not current (run scripts/ragdolls.py):", ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
