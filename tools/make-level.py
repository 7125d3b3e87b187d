#!/usr/bin/env python3
"""Lays out the shipped level: the `Level` object of assets/scenes/Gameplay.scene.json.

The level is a straight road along +z with three lanes (x = -2.6, 0, 2.6). It is made of sections, each a
row of three gates, one or two rows of tool pickups and a row of task stations, each station woken by one
gate of its section; two boxing sections end in a boxer standing across the road, whose `percentRestart`
brings a hit character back just before that section's boxing gates and gloves. Crates on the road break
when the character runs into them. The stations' figures and props stand between the lanes (x = -1.3 or
1.3), beside the lane whose trigger they own, so that the character turns to them and then runs past them.

The rest of the scene file (cameras, light, the character, the HUD) is kept as it is. Only the Python
standard library is used; the output is the same on every run: python3 tools/make-level.py
"""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCENE = os.path.join(ROOT, "assets", "scenes", "Gameplay.scene.json")

LANES = {"L": -2.6, "C": 0.0, "R": 2.6}
# Where a station's figure and props stand for the trigger of each lane.
BESIDE = {"L": -1.3, "R": 1.3}
LENGTH = 480.0  # the track, from z = 0
FINISH = 478.0  # just before the end of the track, where the character stops under the banner

# Sections: the gates' row (job per lane), the pickup rows (kind per lane, None for no pickup), the station
# row (kind per lane, and the side its props stand on) and, per station, the lane of the gate that wakes it.
SECTIONS = [
    {"gates": 14, "jobs": ("Doctor", "Chef", "Artist"),
     "pickups": [(24, ("Doctor", "Chef", "Artist")), (31, ("Doctor", "Chef", "Artist"))],
     "stations": 44, "kinds": {"L": ("Doctor", "L", "L"), "C": ("Chef", "R", "C"), "R": ("Artist", "R", "R")}},
    {"gates": 62, "jobs": ("Worker", "None", "Fireman"),
     "pickups": [(72, ("Worker", "Fireman", "Boxing")), (79, ("Worker", "Artist", "Doctor"))],
     "stations": 92, "kinds": {"L": ("Worker", "L", "L"), "C": ("Chef", "L", "C"), "R": ("Doctor", "R", "R")}},
    {"gates": 108, "jobs": ("Chef", "Artist", "Doctor"),
     "pickups": [(118, ("Chef", "Artist", "Doctor")), (125, ("Chef", "Worker", "Doctor"))],
     "stations": 138, "kinds": {"L": ("Chef", "L", "L"), "C": ("Artist", "R", "C"), "R": ("Doctor", "R", "R")}},
    {"gates": 154, "jobs": ("Artist", "Doctor", "Chef"),
     "pickups": [(164, ("Doctor", "Chef", "Artist")), (171, ("Boxing", "Fireman", "Worker"))],
     "stations": 184, "kinds": {"L": ("Artist", "L", "L"), "C": ("Doctor", "L", "C"), "R": ("Chef", "R", "R")}},
    {"gates": 200, "jobs": ("Boxing", "Fireman", "Boxing"),
     "pickups": [(210, ("Boxing", "Worker", "Boxing"))],
     "boxer": 226, "restart": 194},
    {"gates": 244, "jobs": ("Doctor", "Worker", "Artist"),
     "pickups": [(254, ("Doctor", "Worker", "Artist")), (261, ("Doctor", "Worker", "Artist"))],
     "stations": 274, "kinds": {"L": ("Doctor", "L", "L"), "C": ("Worker", "R", "C"), "R": ("Artist", "R", "R")}},
    {"gates": 290, "jobs": ("Boxing", "Chef", "Fireman"),
     "pickups": [(300, ("Fireman", "Chef", "Worker")), (307, ("Doctor", "Boxing", "Chef"))],
     "stations": 320, "kinds": {"L": ("Doctor", "L", "L"), "C": ("Chef", "R", "C"), "R": ("Artist", "R", "R")}},
    {"gates": 336, "jobs": ("Artist", "Doctor", "Chef"),
     "pickups": [(346, ("Artist", "Doctor", "Chef")), (353, ("Artist", "Doctor", "Chef"))],
     "stations": 366, "kinds": {"L": ("Artist", "L", "L"), "C": ("Doctor", "L", "C"), "R": ("Chef", "R", "R")}},
    {"gates": 382, "jobs": ("Artist", "Chef", "Worker"),
     "pickups": [(392, ("Artist", "Chef", "Worker")), (399, ("Artist", "Chef", "Worker"))],
     "stations": 412, "kinds": {"L": ("Artist", "L", "L"), "C": ("Chef", "R", "C"), "R": ("Worker", "R", "R")}},
    {"gates": 428, "jobs": ("Boxing", "Doctor", "Boxing"),
     "pickups": [(438, ("Boxing", "Chef", "Boxing"))],
     "boxer": 454, "restart": 422},
]
CRATES = [(52, "LCR"), (146, "LR"), (236, "C"), (282, "LCR"), (374, "LR")]

W = 118


def one(v):
    return json.dumps(v, separators=(", ", ": "))


def fmt(v, col):
    """JSON text of v, written from column col: on one line when it fits, else one member a line."""
    s = one(v)
    if col + len(s) <= W or not isinstance(v, (dict, list)) or not v:
        return s
    inner = col + 1
    if isinstance(v, list):
        return "[" + (",\n" + " " * inner).join(fmt(x, inner) for x in v) + "]"
    parts = []
    for k, x in v.items():
        key = json.dumps(k) + ": "
        if k == "children" and isinstance(x, list) and x:
            pad = inner + 2
            parts.append(key + "[\n" + " " * pad + (",\n" + " " * pad).join(fmt(y, pad) for y in x) + "]")
        else:
            parts.append(key + fmt(x, inner + len(key)))
    return "{" + (",\n" + " " * inner).join(parts) + "}"


def num(x):
    return int(x) if float(x).is_integer() else round(x, 3)


def mesh(name, mesh_type, color, position, scale, rotation=None, shadows=True):
    t = {"position": [num(c) for c in position]}
    if rotation:
        t["rotation"] = rotation
    t["scale"] = [num(c) for c in scale]
    fields = {"mesh": mesh_type, "color": color}
    if not shadows:
        fields["castShadows"] = False
    return {"name": name, "transform": t, "components": [{"type": "Render.MeshRenderer", "fields": fields}]}


def placed(prefab, name, position, overrides=None):
    o = {"prefab": prefab, "name": name, "transform": {"position": [num(c) for c in position]}}
    if overrides:
        o["overrides"] = overrides
    return o


def lane_name(x):
    return {-2.6: "L", 0.0: "C", 2.6: "R"}[x]


def build():
    gates, tools, stations, boxers, props = [], [], [], [], []
    for s in SECTIONS:
        woken = {}  # gate lane -> station path
        if "stations" in s:
            z = s["stations"]
            for lane, (kind, side, gate_lane) in s["kinds"].items():
                x = BESIDE[side]
                name = f"{kind}Station{lane}{z}"
                center = [num(LANES[lane] - x), 1.5, -1]
                stations.append(placed(f"{kind}Station", name, (x, 0, z),
                                       [{"type": "Physics.BoxCollider", "fields": {"center": center}}]))
                woken[gate_lane] = f"Gameplay/Level/Stations/{name}"
        for lane, job in zip("LCR", s["jobs"]):
            fields = {"gateJobType": job}
            if lane in woken:
                fields["taskJob"] = woken[lane]
            gates.append(placed("Gate", f"{job}Gate{lane}{s['gates']}", (LANES[lane], 0, s["gates"]),
                                [{"type": "Pelorin.Gate", "fields": fields}]))
        for z, kinds in s["pickups"]:
            for lane, kind in zip("LCR", kinds):
                if kind:
                    tools.append(placed(f"{kind}Pickup", f"{kind}Pickup{lane}{z}", (LANES[lane], 0, z)))
        if "boxer" in s:
            z = s["boxer"]
            boxers.append(placed("Boxer", f"Boxer{z}", (BESIDE["R"], 0, z),
                                 [{"type": "Pelorin.Boxer", "fields": {"percentRestart": num(s["restart"] / LENGTH)}}]))
            props.append(ring(f"Ring{z}", z))
            props.append(restart_mark(f"Restart{s['restart']}", s["restart"]))
    for z, lanes in CRATES:
        for lane in lanes:
            props.append(placed("RoadCrate", f"Crate{lane}{z}", (LANES[lane], 0, z)))
    props.append(finish(FINISH))

    # The road runs on past the end of the track, so that the view from the finish is of more road.
    road_start, road_end = -10.0, LENGTH + 40
    road_length = road_end - road_start
    middle = LENGTH / 2
    road_mid = (road_start + road_end) / 2
    level = [
        {"name": "Track", "components": [{"type": "Track.SplineTrack", "fields": {
            "points": [[0, 0, 0], [0, 0, num(middle)], [0, 0, num(LENGTH)]]}}]},
        # The ground the thrown items, figures and planks land on.
        {"name": "Floor", "transform": {"position": [0, -0.5, num(middle)]},
         "components": [{"type": "Physics.BoxCollider", "fields": {"size": [140, 1, num(LENGTH + 80)]}}]},
        mesh("Ground", "Plane", "#86C96F", (0, -0.02, middle), (14, 1, (LENGTH + 80) / 10), shadows=False),
        mesh("Road", "Plane", "#E4DCCB", (0, 0, road_mid), (1.0, 1, road_length / 10), shadows=False),
        mesh("LeftKerb", "Cube", "#C9BFA9", (-5.1, 0.06, road_mid), (0.2, 0.12, road_length), shadows=False),
        mesh("RightKerb", "Cube", "#C9BFA9", (5.1, 0.06, road_mid), (0.2, 0.12, road_length), shadows=False),
    ]
    z = 4
    while z < road_end:
        for x in (-1.3, 1.3):
            level.append(mesh("Dash", "Cube", "#FFFFFF", (x, 0.005, z), (0.1, 0.01, 2.2), shadows=False))
        z += 8
    level.append({"name": "Gates", "children": gates})
    level.append({"name": "Tools", "children": tools})
    level.append({"name": "Stations", "children": stations})
    level.append({"name": "Boxers", "children": boxers})
    level.append({"name": "Props", "children": props})
    level.append({"name": "Scenery", "children": scenery()})
    return level


def ring(name, z):
    """The boxing ring around a boxer: a mat across the road and ropes along its sides, none across it."""
    parts = [mesh("Mat", "Cube", "#2E5E9E", (0, 0.01, z + 1), (10, 0.02, 7), shadows=False)]
    for x in (-5.4, 5.4):
        for dz in (-2.5, 4.5):
            parts.append(mesh("Post", "Cylinder", "#DDDDDD", (x, 0.7, z + dz), (0.12, 0.7, 0.12)))
        for y, color in ((0.6, "#E03A3A"), (0.95, "#FFFFFF"), (1.3, "#3B8ED8")):
            parts.append(mesh("Rope", "Cube", color, (x, y, z + 1), (0.05, 0.05, 7)))
    return {"name": name, "children": parts}


def restart_mark(name, z):
    """A chequered line where a hit character runs again."""
    parts = []
    for i in range(10):
        x = -4.5 + i
        parts.append(mesh("Square", "Cube", "#222222" if i % 2 else "#F5F5F5", (x, 0.006, z), (1, 0.01, 0.5),
                          shadows=False))
    return {"name": name, "children": parts}


def finish(z):
    parts = [mesh("LeftPost", "Cylinder", "#4A5568", (-5.3, 2, z), (0.25, 2, 0.25)),
             mesh("RightPost", "Cylinder", "#4A5568", (5.3, 2, z), (0.25, 2, 0.25)),
             mesh("Banner", "Cube", "#F2C230", (0, 4.1, z), (10.8, 0.9, 0.15)),
             {"name": "Title", "transform": {"position": [0, 4.1, num(z - 0.1)]},
              "components": [{"type": "Render.WorldText", "fields": {
                  "text": "Finish", "size": 0.7, "color": "#FFFFFF", "outlineColor": "#1E2A3AFF"}}]}]
    for i in range(10):
        parts.append(mesh("Square", "Cube", "#222222" if i % 2 else "#F5F5F5", (-4.5 + i, 0.006, z), (1, 0.01, 0.6),
                          shadows=False))
    return {"name": "Finish", "children": parts}


def scenery():
    trees = []
    offsets = [(7.5, 1.0), (8.7, 0.8), (9.9, 1.0), (8.1, 1.0), (9.3, 0.8)]
    z, i = 6, 0
    while z < LENGTH + 60:
        x, s = offsets[i % len(offsets)]
        for side, dz in ((-1, 0), (1, 3)):
            t = {"position": [num(side * x), 0, num(z + dz)]}
            if s != 1.0:
                t["scale"] = [s, s, s]
            trees.append({"prefab": "Tree", "transform": t})
        z += 11
        i += 1
    return trees


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    root = scene["objects"][0]
    level = next(c for c in root["children"] if c["name"] == "Level")
    level["children"] = build()
    text = '{"objects": [\n  ' + fmt(root, 2) + "\n]}\n"
    with open(SCENE, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
