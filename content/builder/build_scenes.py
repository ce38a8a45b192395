#!/usr/bin/env python3
"""Writes the two scene files of the game, content/scenes/StartScreen.json and
content/scenes/FreeRoam.json, from the tables in this folder. Regenerating
overwrites both files.

    python3 content/builder/build_scenes.py [--out DIR]

Only the standard library is used. See content/README.md for the layout.
"""

import argparse
import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenekit import O, C, mesh, box, capsule, sphere, body, sound, vec, write_scene, count_objects, widget, label  # noqa: E402
import city  # noqa: E402
from city import W, PAVE_TOP, ROAD_TOP, LANE  # noqa: E402
import vehicles  # noqa: E402
from vehicles import car  # noqa: E402
import hud  # noqa: E402
import wiring  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(os.path.dirname(HERE), "scenes")


# --- materials the city adds to the built-in ones -------------------------------

MATERIALS = [
    dict(name="Asphalt", color=(0.2, 0.2, 0.22, 1)),
    dict(name="Forecourt", color=(0.6, 0.59, 0.56, 1), pattern="Tiles", patternScale=2.0, patternColor=(0.5, 0.49, 0.46, 1)),
    dict(name="PlazaTiles", color=(0.78, 0.74, 0.66, 1), pattern="Tiles", patternScale=1.0, patternColor=(0.62, 0.58, 0.5, 1)),
    dict(name="Leaves", color=(0.2, 0.45, 0.18, 1)),
    dict(name="Stone", color=(0.7, 0.68, 0.64, 1)),
    dict(name="LobbyFloor", color=(0.55, 0.45, 0.35, 1), pattern="Checker", patternScale=0.5, patternColor=(0.85, 0.82, 0.75, 1)),
    dict(name="SaleSign", color=(0.1, 0.45, 0.25, 1), emissive=(0.05, 0.2, 0.1, 1)),
    dict(name="SavePad", color=(0.2, 0.9, 0.4, 0.7), emissive=(0.1, 0.5, 0.2, 1)),
    dict(name="MountainRoad", color=(0.28, 0.27, 0.26, 1), pattern="Road", patternScale=1.0, patternColor=(0.9, 0.85, 0.5, 1)),
    dict(name="StuntTarmac", color=(0.24, 0.24, 0.27, 1), pattern="Checker", patternScale=8.0, patternColor=(0.28, 0.28, 0.31, 1)),
    dict(name="RampPaint", color=(0.95, 0.5, 0.1, 1), pattern="Stripes", patternScale=1.0, patternColor=(0.15, 0.15, 0.15, 1)),
    dict(name="Ceiling", color=(0.85, 0.85, 0.82, 1)),
    dict(name="DoorDark", color=(0.12, 0.1, 0.09, 1)),
    dict(name="ExitGreen", color=(0.1, 0.8, 0.3, 1), emissive=(0.05, 0.6, 0.2, 1), unlit=True),
    dict(name="HeliPaint", color=(0.15, 0.3, 0.55, 1)),
    dict(name="HeliPaintLocked", color=(0.4, 0.42, 0.45, 1)),
    dict(name="CarGlass", color=(0.22, 0.3, 0.38, 1)),
    dict(name="Headlight", color=(1, 0.97, 0.85, 1), emissive=(0.6, 0.58, 0.5, 1)),
    dict(name="Taillight", color=(0.8, 0.05, 0.05, 1), emissive=(0.4, 0.02, 0.02, 1)),
    dict(name="SirenBlue", color=(0.1, 0.3, 1, 1), emissive=(0.05, 0.15, 0.8, 1)),
    dict(name="SirenRed", color=(1, 0.1, 0.1, 1), emissive=(0.8, 0.05, 0.05, 1)),
    dict(name="GunStoreSign", color=(0.85, 0.15, 0.1, 1), pattern="Stripes", patternScale=0.6, patternColor=(0.95, 0.85, 0.2, 1)),
    dict(name="GarageSign", color=(0.15, 0.35, 0.85, 1), emissive=(0.05, 0.12, 0.3, 1)),
    dict(name="GarageDoor", color=(0.5, 0.52, 0.55, 1), pattern="Stripes", patternScale=0.4, patternColor=(0.42, 0.44, 0.47, 1)),
    dict(name="Helipad", color=(0.3, 0.32, 0.34, 1), pattern="Checker", patternScale=2.5, patternColor=(0.85, 0.85, 0.8, 1)),
    dict(name="FinishMarker", color=(0.15, 0.9, 0.35, 0.5), emissive=(0.05, 0.5, 0.15, 1)),
    dict(name="PickupMarker", color=(0.2, 0.55, 1, 0.5), emissive=(0.05, 0.25, 0.6, 1)),
    dict(name="Crate", color=(0.62, 0.45, 0.25, 1), pattern="Checker", patternScale=0.5, patternColor=(0.55, 0.38, 0.2, 1)),
    dict(name="Satchel", color=(0.3, 0.28, 0.18, 1)),
    dict(name="Counter", color=(0.35, 0.25, 0.18, 1)),
    dict(name="Shirt1", color=(0.8, 0.2, 0.2, 1)),
    dict(name="Shirt2", color=(0.2, 0.6, 0.3, 1)),
    dict(name="Shirt3", color=(0.85, 0.75, 0.2, 1)),
    dict(name="Shirt4", color=(0.55, 0.3, 0.7, 1)),
    dict(name="Jeans", color=(0.2, 0.25, 0.45, 1)),
    dict(name="PlayerShirt", color=(0.9, 0.45, 0.1, 1)),
    dict(name="Gunmetal", color=(0.18, 0.19, 0.21, 1)),
]


def materials():
    return O("Materials", comps=[C("Material", **m) for m in MATERIALS])


# --- the gun store and the garage -----------------------------------------------------

GUNSTORE = (-11, 1, -43, -30)   # u0, u1, v0, v1; door on the north side
GUNSTORE_DOOR_U = -5.0
GARAGE = (29, 43, -51, -38)     # door on the north side
GARAGE_DOOR_U = 36.0
GUN_ROOM = W(0, city.INTERIOR_Y, -40)
GARAGE_ROOM = W(40, city.INTERIOR_Y, -40)


def gun_store():
    u0, u1, v0, v1 = GUNSTORE
    h = 6.0
    top = PAVE_TOP
    building = O("GunStore", pos=W((u0 + u1) / 2, top + h / 2, (v0 + v1) / 2), scale=(u1 - u0, h, v1 - v0),
                 layer="Building", comps=[mesh("Box", "Shop"), box()], kids=[])
    door_v = v1
    extras = [
        O("GunStoreSign", pos=W(GUNSTORE_DOOR_U, top + 4.6, door_v + 0.07), scale=(6, 1.0, 0.12),
          comps=[mesh("Box", "GunStoreSign", shadows=False)]),
        O("GunStoreDoor", pos=W(GUNSTORE_DOOR_U, top + 1.3, door_v + 0.03), scale=(2.2, 2.6, 0.06),
          comps=[mesh("Box", "DoorDark", shadows=False)]),
        # Walking into the door takes the player down into the store.
        O("WeaponShopEnter", pos=W(GUNSTORE_DOOR_U, top + 1.25, door_v + 0.5), comps=[box(size=(2.6, 2.5, 1.4), trigger=True)]),
        O("GunStoreExitPosition", pos=W(GUNSTORE_DOOR_U + 4.0, top, door_v + 3.0)),
    ]
    return [building] + extras


def gun_interior():
    x, y, z = GUN_ROOM
    shell = city.room("GunStoreInterior", GUN_ROOM, 20, 14, 5, "LobbyFloor", "BuildingGrey", "GunStoreSign")
    shell["children"] += [
        O("Counter", pos=(0, 0.5, -5.2), scale=(16, 1.0, 1.2), comps=[mesh("Box", "Counter"), box()]),
        O("GunStoreExit", pos=(0, 1.25, 6.3), comps=[box(size=(3.0, 2.5, 1.0), trigger=True)]),
    ]

    def stand(name, area, dx, model_scale):
        return O(name, pos=(dx, 0, -3.6), kids=[
            O("Stand", pos=(0, 0.55, 0), scale=(1.4, 1.1, 1.0), comps=[mesh("Box", "Counter"), box()]),
            O("Model", pos=(0, 1.25, 0), scale=model_scale, comps=[mesh("Box", "Gunmetal")]),
            O("Tag", pos=(0, 0.1, 1.35), scale=(1.6, 0.04, 0.9), comps=[mesh("Box", "SavePad", shadows=False)]),
            O(area, pos=(0, 1.25, 1.5), comps=[box(size=(2.0, 2.5, 1.2), trigger=True)]),
        ])

    goods = O("GunObjects", pos=GUN_ROOM, kids=[
        stand("WeaponShopPistol", "BuyGun1", -5, (0.15, 0.25, 0.5)),
        stand("WeaponShopAK", "BuyGun2", 0, (0.14, 0.3, 1.2)),
        stand("WeaponShopM4", "BuyGun3", 5, (0.14, 0.3, 1.1)),
    ])
    enter = O("GunStoreEnterPoint", pos=(x, y + 0.02, z + 3.5))
    return [shell, goods, enter]


def garage():
    u0, u1, v0, v1 = GARAGE
    h = 7.0
    top = PAVE_TOP
    door_v = v1
    return [
        O("Garage", pos=W((u0 + u1) / 2, top + h / 2, (v0 + v1) / 2), scale=(u1 - u0, h, v1 - v0),
          layer="Building", comps=[mesh("Box", "BuildingGrey"), box()]),
        O("GarageSign", pos=W(GARAGE_DOOR_U, top + 5.6, door_v + 0.07), scale=(7, 1.0, 0.12),
          comps=[mesh("Box", "GarageSign", shadows=False)]),
        O("GarageDoor", pos=W(GARAGE_DOOR_U, top + 2.0, door_v + 0.04), scale=(5.0, 4.0, 0.08),
          comps=[mesh("Box", "GarageDoor", shadows=False)]),
        O("GarageEnter", pos=W(GARAGE_DOOR_U, top + 1.5, door_v + 0.6), comps=[box(size=(5.4, 3.0, 1.6), trigger=True)]),
        O("GarageExitPosition", pos=W(GARAGE_DOOR_U + 4.5, top, door_v + 5.0)),
    ]


def garage_interior():
    x, y, z = GARAGE_ROOM
    shell = city.room("GarageInterior", GARAGE_ROOM, 26, 18, 6, "Forecourt", "BuildingGrey", "GarageSign")
    shell["children"].append(O("GarageExit", pos=(0, 1.5, 8.3), comps=[box(size=(4.0, 3.0, 1.0), trigger=True)]))
    shell["children"].append(O("GarageExitDoorFrame", pos=(0, 0.02, 7.2), scale=(4, 0.04, 1.6),
                               comps=[mesh("Box", "Hazard", shadows=False)]))
    show = []
    for i, (dx, style, paint) in enumerate([(-8, "Coupe", "CarRed"), (0, "Sedan", "CarWhite"), (8, "Sports", "CarYellow")]):
        n = i + 1
        # The car on show is only a look; the real car waits outside the garage.
        s = vehicles.STYLES[style]
        show.append(O(f"ShowCar{n}", pos=(dx, 0, -4), comps=[box(size=(s["w"], 1.4, s["l"]), center=(0, 0.7, 0))],
                      kids=vehicles._look(style, paint, None)))
        show.append(O(f"BuyCar{n}Pointred", pos=(dx, 0, 0.8), active=False, kids=[
            O("Marker", pos=(0, 0.03, 0), scale=(2.4, 0.04, 2.4), comps=[mesh("Cylinder", "Marker", shadows=False)]),
            O(f"BuyCar{n}", pos=(0, 1.25, 0), comps=[box(size=(2.6, 2.5, 2.6), trigger=True)]),
        ]))
    goods = O("GarageCars", pos=GARAGE_ROOM, kids=show)
    enter = O("GarageEnterPoint", pos=(x, y + 0.02, z + 5.0))
    return [shell, goods, enter]


# --- cars --------------------------------------------------------------------

def cars_for_sale():
    # East of the garage, facing north; shown once bought.
    return [
        car("Car1", "Coupe", W(47.5, PAVE_TOP, -34), 0, paint="CarRed", active=False,
            scaled_collider=(0.022, 0.045, 0.01)),
        car("Car2", "Sedan", W(47.5, PAVE_TOP, -41.5), 0, paint="CarWhite", active=False),
        car("Car3", "Sports", W(47.5, PAVE_TOP, -49), 0, paint="CarYellow", active=False),
    ]


def parked_cars():
    """The group "AI": the police car first (the mission that sends the player to
    steal it takes the first animation component below "AI"), then parked cars."""
    return O("AI", kids=[
        car("CopCar", "Police", W(32.5, PAVE_TOP, -6), 0, tag="MissionCar", clip_player=True),
        car("Cars", "Hatch", W(9, PAVE_TOP, -36), 0, paint="CarGreen", clip_player=True),
        car("Cars", "SUV", W(9, PAVE_TOP, -45), 0, paint="CarWhite", clip_player=True),
        car("Cars", "Pickup", W(48, PAVE_TOP, -7), 0, paint="CarBlue", clip_player=True),
    ])


TRAFFIC = [("Sedan", "CarBlue"), ("Taxi", "Taxi"), ("Van", "CarWhite"), ("Pickup", "CarRed"),
           ("Hatch", "CarYellow"), ("Sports", "CarGreen"), ("SUV", "CarBlack")]


# A traffic car stops for what is in its entry area, so for traffic that area
# covers the front half of the car, a little to each side, and the road ahead:
# a car that catches up with another stops without stopping that one too (an
# area reaching behind would hold both for good), and cars in opposite lanes
# pass each other while they cut a corner.
TRAFFIC_LOOK_AHEAD = 2.5   # metres ahead of the front bumper
TRAFFIC_LOOK_SIDE = 0.8    # metres beside each side (the door, where the player gets out, is inside)


def traffic_spawner():
    """The spawner's seven templates, each named "Car" (copies are "Car(Clone)"),
    each below a slot object so a scene reference can tell them apart."""
    slots = []
    for style, paint in TRAFFIC:
        template = car("Car", style, (0, 0, 0), 0, tag="AICars", layer="AIVehicle", template=True, paint=paint)
        area = next(k for k in template["children"] if k["name"] == "EnterArea")
        trigger = area["components"][0]
        height = trigger["size"][1]
        width, length = vehicles.STYLES[style]["w"], vehicles.STYLES[style]["l"]
        reach = length / 2 + TRAFFIC_LOOK_AHEAD
        trigger["size"] = vec(width + 2 * TRAFFIC_LOOK_SIDE, height, reach)
        area["position"] = vec(0, area["position"][1], reach / 2)
        slots.append(O(f"Traffic{style}", kids=[template]))
    return O("TrafficSpawner", kids=slots)


# --- traffic routes ------------------------------------------------------------

def _loop(corners, per_side):
    """Waypoints round a rectangle of lanes: each corner, then per_side - 1 more
    evenly along the side to the next corner."""
    pts = []
    for k, (au, av) in enumerate(corners):
        bu, bv = corners[(k + 1) % len(corners)]
        for j in range(per_side):
            t = j / per_side
            pts.append((au + (bu - au) * t, av + (bv - av) * t))
    return pts


def _rotate_to(points, spawn_base_index, first_index):
    """Rotates a closed route so that points[spawn_base_index] gets number first_index."""
    n = len(points)
    return [points[(i + spawn_base_index - first_index) % n] for i in range(n)]


def routes():
    """Each route as (name, points in driving order, spawn point name, first waypoint index).

    No two routes share a lane, and where two meet at a crossing each turns
    within its own corner of it, so a traffic car only ever meets the cars of
    its own route, ahead of it in its lane. The ring drives the outer lanes of
    the outer streets anticlockwise: its left turns are at the city's corners,
    where no street goes on. The block routes drive clockwise, turning right
    only, in the inner lanes. Every route turns at the corner where its lanes
    cross, so the cars keep off the pavement corners."""
    e = 57.5       # inner lanes of the outer streets
    o = 62.5       # outer lanes
    i = 20 + LANE  # lanes of the inner streets on the outer side
    # 1: the ring (south down the west street, east along the south street,
    #    north up the east street, west along the north street).
    r1 = _rotate_to(_loop([(-o, o), (-o, -o), (o, -o), (o, o)], 8), 6, 26)   # 26: near the SW corner
    # 2: round the W and SW blocks (north up the west street, east along v = 20,
    #    south down u = -20, west along the south street).
    r2 = _rotate_to(_loop([(-e, -e), (-e, 20 - LANE), (-i, 20 - LANE), (-i, -e)], 4), 3, 10)  # 10: behind the House
    # 3: round the NW block.
    r3 = _rotate_to(_loop([(-e, i), (-e, e), (-i, e), (-i, i)], 2), 3, 1)    # 1: its north side
    # 4: round the SE block.
    r4 = _rotate_to(_loop([(i, -e), (i, -i), (e, -i), (e, -e)], 2), 7, 2)    # 2: its south side, behind the garage
    return [("Waypoints1", r1, "SpawnPos1", 26), ("Waypoints2", r2, "SpawnPos2", 10),
            ("Waypoints3", r3, "SpawnPos3", 1), ("Waypoints4", r4, "SpawnPos4", 2)]


# On the road surface: a waypoint higher than the car's own origin would tilt
# its nose up (the driver faces along its heading), and a tilted car catches on
# the seams between the road slabs.
WAYPOINT_Y = ROAD_TOP


def route_objects():
    out = []
    spawns = []
    for name, pts, spawn, first in routes():
        kids = []
        for i, (u, v) in enumerate(pts):
            # A waypoint is an object with a raw image (the driver gathers them);
            # outside any canvas nothing draws it.
            kids.append(O(f"Waypoint{i}", pos=W(u, WAYPOINT_Y, v), comps=[C("RawImage", texture="White")]))
        out.append(O(name, kids=kids))
        # The spawn point stands 12 m before its first waypoint, facing it.
        pu, pv = pts[(first - 1) % len(pts)]
        tu, tv = pts[first]
        du, dv = tu - pu, tv - pv
        d = math.hypot(du, dv)
        back = min(12.0, d * 0.8)
        su, sv = tu - du / d * back, tv - dv / d * back
        heading = math.degrees(math.atan2(du, dv))
        spawns.append(O(spawn, pos=W(su, WAYPOINT_Y, sv), rot=(0, heading, 0)))
    return out + spawns


# --- pedestrians ---------------------------------------------------------------

WALK_BLOCKS = [(-40, -40), (-40, 0), (-40, 40), (40, 40)]
HOUSE_LANE = city.PLOT_HALF + 1.0     # anticlockwise walkers, turning left
KERB_LANE = city.PLOT_HALF + 2.4      # clockwise walkers, turning right
WALKER_R = 0.3
MARK_T = 0.2                          # marker thickness along the walk


def pedestrians():
    out = []
    markers = []
    shirts = ["Shirt1", "Shirt2", "Shirt3", "Shirt4", "Cloth"]
    n = 0
    for bu, bv in WALK_BLOCKS:
        for lane, turn, clockwise in [(KERB_LANE, "TurnRight", True), (HOUSE_LANE, "TurnLeft", False)]:
            # The corners in walking order, each with the heading a walker arrives on.
            if clockwise:
                corners = [((-lane, lane), 0), ((lane, lane), 90), ((lane, -lane), 180), ((-lane, -lane), 270)]
            else:
                corners = [((lane, lane), 0), ((-lane, lane), 270), ((-lane, -lane), 180), ((lane, -lane), 90)]
            for (cu, cv), arrive in corners:
                # A thin slab just past the corner in the direction of arrival: the
                # walker's front touches it with its centre on the corner.
                a = math.radians(arrive)
                fu, fv = math.sin(a), math.cos(a)
                off = WALKER_R + MARK_T / 2
                across = (1.0, MARK_T) if abs(fv) > 0.5 else (MARK_T, 1.0)
                markers.append(O(turn, pos=W(bu + cu + fu * off, PAVE_TOP + 1.0, bv + cv + fv * off),
                                 comps=[box(size=(across[0], 2.0, across[1]), trigger=True)]))
            # Two walkers a lane, half a lap apart, each half-way along a side,
            # heading for the corner at its end.
            for k in (0, 2):
                (c0u, c0v), _ = corners[k - 1]
                (c1u, c1v), heading = corners[k]
                mu, mv = (c0u + c1u) / 2, (c0v + c1v) / 2
                out.append(walker(W(bu + mu, PAVE_TOP, bv + mv), heading, shirts[n % len(shirts)], n))
                n += 1
    return out, markers


def walker(pos, heading, shirt, n):
    return O("Audience", pos=pos, rot=(0, heading, 0), comps=[
        body(70, angular=0.5, freeze=True),
        capsule(WALKER_R, 1.75, center=(0, 0.875, 0)),
        C("ClipPlayer", clips=["Animation"]),
    ], kids=[
        O("Legs", pos=(0, 0.45, 0), scale=(0.4, 0.9, 0.26), comps=[mesh("Box", "Jeans")]),
        O("Torso", pos=(0, 1.15, 0), scale=(0.48, 0.62, 0.28), comps=[mesh("Box", shirt)]),
        O("Head", pos=(0, 1.6, 0), scale=(0.26, 0.28, 0.26), comps=[mesh("Sphere", "Skin")]),
    ])


# --- missions ---------------------------------------------------------------------

def marker_ring(name, pos, radius, height, material, trigger_size=None, active=None, kids=()):
    """A glowing column marking a place, with its trigger (the object itself)."""
    comps = [box(size=trigger_size, trigger=True)] if trigger_size else []
    return O(name, pos=pos, active=active, comps=comps, kids=[
        O("Beacon", pos=(0, height / 2 - (trigger_size[1] / 2 if trigger_size else 0), 0),
          scale=(radius * 2, height, radius * 2), comps=[mesh("Cylinder", material, shadows=False)]),
    ] + list(kids))


def missions():
    out = []
    # The red marker in the plaza.
    out.append(O("MissionPoint", pos=W(0, PAVE_TOP, 7.5), comps=[
        mesh("Cylinder", "Marker", size=(2.2, 3.0, 2.2), center=(0, 1.5, 0), shadows=False),
        capsule(1.1, 3.0, center=(0, 1.5, 0), trigger=True),
    ]))
    # Mission 1: the car in the gun store's car park, driven to the north-west corner.
    out.append(car("Mission1Car", "Sedan", W(5, PAVE_TOP, -36), 0, tag="MissionCar", paint="CarGreen"))
    out.append(O("Mission1FinishPoint", pos=W(-40, ROAD_TOP, 60), active=False, kids=[
        O("FinishPoint", pos=(0, 2.0, 0), comps=[box(size=(10, 4, 5), trigger=True)]),
        O("Beacon", pos=(0, 2.0, 0), scale=(9, 4, 0.3), comps=[mesh("Box", "FinishMarker", shadows=False)]),
    ]))
    # Mission 6: deliver the police car in the garage forecourt.
    out.append(O("Mission6Pointred", pos=W(32.5, PAVE_TOP + 1.5, -33), comps=[
        mesh("Cylinder", "Marker", size=(4, 3, 4), shadows=False), box(size=(4.4, 3, 4.4), trigger=True)]))
    # Mission 7: the box by the House, the finish up on the plateau.
    out.append(O("Mission7", kids=[
        O("Mission7Box", pos=W(-35, PAVE_TOP + 0.4, 9), scale=(0.8, 0.8, 0.8), comps=[mesh("Box", "Crate")]),
        O("Mission7PickUpPoint", pos=W(-35, PAVE_TOP + 1.25, 9), active=False,
          comps=[box(size=(2.5, 2.5, 2.5), trigger=True)],
          kids=[O("Beacon", pos=(0, -1.2, 0), scale=(2.4, 0.06, 2.4), comps=[mesh("Cylinder", "PickupMarker", shadows=False)])]),
    ]))
    out.append(O("Mission7FinishPoint", pos=W(200, city.RAMP_RISE, 35), active=False, kids=[
        O("FinishPoint", pos=(0, 2.0, 0), comps=[box(size=(8, 4, 8), trigger=True)]),
        O("Beacon", pos=(0, 3, 0), scale=(7, 6, 7), comps=[mesh("Cylinder", "FinishMarker", shadows=False)]),
    ]))
    # Mission 9: the buggy on the plateau, the finish where the mountain road enters the city.
    out.append(car("Buggy", "Buggy", W(186, city.RAMP_RISE, 8), 270, tag="MissionCar", active=False))
    out.append(O("Mission4FinishPoint", pos=W(54, ROAD_TOP, 20), active=False, kids=[
        O("FinishPoint", pos=(0, 2.0, 0), comps=[box(size=(5, 4, 10), trigger=True)]),
        O("Beacon", pos=(0, 2.0, 0), scale=(0.3, 4, 9), comps=[mesh("Box", "FinishMarker", shadows=False)]),
    ]))
    # Mission 10: the bomb by building 1, the target car in the north car park.
    out.append(O("Mission5Satchel", pos=W(-31, PAVE_TOP + 0.2, -36), active=False,
                 kids=[O("Bag", scale=(0.6, 0.4, 0.35), comps=[mesh("Box", "Satchel")])]))
    out.append(O("Mission5PickUpPoint", pos=W(-31, PAVE_TOP + 1.25, -36), active=False,
                 comps=[box(size=(2.4, 2.5, 2.4), trigger=True)],
                 kids=[O("Beacon", pos=(0, -1.2, 0), scale=(2.2, 0.06, 2.2), comps=[mesh("Cylinder", "PickupMarker", shadows=False)])]))
    target = car("Mission5Car", "Sedan", W(7, PAVE_TOP, 34), 180, tag="MissionCar", paint="CarBlack", active=False)
    target["children"] += [
        O("DangerZone", pos=(0, 1.5, 0), comps=[box(size=(18, 3, 18), trigger=True)]),
        O("BombZone", pos=(0, 1.5, 0), comps=[box(size=(6, 3, 8), trigger=True)]),
        O("Mission5Bomb", pos=(0, 0.15, 0), active=False, scale=(0.6, 0.3, 0.4), comps=[mesh("Box", "Satchel")]),
        # The detonation bursts and bangs as a wrecked car does, then burns.
        O("Mission5Fire", pos=(0, 1.2, 0), active=False, comps=[
            C("ParticleEmitter", kind="Explosion", ellipsoid=(1.1, 0.6, 2.2)),
            C("ParticleEmitter", kind="Fire", ellipsoid=(1.0, 0.5, 2.0)),
            C("ParticleEmitter", kind="Smoke", ellipsoid=(0.8, 0.5, 1.6)),
            sound("Explosion", play_on_awake=True, volume=1.0, spatial=1.0, min_d=8.0, max_d=200.0)]),
    ]
    out.append(target)
    # Mission 8: packages on three roofs and the delivery next to the helicopter pad.
    roofs = [("1", "Mission10PickupPoint1", city.HOUSES[3], None), ("2", "Mission10PickUpPoint2", None, city.N_TOWER),
             ("3", "Mission10PickUpPoint3", city.HOUSES[4], None)]
    points = []
    for n, name, house_row, tower in roofs:
        if house_row:
            u, v, top = house_row[3], house_row[4], PAVE_TOP + house_row[7]
        else:
            u, top, v = tower
            top += PAVE_TOP
        points.append(O(name, pos=W(u, top, v), kids=[
            O("Pad", pos=(0, 0.03, 0), scale=(6, 0.06, 6), comps=[mesh("Cylinder", "PickupMarker", shadows=False)]),
            O(f"PickUpPoint{n}", pos=(0, 3.5, 0), comps=[box(size=(9, 7, 9), trigger=True)]),
            O(f"Mission8Box{n}", pos=(0, 0.5, 0), scale=(1, 1, 1), comps=[mesh("Box", "Crate")]),
        ]))
    # Clear of the parked helicopter's area: showing the packages' group with the
    # delivery touching the helicopter would deliver at once.
    points.append(O("Mission10FinishPoint", pos=W(51, PAVE_TOP + 4, 2), comps=[box(size=(7, 8, 9), trigger=True)], kids=[
        O("Beacon", pos=(0, -3.97, 0), scale=(6, 0.06, 6), comps=[mesh("Cylinder", "FinishMarker", shadows=False)])]))
    out.append(O("Mission10", kids=points))
    # Mission 5: the stunt ramp in the stunt field.
    out.append(stunt())
    out.append(O("Mission8Pointred", pos=W(78, 0.05, -20), active=False, kids=[
        O("Beacon", pos=(0, 1.5, 0), scale=(3, 3, 3), comps=[mesh("Cylinder", "Marker", shadows=False)])]))
    return out


def stunt():
    """The ramp and its triggers: the way in, the jump, and three rewards on the
    way over the gap (+100 on the lip, +200 high over the gap, +300 on landing).
    The group stands at the take-off ramp, where mission 5's arrow turns."""
    v = -20
    at = W(98, 0, v)
    local = lambda u, y: tuple(p - a for p, a in zip(W(u, y, v), at))
    up = city.ramp("Ramp", 92, 104, v, 7, 2.6, True)
    down = city.ramp("LandingRamp", 118, 130, v, 7, 2.6, False)
    for ramp in (up, down):  # built at their world places
        ramp["position"] = vec(*(p - a for p, a in zip(ramp["position"], at)))
    trig = lambda name, u, y, size: O(name, pos=local(u, y), comps=[box(size=size, trigger=True)])
    return O("Mission8Stunt", pos=at, kids=[
        up, down,
        trig("StuntsEnter", 76, 2.0, (2, 4, 12)),
        trig("+100", 103, 4.0, (2, 3, 7)),
        trig("Stunt", 111, 5.0, (3, 6, 7)),
        trig("+200", 111, 9.5, (4, 3, 7)),
        trig("+300", 121, 4.6, (2, 3, 7)),
    ])


# --- the player and the cameras ----------------------------------------------------

# The player starts in the plaza facing east (the orbit camera starts at a heading
# of 90): the marker ahead on the left, the helicopter pad and the mountains beyond.
PLAYER_START = W(-9, PAVE_TOP, 0)


def player():
    def weapon(name, pos, scale, active, shot=None, muzzle=None, rot=(0, 0, 0)):
        comps = [mesh("Box", "Gunmetal")]
        kids = []
        if shot:
            comps.append(sound(shot, volume=0.9, spatial=1.0, min_d=4.0, max_d=120.0))
        if muzzle:
            kids.append(O(muzzle, pos=(0, 0, 0.5 + 0.02)))
        return O(name, pos=pos, rot=rot, active=active, kids=[
            O("Model", scale=scale, comps=comps[:1]),
        ] + kids, comps=comps[1:])

    return O("PlayerTransform", pos=PLAYER_START, rot=(0, 90, 0), tag="Player", comps=[
        body(70, angular=0.05, freeze=True),
        capsule(0.35, 1.8, center=(0, 0.9, 0)),
        C("ThirdPersonCharacter", moveSpeed=4.5, footstepSound="Footsteps",
          landingSound="LandingSound"),
        C("ThirdPersonUserControl", camera="PlayerCamera"),
        C("Animator", controller="Player", layerCount=4),
    ], kids=[
        O("Legs", pos=(0, 0.45, 0), scale=(0.42, 0.9, 0.28), comps=[mesh("Box", "Jeans")]),
        O("Torso", pos=(0, 1.17, 0), scale=(0.52, 0.64, 0.3), comps=[mesh("Box", "PlayerShirt")]),
        O("Head", pos=(0, 1.63, 0), scale=(0.27, 0.29, 0.27), comps=[mesh("Sphere", "Skin")]),
        weapon("Gun", (0.3, 0.95, 0.05), (0.06, 0.14, 0.26), True),
        weapon("RealGun", (0.22, 1.38, 0.5), (0.06, 0.14, 0.26), False, "Pistol", "PistolBulletsLocation"),
        weapon("AK", (0.0, 1.2, -0.22), (0.07, 0.16, 0.9), False, rot=(0, 0, 35)),
        weapon("RealAK", (0.2, 1.35, 0.45), (0.07, 0.16, 0.9), False, "AK", "AKBulletsLocation"),
        weapon("M4", (0.0, 1.2, -0.22), (0.07, 0.15, 0.8), False, rot=(0, 0, -35)),
        weapon("RealM4", (0.2, 1.35, 0.45), (0.07, 0.15, 0.8), False, "M4", "M4BulletsLocation"),
        O("rightHandObj", pos=(0.22, 1.32, 0.42)),
        # Heard by the character's motor: a step each stride, a thud on a hard landing.
        O("Footsteps", pos=(0, 0.05, 0),
          comps=[sound("Footstep", volume=0.3, spatial=1.0, min_d=2.0, max_d=25.0)]),
        O("LandingSound", pos=(0, 0.1, 0),
          comps=[sound("Landing", volume=1.0, spatial=1.0, min_d=3.0, max_d=40.0)]),
        O("PlayerPos", pos=(0, 0, 0)),
        # Rides on the car or helicopter while the player is in one; traffic stops for it.
        O("PlayerArea", pos=(0, 0, 0), tag="PlayerArea", active=False,
          comps=[box(size=(4.0, 2.6, 8.0), center=(0, 1.3, 0), trigger=True)]),
        O("Mission5BombInHand", pos=(-0.3, 0.95, 0.15), active=False, scale=(0.3, 0.22, 0.18),
          comps=[mesh("Box", "Satchel")]),
    ])


def player_camera():
    """The player's camera, and beside it the auxiliary camera rigs, each on an
    inactive object of its own: a scene that wants one sets that rig active."""
    px, py, pz = PLAYER_START
    main = O("PlayerCamera", pos=(px - 2.6, py + 2.0, pz), rot=(12, 90, 0), tag="MainCamera", comps=[
        C("Camera", fieldOfView=60.0, nearClip=0.2, farClip=800.0, fogStart=150.0, fogEnd=600.0),
        C("AudioListener"),
        C("ChaseCamera", enabled=False, distance=6.0, height=2.5),
        # Draws the screen pictures; the overhead camera sweep turns it off and on.
        C("ScreenPictureLayer"),
    ], kids=[
        # What the weapons aim at: straight ahead of the camera.
        O("AimTarget", pos=(0, 0, 30)),
        # The mission arrow rides in front of the camera, drawn round its own
        # point: at (0, 0.5, 1) it turns in place at the top of the view, in the
        # free space above the mission text and the clock.
        O("Arrow", pos=(0, 0.5, 1.0), kids=[
            O("Shaft", pos=(0, 0, -0.04), scale=(0.025, 0.025, 0.12), comps=[mesh("Box", "ArrowYellow", shadows=False)]),
            O("Head", pos=(0, 0, 0.05), rot=(90, 0, 0), scale=(0.07, 0.07, 0.07), comps=[mesh("Cone", "ArrowYellow", shadows=False)]),
        ]),
    ])
    # A chosen rig draws over the player's view (depth 1).
    def rig(name, pos, rot, **camera):
        settings = dict(depth=1.0, nearClip=0.2, farClip=800.0, fieldOfView=60.0)
        settings.update(camera)
        return O(name, pos=pos, rot=rot, active=False, comps=[C("Camera", **settings)])
    hu, hv = HELI_PAD
    rigs = O("CameraRigs", kids=[
        # The helicopter's chase-and-orbit camera.
        rig("HelicopterOrbitRig", W(hu - 12, 7.5, hv), (18, 90, 0)),
        # Turns the tank with horizontal drags, from behind it.
        rig("CameraRotateRig", W(40, 4.5, 1.5), (20, 0, 0)),
        # Orbits round the player while a finger drags.
        rig("CameraScriptRig", (px - 6, py + 3, pz), (20, 90, 0)),
        # Hangs behind and above the player.
        rig("SmoothCameraRig", (px - 3, py + 3, pz), (30, 90, 0)),
        # A top view of the city: one finger pans, two turn and zoom.
        rig("TouchCameraRig", (0, 200, 0), (90, 0, 0), orthographic=True, orthographicSize=80.0,
            farClip=400.0),
    ])
    return [main, rigs]


HELI_PAD = (40, 0)


def helicopter_things():
    pu, pv = HELI_PAD
    pad = O("HelicopterPad", pos=W(pu, PAVE_TOP, pv), kids=[
        O("Pad", pos=(0, 0.03, 0), scale=(11, 0.06, 11), comps=[mesh("Cylinder", "Helipad", shadows=False)]),
        O("PadRing", pos=(0, 0.02, 0), scale=(12, 0.04, 12), comps=[mesh("Cylinder", "Hazard", shadows=False)]),
        vehicles.locked_helicopter((0, 0.06, 0), 0),
    ])
    heli = vehicles.helicopter(W(pu, PAVE_TOP + 0.06, pv), 0)
    cam = O("HelicopterCamera", pos=W(pu - 12, 7.5, pv), rot=(18, 90, 0), comps=[
        C("Camera", fieldOfView=60.0, nearClip=0.3, farClip=900.0, enabled=False),
        C("AudioListener", enabled=False),
    ])
    ceiling = O("HelicopterMax", pos=W(60, 95, 0), comps=[box(size=(700, 30, 600), trigger=True)])
    return [pad, heli, cam, ceiling]


def tank():
    return O("Tank", pos=W(40, PAVE_TOP, 9.5), rot=(0, 90, 0), comps=[box(size=(3.4, 1.6, 6.6), center=(0, 0.8, 0))], kids=[
        O("Hull", pos=(0, 0.75, 0), scale=(3.2, 1.1, 6.4), comps=[mesh("Box", "Army")]),
        O("TrackLeft", pos=(-1.55, 0.45, 0), scale=(0.5, 0.9, 6.6), comps=[mesh("Box", "Tyre")]),
        O("TrackRight", pos=(1.55, 0.45, 0), scale=(0.5, 0.9, 6.6), comps=[mesh("Box", "Tyre")]),
        O("Barrel", pos=(0, 1.65, 0.2), kids=[
            O("Turret", pos=(0, 0.3, 0), scale=(2.2, 0.7, 2.6), comps=[mesh("Box", "Army")]),
            O("Cannon", pos=(0, 0.35, 2.6), rot=(90, 0, 0), scale=(0.22, 3.2, 0.22), comps=[mesh("Cylinder", "Army")]),
        ]),
        O("RotationPoint", pos=(0, 1.95, 0.2)),
    ])


def templates():
    return [
        # A shot pushes the bullet for one 0.02 s physics step: 2000 N (pistol) or
        # 3000 N (rifles) on 0.5 kg fly at 80 or 120 m/s, straight (no gravity),
        # 240 to 360 m in the 3 s a bullet lives. The physics world sweeps such
        # small fast bodies, so a bullet does not pass through a car between steps.
        O("RealBullet", template=True, tag="Bullet", comps=[
            body(0.5, gravity=False, angular=0.0),
            box(size=(0.12, 0.12, 0.9)),
        ], kids=[O("Tracer", rot=(90, 0, 0), scale=(0.06, 0.5, 0.06), comps=[mesh("Capsule", "ArrowYellow", shadows=False)])]),
        O("Explosion", template=True, comps=[
            C("ParticleEmitter", kind="Explosion", ellipsoid=(1.0, 1.0, 1.0)),
            sound("Explosion", play_on_awake=True, volume=1.0, spatial=1.0, min_d=8.0, max_d=250.0),
        ]),
    ]


def free_roam():
    peds, turns = pedestrians()
    objects = [
        materials(),
        # Afternoon sun from the south-west: the views east and north are lit.
        O("Sun", rot=(50, 55, 0), comps=[C("Light", intensity=1.0)]),
        O("City", kids=[
            O("Ground", kids=city.ground()),
            O("Streets", kids=city.streets()),
            O("Blocks", kids=city.blocks() + city.plaza()),
            O("StreetLights", kids=city.street_lights()),
            O("Buildings", kids=city.filler_buildings() + gun_store() + garage()),
            O("Mountains", kids=city.mountains()),
            O("StuntArea", kids=city.stunt_field()),
        ]),
    ] + city.houses() + [
        O("Interiors", kids=gun_interior() + garage_interior()),
    ] + missions() + cars_for_sale() + [parked_cars()] + helicopter_things() + [tank()] + [
        traffic_spawner(),
    ] + route_objects() + [
        O("Pedestrians", kids=peds),
        O("TurnMarkers", kids=turns),
        player(),
        *player_camera(),
        O("GangCamera"),
        O("Ads"),
        # The city's own sound under everything: far traffic, wind, birds. Quiet,
        # heard the same everywhere, held with the rest while a dialog is up.
        O("CityAmbience", comps=[sound("CityAmbience", play_on_awake=True, loop=True, volume=0.14)]),
    ] + templates() + [hud.hud()]
    return objects


# --- the menu ---------------------------------------------------------------------

def start_screen():
    """A camera down a street of the city, the menu canvas over it."""
    street = [O("Terrain", pos=(0, -0.5, 40), scale=(300, 1, 300), comps=[mesh("Box", "Terrain"), box()]),
              O("Road", pos=(0, ROAD_TOP / 2, 40), scale=(10, ROAD_TOP, 120), comps=[mesh("Box", "Road"), box()]),
              O("Pavement", pos=(-9, PAVE_TOP / 2, 40), scale=(8, PAVE_TOP, 120), comps=[mesh("Box", "Pavement"), box()]),
              O("Pavement", pos=(9, PAVE_TOP / 2, 40), scale=(8, PAVE_TOP, 120), comps=[mesh("Box", "Pavement"), box()])]
    row = [(-17, 10, 12, 18, "BuildingBrick"), (-17, 26, 12, 30, "BuildingGrey"), (-17, 44, 12, 14, "Shop"),
           (-17, 62, 12, 24, "Building"), (17, 12, 12, 22, "BuildingBlue"), (17, 30, 12, 12, "Shop"),
           (17, 48, 12, 34, "BuildingGrey"), (17, 68, 12, 20, "BuildingBrick"), (0, 105, 30, 40, "Building")]
    for (x, z, wdt, h, mat) in row:
        street.append(O("Building", pos=(x, PAVE_TOP + h / 2, z), scale=(wdt, h, 14), layer="Building",
                        comps=[mesh("Box", mat), box()]))
    for z in range(5, 90, 14):
        street.append(city.lamp((-5.6, PAVE_TOP, z), 90))
        street.append(city.lamp((5.6, PAVE_TOP, z + 7), 270))
    street.append(car("Cars", "Taxi", (2.5, ROAD_TOP, 22), 180, paint="Taxi"))
    street.append(car("Cars", "Sedan", (-2.5, ROAD_TOP, 36), 0, paint="CarBlue"))
    street.append(city.tree((-9.5, PAVE_TOP, 54)))
    street.append(city.tree((9.5, PAVE_TOP, 40)))

    W_, Y = hud.WHITE, hud.YELLOW
    menu = O("Menu", comps=[C("Canvas", referenceResolution=(1280, 720), match=0.5)], kids=[
        O("Title", comps=[widget("top", (0, 110), (900, 120)), label("BLOCKTOWN", 96, Y, "MiddleCenter")]),
        O("Subtitle", comps=[widget("top", (0, 190), (900, 40)), label("A city to roam, drive and fly", 28, W_)]),
        # Play and reset are pictures the start screen tests the pointer against.
        # A tap on Play loads the city even while the reset confirmation is open,
        # so Play stays clear of the confirmation's buttons.
        O("PlayButton", comps=[widget("center", (0, -10), (300, 110)), C("ScreenPicture", texture="Play")]),
        O("ResetStats", comps=[widget("bottom-left", (130, -60), (200, 60)), C("ScreenPicture", texture="Reset")]),
        O("ResetStatsCaption", comps=[widget("bottom-left", (330, -60), (200, 40)),
                                      label("Reset progress", 22, W_, "MiddleLeft")]),
        hud.text_button("PrivacyPolicy", "Privacy Policy", (-130, -60), (220, 56), hud.BLUE, 22, anchor="bottom-right"),
        # Said when the page could not be opened (no browser), with its address.
        O("PrivacyPolicyMessage", active=False, comps=[widget("top", (0, 248), (760, 72)),
                                                       C("Image", texture="Panel", color=hud.PANEL)],
          kids=[O("PrivacyPolicyText", comps=[widget(stretch=((0, 0), (1, 1)), size=(-20, -8)),
                                              label("", 22, Y, "MiddleCenter")])]),
        # How to play, as the game's bindings have it (filled in when the scene opens).
        hud.legend("ControlsText", "bottom", (0, -160)),
        O("LoadingScreen", active=False, comps=[widget(stretch=((0, 0), (1, 1)), size=(0, 0)),
                                                C("Image", color=(0.05, 0.06, 0.1, 1), raycastTarget=True)],
          kids=[O("LoadingPicture", comps=[widget("center", (0, -90), (96, 96)), C("RawImage", texture="Loading")]),
                O("LoadingText", comps=[widget("center", (0, 20), (600, 100)), label("Loading...", 48, W_)])]),
        O("ResetStatsGO", active=False, comps=[widget(stretch=((0, 0), (1, 1)), size=(0, 0)),
                                               C("Image", color=hud.DIM, raycastTarget=True)], kids=[
            O("Panel", comps=[widget("center", (0, 0), (620, 320)),
                              C("Image", texture="Panel", color=hud.PANEL, raycastTarget=True)]),
            O("ResetStatsQuestion", comps=[widget("center", (0, -60), (580, 150)),
                                           label("Erase all saved progress?\nMoney, buildings, cars, weapons\nand missions start over.", 28, W_)]),
            hud.text_button("ResetStatsYes", "Yes, erase", (-140, 95), (240, 70), hud.RED, 26),
            hud.text_button("ResetStatsNo", "No", (140, 95), (240, 70), hud.GREEN, 26),
        ]),
    ])
    return [
        materials(),
        O("Sun", rot=(40, -30, 0), comps=[C("Light")]),
        O("MenuCamera", pos=(0, 6, -6), rot=(8, 0, 0), tag="MainCamera",
          comps=[C("Camera", fieldOfView=55.0, farClip=600.0), C("AudioListener")]),
        O("Backdrop", kids=street),
        O("GUIObject", comps=[sound("Click", play_on_awake=False, volume=0.8, ignore_pause=True)]),
        # A calm tune while the menu is up.
        O("MenuMusic", comps=[sound("MenuLoop", play_on_awake=True, loop=True, volume=0.3,
                                    ignore_pause=True)]),
        menu,
    ]


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=DEFAULT_OUT, help="folder for the scene files (default content/scenes)")
    args = ap.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    for name, build in [("StartScreen", start_screen), ("FreeRoam", free_roam)]:
        objects = wiring.wire(name, build())
        path = os.path.join(args.out, name + ".json")
        text = write_scene(path, name, objects)
        print(f"{path}: {count_objects(objects)} objects, {text.count(chr(10))} lines")


if __name__ == "__main__":
    main()
