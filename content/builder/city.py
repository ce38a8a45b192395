"""The city's layout: streets, blocks, buildings, the plaza, the mountains, the
stunt field and the two interiors, as tables and the code that turns them into
scene objects.

City coordinates: u east, v north, both in metres from the city's middle,
which lies at world (-24, 0, -85) (the overhead camera sweep looks down on that
point by default). W(u, y, v) gives world coordinates.
"""

import math

from scenekit import O, C, mesh, box, capsule, sphere, sound

OX, OZ = -24.0, -85.0


def W(u, y, v):
    return (u + OX, y, v + OZ)


STREETS = (-60, -20, 20, 60)    # centre lines, both directions
ROAD_W = 10.0                    # kerb to kerb
EDGE = 65.0                      # outer kerb of the ring streets
BLOCKS = (-40, 0, 40)            # block centres
BLOCK_HALF = 15.0                # kerb line from the block centre
PLOT_HALF = 11.0                 # inside the pavement ring
PAVE_TOP = 0.1                   # pavement and plot surface height
ROAD_TOP = 0.02
LANE = 2.5                       # lane centre from the street's centre line

# --- buildings ---------------------------------------------------------------
# (u0, u1, v0, v1, height, material): filler buildings on the layer "Building".
FILLERS = [
    # SW block
    (-51, -46, -51, -30, 22, "BuildingGrey"),
    (-44, -29, -51, -43, 10, "Building"),
    # S block (behind the gun store)
    (-11, 1, -51, -45, 9, "BuildingBrick"),
    # W block
    (-51, -43, -11, -1, 18, "BuildingBlue"),
    (-51, -43, 1, 11, 9, "BuildingBrick"),
    (-41, -30, -11, -8, 7, "Shop"),
    # NW block
    (-51, -35, 45, 51, 12, "Building"),
    (-33, -29, 31, 51, 8, "BuildingBrick"),
    (-51, -48, 31, 43, 15, "Building"),
    # N block
    (1, 11, 40, 51, 38, "BuildingGrey"),      # the tower with package 2
    (-11, -1, 42, 51, 14, "BuildingBrick"),
    # NE block
    (29, 51, 46, 51, 10, "Building"),
    (47, 51, 29, 44, 16, "BuildingBlue"),
]
N_TOWER = (6, 38, 45.5)  # u, roof height, v of the package tower

# Buildings that can be bought: (object name, area name, number, u, v, width,
# depth, height, facing, material). Facing is the heading of the lobby's
# opening (0 north, 90 east, 180 south, 270 west).
HOUSES = [
    ("Building 1", "House 1", 1, -39, -35.5, 12, 11, 16, 0, "BuildingBrick"),
    ("House", "House 2", 2, -35.5, 0, 12, 11, 12, 90, "Building"),
    ("Building 3", "House 3", 3, -6, 35, 10, 10, 20, 180, "BuildingBlue"),
    ("Building 4", "House 4", 4, -40, 37, 14, 12, 32, 180, "BuildingGrey"),
    ("Building 5", "House 5", 5, 38, 37.5, 14, 13, 26, 180, "BuildingBrick"),
]
LOBBY_W, LOBBY_D, LOBBY_H = 4.0, 5.0, 3.5


def _box_obj(name, u0, u1, v0, v1, y0, y1, material, layer=None, collide=True, shadows=None):
    cu, cv = (u0 + u1) / 2, (v0 + v1) / 2
    comps = [mesh("Box", material, shadows=shadows)]
    if collide:
        comps.append(box())
    return O(name, pos=W(cu, (y0 + y1) / 2, cv), scale=(u1 - u0, y1 - y0, v1 - v0),
             layer=layer, comps=comps)


def filler_buildings():
    out = []
    for u0, u1, v0, v1, h, mat in FILLERS:
        out.append(_box_obj("Building", u0, u1, v0, v1, PAVE_TOP, PAVE_TOP + h, mat, layer="Building"))
    # Rooftop clutter on a few roofs, for the view from the helicopter.
    for (u, v, top) in [(-48.5, -40, 22.1), (-47, 6, 9.1), (-43, 48, 12.1), (31, 48.5, 10.1)]:
        out.append(_box_obj("RoofUnit", u - 1.2, u + 1.2, v - 1.0, v + 1.0, top, top + 1.4, "Metal",
                            layer="Building"))
    return out


def house(name, area, number, u, v, width, depth, height, facing, material):
    """A building with an open lobby at the front: the purchase (or save) area is
    at the back of the lobby, the start point just inside its opening."""
    L = "Building"
    hw, hd = width / 2, depth / 2
    lw = LOBBY_W / 2
    top = PAVE_TOP
    # Local frame: +z is the front (the lobby opening), origin on the ground.
    parts = []

    def part(pname, x0, x1, z0, z1, y0, y1, mat=material):
        parts.append(O(pname, pos=((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2),
                       scale=(x1 - x0, y1 - y0, z1 - z0), layer=L, comps=[mesh("Box", mat), box()]))

    part("WingLeft", -hw, -lw, -hd, hd, 0, height)
    part("WingRight", lw, hw, -hd, hd, 0, height)
    part("Back", -lw, lw, -hd, hd - LOBBY_D, 0, height)
    part("Top", -lw, lw, hd - LOBBY_D, hd, LOBBY_H, height)
    parts.append(O("LobbyFloor", pos=(0, 0.01, hd - LOBBY_D / 2), scale=(LOBBY_W, 0.02, LOBBY_D),
                   layer=L, comps=[mesh("Box", "LobbyFloor")]))
    parts.append(O("Sign", pos=(0, LOBBY_H + 0.6, hd + 0.06), scale=(LOBBY_W + 1.0, 0.8, 0.1),
                   layer=L, comps=[mesh("Box", "SaleSign", shadows=False)]))
    parts.append(O("SavePad", pos=(0, 0.03, hd - LOBBY_D + 0.95), scale=(2.4, 0.04, 1.4), layer=L,
                   comps=[mesh("Box", "SavePad", shadows=False)]))
    parts.append(O(area, pos=(0, 1.25, hd - LOBBY_D + 0.95), comps=[box(size=(3.2, 2.5, 1.5), trigger=True)]))
    parts.append(O(f"House{number}StartPosition", pos=(0, 0.02, hd - 1.1)))
    return O(name, pos=W(u, top, v), rot=(0, facing, 0), layer=L, kids=parts)


def houses():
    return [house(*h) for h in HOUSES]


# --- ground, streets, pavements ----------------------------------------------

def ground():
    # Wide enough to fade into the fog at the horizon.
    out = [O("Terrain", pos=W(60, -0.5, 0), scale=(2400, 1, 2400), comps=[mesh("Box", "Terrain"), box()])]
    return out


def streets():
    """Road segments between the crossings (named "Road", dashed centre line),
    the crossings themselves, zebra crossings and the roads out of town."""
    out = []
    t = ROAD_TOP
    y = t / 2
    crossings = [(a, b) for a in STREETS for b in STREETS]
    for (cu, cv) in crossings:
        out.append(O("Road", pos=W(cu, y, cv), scale=(ROAD_W, t, ROAD_W),
                     comps=[mesh("Box", "Asphalt"), box()]))
    spans = [(-EDGE + ROAD_W, -25), (-15, 15), (25, EDGE - ROAD_W)]
    spans = [(-55, -25), (-15, 15), (25, 55)]
    for c in STREETS:
        for a0, a1 in spans:
            mid, length = (a0 + a1) / 2, a1 - a0
            # east-west street at v = c
            out.append(O("Road", pos=W(mid, y, c), scale=(length, t, ROAD_W),
                         comps=[mesh("Box", "Road"), box()]))
            # north-south street at u = c
            out.append(O("Road", pos=W(c, y, mid), scale=(ROAD_W, t, length),
                         comps=[mesh("Box", "Road"), box()]))
            for end in (a0 + 1.6, a1 - 1.6):
                out.append(O("Crosswalk", pos=W(end, t + 0.004, c), scale=(3.0, 0.01, ROAD_W),
                             comps=[mesh("Box", "RoadCrossing", shadows=False)]))
                out.append(O("Crosswalk", pos=W(c, t + 0.004, end), scale=(ROAD_W, 0.01, 3.0),
                             comps=[mesh("Box", "RoadCrossing", shadows=False)]))
    # Out of town: the mountain road (v = 20) and the stunt road (v = -20).
    out.append(O("Road", pos=W(80, y, 20), scale=(30, t, ROAD_W), comps=[mesh("Box", "Road"), box()]))
    out.append(O("Road", pos=W(67.5, y, -20), scale=(5, t, ROAD_W), comps=[mesh("Box", "Road"), box()]))
    return out


def blocks():
    """Each block is one raised slab: pavement round the edge, the plot inside."""
    out = []
    for bu in BLOCKS:
        for bv in BLOCKS:
            plaza = (bu, bv) == (0, 0)
            out.append(O("Pavement", pos=W(bu, PAVE_TOP / 2, bv), scale=(2 * BLOCK_HALF, PAVE_TOP, 2 * BLOCK_HALF),
                         comps=[mesh("Box", "Pavement"), box()]))
            if not plaza:
                # The plot's own surface, a shade darker than the pavement ring.
                out.append(O("Plot", pos=W(bu, PAVE_TOP + 0.003, bv), scale=(2 * PLOT_HALF, 0.004, 2 * PLOT_HALF),
                             comps=[mesh("Box", "Forecourt", shadows=False)]))
    return out


def street_lights():
    out = []
    r = BLOCK_HALF - 0.4
    for bu in BLOCKS:
        for bv in BLOCKS:
            for s in (-7.5, 7.5):
                for (du, dv, face) in [(s, r, 0), (s, -r, 180), (r, s, 90), (-r, s, 270)]:
                    out.append(lamp(W(bu + du, PAVE_TOP, bv + dv), face))
    return out


def lamp(pos, facing):
    return O("StreetLight", pos=pos, rot=(0, facing, 0), comps=[box(size=(0.2, 5.0, 0.2), center=(0, 2.5, 0))],
             kids=[
                 O("Pole", pos=(0, 2.5, 0), scale=(0.14, 5.0, 0.14), comps=[mesh("Cylinder", "DarkGrey")]),
                 O("Arm", pos=(0, 4.9, 0.55), scale=(0.08, 0.08, 1.1), comps=[mesh("Box", "DarkGrey")]),
                 O("LampHead", pos=(0, 4.82, 1.05), scale=(0.45, 0.14, 0.3), comps=[mesh("Box", "Lamp", shadows=False)]),
             ])


def plaza():
    """The middle block: paving, lawns, trees, a fountain and benches."""
    out = [O("PlazaPaving", pos=W(0, PAVE_TOP + 0.003, 0), scale=(22, 0.004, 22),
             comps=[mesh("Box", "PlazaTiles", shadows=False)])]
    for su in (-1, 1):
        for sv in (-1, 1):
            cu, cv = 6.8 * su, 6.8 * sv
            out.append(O("Lawn", pos=W(cu, PAVE_TOP + 0.01, cv), scale=(7.5, 0.02, 7.5),
                         comps=[mesh("Box", "Grass", shadows=False)]))
            out.append(tree(W(cu + 1.2 * su, PAVE_TOP, cv + 1.2 * sv), 1.0 + 0.15 * (su + sv)))
    out.append(O("Fountain", pos=W(0, PAVE_TOP, 0), comps=[box(size=(5.2, 0.7, 5.2), center=(0, 0.35, 0))], kids=[
        O("Basin", pos=(0, 0.35, 0), scale=(6, 0.7, 6), comps=[mesh("Cylinder", "Stone")]),
        O("Water", pos=(0, 0.66, 0), scale=(5.4, 0.05, 5.4), comps=[mesh("Cylinder", "Water", shadows=False)]),
        O("Column", pos=(0, 1.4, 0), scale=(0.6, 2.2, 0.6), comps=[mesh("Cylinder", "Stone")]),
        O("Bowl", pos=(0, 2.5, 0), scale=(1.8, 0.3, 1.8), comps=[mesh("Cylinder", "Stone")]),
    ]))
    for (u, v, face) in [(-6.5, -9.6, 0), (9.5, 2.5, 270), (6.5, -9.6, 0)]:
        out.append(O("Bench", pos=W(u, PAVE_TOP, v), rot=(0, face, 0), comps=[box(size=(2.0, 0.5, 0.6), center=(0, 0.25, 0))],
                     kids=[O("Seat", pos=(0, 0.45, 0), scale=(2.0, 0.1, 0.6), comps=[mesh("Box", "Wood")]),
                           O("Backrest", pos=(0, 0.8, -0.28), scale=(2.0, 0.5, 0.08), comps=[mesh("Box", "Wood")]),
                           O("Legs", pos=(0, 0.2, 0), scale=(1.8, 0.4, 0.4), comps=[mesh("Box", "DarkGrey")])]))
    return out


def tree(pos, size=1.0):
    return O("Tree", pos=pos, comps=[capsule(0.25, 3.0, center=(0, 1.5, 0))], kids=[
        O("Trunk", pos=(0, 1.3, 0), scale=(0.35, 2.6, 0.35), comps=[mesh("Cylinder", "Wood")]),
        O("Crown", pos=(0, 3.4, 0), scale=(2.8 * size, 2.6 * size, 2.8 * size), comps=[mesh("Sphere", "Leaves")]),
        # The leaves are solid too, so a camera backing under a tree stops short of them
        # instead of showing the inside of the crown; they start above a player's head.
        O("CrownCollider", pos=(0, 3.4, 0), comps=[sphere(1.2 * size)]),
    ])


# --- mountains ----------------------------------------------------------------

RAMP_U0, RAMP_U1, RAMP_RISE = 95.0, 175.0, 16.0
SLOPE_V0, SLOPE_V1 = -2.0, 42.0        # the hillside the mountain road climbs
PLATEAU = (175.0, 215.0, SLOPE_V0, SLOPE_V1)


def slab(name, u0, u1, v, width, y0, y1, thick, material, collide=True):
    """A straight slab from (u0, y0) to (u1, y1) along u, its top surface on that line."""
    du, dy = u1 - u0, y1 - y0
    length = math.hypot(du, dy)
    ang = math.degrees(math.atan2(dy, du))
    cu, cy = (u0 + u1) / 2, (y0 + y1) / 2
    # Move the centre down by half the thickness, square to the slope.
    nx, ny = -math.sin(math.radians(ang)), math.cos(math.radians(ang))
    cu -= nx * thick / 2
    cy -= ny * thick / 2
    comps = [mesh("Box", material)] + ([box()] if collide else [])
    return O(name, pos=W(cu, cy, v), rot=(0, 0, ang), scale=(length + 0.02, thick, width), comps=comps)


# Rock peaks round the plateau and behind the city's east side: u, v, radius, height.
PEAKS = [
    (110, 78, 30, 34), (150, 88, 40, 50), (195, 88, 38, 56), (240, 72, 45, 62),
    (252, 20, 40, 58), (246, -36, 38, 48), (192, -46, 34, 36), (160, -84, 36, 34),
    (120, 128, 40, 42), (215, 138, 50, 64), (282, 110, 45, 60), (95, -112, 30, 26),
]


def mountains():
    out = []
    v0, v1 = SLOPE_V0, SLOPE_V1
    mid = (v0 + v1) / 2
    # The hillside: a grass wedge rising from the plain to the plateau, its
    # surface a tilted box; the mountain road is laid on top of it.
    out.append(O("Hillside", pos=W((RAMP_U0 + RAMP_U1) / 2, 0, mid), rot=(0, 90, 0), kids=[
        O("HillsideLook", pos=(0, RAMP_RISE / 2, 0), scale=(v1 - v0, RAMP_RISE, RAMP_U1 - RAMP_U0),
          comps=[mesh("Ramp", "Terrain")]),
    ]))
    out.append(slab("Terrain", RAMP_U0, RAMP_U1, mid, v1 - v0, 0.0, RAMP_RISE, 1.0, "Terrain"))
    out.append(slab("Road", RAMP_U0, RAMP_U1, 20, ROAD_W, ROAD_TOP + 0.04, RAMP_RISE + 0.04, 0.3, "Road"))
    u0, u1, pv0, pv1 = PLATEAU
    out.append(O("Terrain", pos=W((u0 + u1) / 2, RAMP_RISE / 2, (pv0 + pv1) / 2),
                 scale=(u1 - u0, RAMP_RISE, pv1 - pv0), comps=[mesh("Box", "Terrain"), box()]))
    out.append(O("Road", pos=W((u0 + u1) / 2, RAMP_RISE + 0.02, 20), scale=(u1 - u0, 0.04, ROAD_W),
                 comps=[mesh("Box", "Road"), box()]))
    for (u, v, r, h) in PEAKS:
        # The rock cone is the look; a box inside it stops cars and the helicopter.
        out.append(O("Terrain", pos=W(u, h / 2 - 0.5, v), kids=[
            O("Peak", scale=(2 * r, h, 2 * r), comps=[mesh("Cone", "Rock")]),
        ], comps=[box(size=(r * 0.9, h * 0.55, r * 0.9), center=(0, -h * 0.2, 0))]))
    out.append(O("Signpost", pos=W(90, PAVE_TOP, 27), kids=[
        O("Post", pos=(0, 1.2, 0), scale=(0.12, 2.4, 0.12), comps=[mesh("Cylinder", "Wood")]),
        O("Board", pos=(0, 2.3, 0), scale=(0.08, 0.6, 1.6), comps=[mesh("Box", "SaleSign")]),
    ]))
    return out


# --- the stunt field ------------------------------------------------------------

STUNT_FIELD = (70.0, 135.0, -55.0, -8.0)


def stunt_field():
    u0, u1, v0, v1 = STUNT_FIELD
    return [O("StuntField", pos=W((u0 + u1) / 2, 0.025, (v0 + v1) / 2), scale=(u1 - u0, 0.05, v1 - v0),
              comps=[mesh("Box", "StuntTarmac"), box()]),
            O("Barrier", pos=W((u0 + u1) / 2, 0.6, v1), scale=(u1 - u0, 1.2, 0.5),
              comps=[mesh("Box", "Hazard"), box()]),
            O("Barrier", pos=W((u0 + u1) / 2, 0.6, v0), scale=(u1 - u0, 1.2, 0.5),
              comps=[mesh("Box", "Hazard"), box()]),
            O("Barrier", pos=W(u1, 0.6, (v0 + v1) / 2), scale=(0.5, 1.2, v1 - v0),
              comps=[mesh("Box", "Hazard"), box()])]


def ramp(name, u0, u1, v, width, rise, up_east=True, material="RampPaint"):
    """A wedge rising over u0..u1; its surface is a tilted box collider."""
    length = abs(u1 - u0)
    ang = math.degrees(math.atan2(rise, length))
    heading = 90 if up_east else 270
    back = rise * (1 - 0.3 / length)
    kids = [
        O("RampLook", pos=(0, rise / 2, 0), scale=(width, rise, length), comps=[mesh("Ramp", material)]),
        O("RampSurface", pos=(0, rise / 2 - 0.2 * math.cos(math.radians(ang)), 0.2 * math.sin(math.radians(ang))),
          rot=(-ang, 0, 0), scale=(width, 0.4, math.hypot(length, rise)), comps=[box()]),
        # The back fills the high end under the surface: its top meets the
        # surface at its front face, so it makes no ridge for a wheel to catch
        # on the lip.
        O("RampBack", pos=(0, back / 2, length / 2 - 0.15), scale=(width, back, 0.3), comps=[box()]),
    ]
    return O(name, pos=W((u0 + u1) / 2, 0.05, v), rot=(0, heading, 0), kids=kids)


# --- the interiors (40 m below the street) ------------------------------------

INTERIOR_Y = -40.0


def room(name, centre, sx, sz, height, floor_mat, wall_mat, sign_mat):
    """A closed room: floor, four walls, ceiling, lamps. centre is world (x, y, z)
    of the middle of its floor."""
    x, y, z = centre
    t = 0.3
    parts = [
        O("Floor", pos=(0, -t / 2, 0), scale=(sx, t, sz), comps=[mesh("Box", floor_mat), box()]),
        O("Ceiling", pos=(0, height + t / 2, 0), scale=(sx, t, sz), comps=[mesh("Box", "Ceiling"), box()]),
        O("WallNorth", pos=(0, height / 2, sz / 2 + t / 2), scale=(sx, height, t), comps=[mesh("Box", wall_mat), box()]),
        O("WallSouth", pos=(0, height / 2, -sz / 2 - t / 2), scale=(sx, height, t), comps=[mesh("Box", wall_mat), box()]),
        O("WallEast", pos=(sx / 2 + t / 2, height / 2, 0), scale=(t, height, sz), comps=[mesh("Box", wall_mat), box()]),
        O("WallWest", pos=(-sx / 2 - t / 2, height / 2, 0), scale=(t, height, sz), comps=[mesh("Box", wall_mat), box()]),
        O("ExitDoor", pos=(0, 1.3, sz / 2 - 0.02), scale=(2.4, 2.6, 0.04), comps=[mesh("Box", "DoorDark", shadows=False)]),
        O("ExitSign", pos=(0, 2.9, sz / 2 - 0.03), scale=(1.4, 0.4, 0.04), comps=[mesh("Box", "ExitGreen", shadows=False)]),
        O("Banner", pos=(0, height - 0.7, -sz / 2 + 0.03), scale=(sx * 0.6, 0.8, 0.04), comps=[mesh("Box", sign_mat, shadows=False)]),
    ]
    for lx in (-sx / 4, sx / 4):
        for lz in (-sz / 4, sz / 4):
            parts.append(O("CeilingLamp", pos=(lx, height - 0.03, lz), scale=(1.6, 0.06, 0.6),
                           comps=[mesh("Box", "Lamp", shadows=False)]))
    return O(name, pos=(x, y, z), kids=parts)
