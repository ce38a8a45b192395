"""Every car of the city is made by `car()`, so all of them are built alike: the
traffic templates, the parked cars, the cars for sale and the mission cars.
The helicopter (flyable and locked) is made here too.

A car's origin is on the ground under its middle, facing +z. Its children, in
this order (the order matters: the game reads the box collider of child 0, and
the first box collider and the first mesh renderer it finds):

  0 CarCollider      solid body box, tagged like the car
  1 Wheel Colliders  box the parked car rests on; the four wheel colliders below it
  2 EnterArea        trigger round the car: standing in it offers the enter button
  3 CarExitPosition  beside the driver's door, where the player gets out
  4 skidSound        tyre squeal, looping silently until the car controller turns it up
  5 crashSound       the bang the car controller plays, as loud as an impact was hard
  6 Bomb             explosion effect, off until the car blows up
  7 Body, Cabin ...  the look (Body is the first mesh: it gets the burnt material)
    Wheels           the four wheel models Wheel1..Wheel4

The car itself carries the engine sound the player hears while driving (the
first audio source of the car: the mode switch turns it on and off). The quiet
engine hum of a car nobody drives is the child "CarEngineAudio" that the car's
damage component makes when the car starts, so the scene carries none.
"""

from scenekit import O, C, mesh, box, body, sound, vec

WHEEL_RADIUS = 0.36
SUSPENSION = 0.2

# width, length, body height, ground clearance, cabin (width, height, length, z offset),
# paint, and what sits on the roof.
STYLES = {
    "Sedan":   dict(w=2.0, l=4.5, h=0.75, clear=0.32, cabin=(1.7, 0.62, 2.4, -0.3), paint="CarBlue"),
    "Hatch":   dict(w=1.9, l=4.0, h=0.75, clear=0.32, cabin=(1.65, 0.68, 2.3, -0.5), paint="CarYellow"),
    "Taxi":    dict(w=2.0, l=4.6, h=0.75, clear=0.32, cabin=(1.7, 0.62, 2.4, -0.3), paint="Taxi", roof="TaxiSign"),
    "Van":     dict(w=2.1, l=5.0, h=1.55, clear=0.35, cabin=(2.0, 0.25, 3.6, -0.6), paint="CarWhite"),
    "Pickup":  dict(w=2.1, l=5.2, h=0.85, clear=0.42, cabin=(1.9, 0.75, 1.9, 0.6), paint="CarRed"),
    "Sports":  dict(w=2.0, l=4.4, h=0.55, clear=0.26, cabin=(1.6, 0.5, 1.9, -0.4), paint="CarRed"),
    "SUV":     dict(w=2.2, l=4.8, h=0.95, clear=0.45, cabin=(2.0, 0.7, 3.0, -0.4), paint="CarBlack"),
    "Coupe":   dict(w=2.2, l=4.5, h=0.7, clear=0.3, cabin=(1.8, 0.55, 2.1, -0.35), paint="CarRed"),
    "Police":  dict(w=2.4, l=6.3, h=1.3, clear=0.3, cabin=(2.3, 0.3, 4.2, -0.7), paint="Police", roof="LightBar"),
    "Buggy":   dict(w=2.4, l=4.4, h=0.5, clear=0.45, cabin=None, paint="CarYellow", roof="RollCage"),
}

CAR_MASS = 1200


def _car_collider(style, tag, layer, scaled_size):
    s = STYLES[style]
    y = s["clear"] + s["h"] / 2
    if scaled_size is not None:
        # The garage's car 1 keeps its body box in model units: a box of
        # (0.022, 0.045, 0.01) turned upright and scaled 100 times, which is what
        # the mission that sells it recognises it by.
        return O("CarCollider", pos=(0, y, 0), rot=(-90, 0, 0), scale=(100, 100, 100),
                 tag=tag, layer=layer, comps=[box(size=scaled_size)])
    size = s.get("collider", (s["w"], s["h"], s["l"]))
    if style == "Police":
        size = (2.4, 1.6, 6.3)
        y = s["clear"] + 0.8
    if style == "Buggy":
        size = (2.4, 1.5, 4.4)
        y = s["clear"] + 0.75
    return O("CarCollider", pos=(0, y, 0), tag=tag, layer=layer, comps=[box(size=size)])


def _wheel_positions(s):
    x = s["w"] / 2 - 0.2
    z = s["l"] / 2 - 0.85
    return {"FL": (-x, z), "FR": (x, z), "RL": (-x, -z), "RR": (x, -z)}


def _wheel_colliders(s, layer):
    kids = []
    top = WHEEL_RADIUS + SUSPENSION * 0.5
    for name, (x, z) in _wheel_positions(s).items():
        kids.append(O(name, pos=(x, top, z), layer=layer, comps=[
            C("WheelCollider", radius=WHEEL_RADIUS, suspensionDistance=SUSPENSION,
              spring=30000.0, damper=3500.0, enabled=False),
            C("SkidMarks", enabled=False),
        ]))
    # While the wheels are off (parked, traffic) the car rests on this box.
    rest = (s["w"] - 0.3, 0.42, s["l"] - 0.6)
    return O("Wheel Colliders", pos=(0, 0, 0), layer=layer,
             comps=[box(size=rest, center=(0, 0.21, 0))], kids=kids)


def _look(style, paint, layer):
    s = STYLES[style]
    w, l, h, clear = s["w"], s["l"], s["h"], s["clear"]
    kids = [O("Body", pos=(0, clear + h / 2, 0), scale=(w, h, l), layer=layer,
              comps=[mesh("Box", paint)])]
    if s["cabin"]:
        cw, ch, cl, cz = s["cabin"]
        kids.append(O("Cabin", pos=(0, clear + h + ch / 2, cz), scale=(cw, ch, cl), layer=layer,
                      comps=[mesh("Box", "CarGlass")]))
        kids.append(O("Roof", pos=(0, clear + h + ch + 0.04, cz), scale=(cw - 0.1, 0.08, cl - 0.3),
                      layer=layer, comps=[mesh("Box", paint)]))
    kids.append(O("Headlights", pos=(0, clear + h * 0.6, l / 2 + 0.01), scale=(w - 0.3, 0.14, 0.04),
                  layer=layer, comps=[mesh("Box", "Headlight", shadows=False)]))
    kids.append(O("Taillights", pos=(0, clear + h * 0.65, -l / 2 - 0.01), scale=(w - 0.3, 0.12, 0.04),
                  layer=layer, comps=[mesh("Box", "Taillight", shadows=False)]))
    roof = s.get("roof")
    top = clear + h + (s["cabin"][1] + 0.08 if s["cabin"] else 0)
    if roof == "TaxiSign":
        kids.append(O("TaxiSign", pos=(0, top + 0.14, -0.3), scale=(0.7, 0.22, 0.3), layer=layer,
                      comps=[mesh("Box", "Lamp", shadows=False)]))
    elif roof == "LightBar":
        kids.append(O("LightBar", pos=(0, top + 0.1, 0.6), layer=layer, kids=[
            O("Blue", pos=(-0.4, 0, 0), scale=(0.7, 0.18, 0.35), layer=layer,
              comps=[mesh("Box", "SirenBlue", shadows=False)]),
            O("Red", pos=(0.4, 0, 0), scale=(0.7, 0.18, 0.35), layer=layer,
              comps=[mesh("Box", "SirenRed", shadows=False)]),
        ]))
        kids.append(O("Stripe", pos=(0, clear + h * 0.55, 0), scale=(w + 0.02, 0.25, l - 1.0),
                      layer=layer, comps=[mesh("Box", "White")]))
    elif roof == "RollCage":
        for i, (x, z) in enumerate([(-0.95, 0.3), (0.95, 0.3), (-0.95, -1.2), (0.95, -1.2)]):
            kids.append(O(f"Bar{i + 1}", pos=(x, clear + h + 0.5, z), scale=(0.1, 1.0, 0.1), layer=layer,
                          comps=[mesh("Cylinder", "Metal")]))
        kids.append(O("CageTop", pos=(0, clear + h + 1.0, -0.45), scale=(2.0, 0.08, 1.6), layer=layer,
                      comps=[mesh("Box", "Metal")]))
        kids.append(O("Seat", pos=(0, clear + h + 0.25, -0.4), scale=(1.6, 0.5, 0.7), layer=layer,
                      comps=[mesh("Box", "Black")]))
    wheels = []
    for i, (name, (x, z)) in enumerate(_wheel_positions(s).items()):
        wx = x + (0.1 if x > 0 else -0.1)
        wheels.append(O(f"Wheel{i + 1}", pos=(wx, WHEEL_RADIUS, z), layer=layer,
                        scale=(0.3, WHEEL_RADIUS * 2, WHEEL_RADIUS * 2), comps=[mesh("Wheel", "Tyre")]))
    kids.append(O("Wheels", pos=(0, 0, 0), layer=layer, kids=wheels))
    return kids


def car(name, style, pos, heading=0.0, tag="AICars", layer=None, active=None, template=None,
        paint=None, clip_player=False, scaled_collider=None):
    """A whole car. pos is in its parent's frame (the ground under the car)."""
    s = STYLES[style]
    paint = paint or s["paint"]
    w, l = s["w"], s["l"]
    comps = [
        body(CAR_MASS, drag=0.05, angular=0.5),
        # Off until the player gets in.
        C("CarController", enabled=False, engineClip="EngineHum", skidSound="skidSound",
          crashSound="crashSound"),
        # The engine the driver hears: switched on with the car (enabling plays it).
        sound("EngineHum", play_on_awake=True, loop=True, volume=0.6, spatial=1.0,
              min_d=3.0, max_d=40.0, enabled=False),
    ]
    if clip_player:
        # The police-car search and the parked-car look run on this (a slow idle).
        comps.append(C("ClipPlayer", clips=["Idle"]))
    kids = [
        _car_collider(style, tag, layer, scaled_collider),
        _wheel_colliders(s, layer),
        O("EnterArea", pos=(0, 1.1, 0), layer=layer,
          comps=[box(size=(w + 2.6, 2.2, l + 1.4), trigger=True)]),
        O("CarExitPosition", pos=(-(w / 2 + 1.0), 0.05, 0.4), layer=layer),
        O("skidSound", pos=(0, 0.2, 0), layer=layer,
          comps=[sound("Skid", play_on_awake=True, loop=True, volume=0.0, spatial=1.0, min_d=3.0,
                       max_d=40.0)]),
        O("crashSound", pos=(0, 0.6, 0), layer=layer,
          comps=[sound("Crash", volume=1.0, spatial=1.0, min_d=5.0, max_d=80.0)]),
        O("Bomb", pos=(0, 1.0, 0), active=False, layer=layer, kids=[], comps=[
            C("ParticleEmitter", kind="Explosion", ellipsoid=(w / 2, 0.6, l / 2)),
            C("ParticleEmitter", kind="Fire", ellipsoid=(w / 2 - 0.2, 0.3, l / 2 - 0.4)),
            sound("Explosion", play_on_awake=True, volume=1.0, spatial=1.0, min_d=8.0, max_d=200.0),
        ]),
    ] + _look(style, paint, layer)
    return O(name, pos=pos, rot=(0, heading, 0), tag=tag, layer=layer, active=active,
             template=template, comps=comps, kids=kids)


# --- helicopter ---
# The helicopter's nose points along its local +x: its chase camera sits on the
# heading turned 90 degrees, and the tilt buttons tip it about its local z.

def _helicopter_look(layer, paint="HeliPaint"):
    L = layer
    return [
        O("Tail", pos=(-3.6, 2.05, 0), scale=(4.6, 0.45, 0.45), layer=L, comps=[mesh("Box", paint)]),
        O("Fin", pos=(-5.8, 2.7, 0), scale=(0.9, 1.2, 0.12), layer=L, comps=[mesh("Box", paint)]),
        O("Windscreen", pos=(1.35, 1.9, 0), scale=(0.9, 1.0, 1.9), layer=L, comps=[mesh("Box", "CarGlass")]),
        O("Mast", pos=(0, 2.95, 0), scale=(0.25, 0.35, 0.25), layer=L, comps=[mesh("Cylinder", "Metal")]),
    ]


def _rotor(name, pos, axis, length, layer, blade_scale):
    """Two crossed blades; axis 'y' spins flat (main), 'z' spins upright (tail)."""
    if axis == "y":
        blades = [O("Blade1", scale=(length, 0.06, 0.32), layer=layer, comps=[mesh("Box", "Black")]),
                  O("Blade2", scale=(0.32, 0.06, length), layer=layer, comps=[mesh("Box", "Black")])]
    else:
        blades = [O("Blade1", scale=(length, blade_scale, 0.05), layer=layer, comps=[mesh("Box", "Black")]),
                  O("Blade2", scale=(blade_scale, length, 0.05), layer=layer, comps=[mesh("Box", "Black")])]
    return O(name, pos=pos, layer=layer, kids=blades)


def helicopter(pos, heading):
    L = "Helicopter"
    # Missiles stay on the default layer: a missile is not the helicopter when it
    # flies through a package trigger or across the spawner's line of sight.
    # The solid box explodes the missile at its first contact. The trigger on
    # the same object (so what it meets hears the missile by its name, "Missile
    # R(Clone)") is wider and reaches 3.7 m further ahead, a proximity fuse: a
    # missile covers 0.4 m a physics step, and the pair, converging on the aim
    # point from 2.9 m apart, touch each other about 3.4 m before it when 40 m
    # out (they fly on through each other); the trigger has met a car at the aim
    # point by then.
    missile = lambda name: O(name, template=True, comps=[
        body(0.1, gravity=False, angular=0.5),
        box(size=(0.25, 0.25, 1.3)),
        box(size=(0.9, 0.9, 5.3), center=(0, 0, 1.7), trigger=True),
        C("ParticleEmitter", kind="Smoke", rate=30.0, size=0.35, lifetime=0.8, ellipsoid=(0.1, 0.1, 0.1)),
    ], kids=[O("MissileBody", rot=(90, 0, 0), scale=(0.22, 1.3, 0.22), comps=[mesh("Capsule", "Metal")])])
    return O("Helicopter", pos=pos, rot=(0, heading, 0), layer=L, active=False, comps=[
        body(1000, drag=1.0, angular=4.0),
        sound("Rotor", loop=True, volume=0.9, spatial=1.0, min_d=6.0, max_d=250.0),
    ], kids=[
        O("Cube", pos=(0.2, 1.75, 0), scale=(3.2, 1.7, 2.2), layer=L,
          comps=[mesh("Box", "HeliPaint"), box()]),
        O("LandingCollider", pos=(0, 0.15, 0), layer=L, comps=[box(size=(3.6, 0.3, 2.4))], kids=[
            O("SkidL", pos=(0, 0, 1.1), scale=(3.6, 0.12, 0.14), layer=L, comps=[mesh("Box", "Metal")]),
            O("SkidR", pos=(0, 0, -1.1), scale=(3.6, 0.12, 0.14), layer=L, comps=[mesh("Box", "Metal")]),
            O("Strut", pos=(0, 0.45, 0), scale=(0.12, 0.8, 2.2), layer=L, comps=[mesh("Box", "Metal")]),
        ]),
        O("HelicopterExitPosition", pos=(0, 0.05, 3.2), layer=L),
        _rotor("MainRotor", (0, 3.2, 0), "y", 10.0, L, 0.3),
        _rotor("TailRotor", (-5.9, 2.5, -0.25), "z", 1.7, L, 0.22),
        O("MissileRLocation", pos=(1.2, 1.0, -1.45), layer=L),
        O("MissileLLocation", pos=(1.2, 1.0, 1.45), layer=L),
        O("HelicopterAimTarget", pos=(40, -6, 0), layer=L),
        missile("Missile R"),
        missile("Missile L"),
        O("HelicopterArea", pos=(0, 1.6, 0), layer=L, comps=[box(size=(9.0, 3.2, 7.0), trigger=True)]),
    ] + _helicopter_look(L))


def locked_helicopter(pos, heading):
    """The helicopter's look without its flight: stands on the pad until mission 7 is done."""
    L = None
    return O("Helicopter1", pos=pos, rot=(0, heading, 0), comps=[box(size=(3.4, 2.2, 2.4), center=(0.2, 1.6, 0))],
             kids=[
                 O("Body", pos=(0.2, 1.75, 0), scale=(3.2, 1.7, 2.2), comps=[mesh("Box", "HeliPaintLocked")]),
                 O("SkidL", pos=(0, 0.15, 1.1), scale=(3.6, 0.12, 0.14), comps=[mesh("Box", "Metal")]),
                 O("SkidR", pos=(0, 0.15, -1.1), scale=(3.6, 0.12, 0.14), comps=[mesh("Box", "Metal")]),
                 _rotor("Rotor", (0, 3.2, 0), "y", 10.0, L, 0.3),
             ] + _helicopter_look(L, "HeliPaintLocked"))
