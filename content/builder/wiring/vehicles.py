"""Wiring of the game's vehicles classes into the city: every car's damage
component, the wheel spinners and the standing cars' drivers, the helicopter's
flight and buttons, the missiles and the tank barrel."""

from scenekit import C, find, attach, walk

# Cars named so are parked cars: no waypoint driver, no wheel spinner.
PARKED = "Cars"


def _cars(objects):
    """Every car (an object with a direct child "EnterArea") with its path."""
    for path, o in walk(objects):
        if any(k["name"] == "EnterArea" for k in o.get("children", [])):
            yield path, o


def _wheels(car):
    return next(k for k in car["children"] if k["name"] == "Wheels")


def free_roam(objects):
    for path, car in _cars(objects):
        attach(car, C("CarScript", ExplosionMaterial="Burnt"))
        if car["name"] == PARKED:
            continue
        wheels = {f"Wheel{i}": f"{path}/Wheels/Wheel{i}" for i in range(1, 5)}
        if car.get("template"):
            # Traffic: the spawner's copies drive at once, wheels turning; their
            # waypoint driver comes with the traffic's own wiring.
            attach(_wheels(car), C("RotateWheels", **wheels))
        else:
            # The police car, the cars for sale and the mission cars stand until
            # the player takes them: wheels that stay still (their driver, off,
            # comes with the traffic's wiring).
            attach(_wheels(car), C("RotateWheels", enabled=False, **wheels))

    heli = find(objects, "Helicopter")
    # Off until the player boards: its scene start comes then.
    attach(heli, C(
        "HelicopterControls", enabled=False,
        MainRotor="Helicopter/MainRotor", TailRotor="Helicopter/TailRotor",
        CrashSound="Crash", LandingSound="Landing",
        MissileR="Helicopter/Missile R", MissileL="Helicopter/Missile L",
        HelicopterAimTarget="Helicopter/HelicopterAimTarget",
        MissileRLocation="Helicopter/MissileRLocation", MissileLLocation="Helicopter/MissileLLocation",
        HelicopterFire="HelicopterFire"))
    for n in range(1, 7):
        attach(find(objects, f"HelicopterControls/Helicopter{n}"), C("ButtonScript"))
    for side in ("R", "L"):
        attach(find(objects, f"Helicopter/Missile {side}"), C("MissileScript", Explosion="Explosion"))

    attach(find(objects, "Tank"), C("TankControls", Tank="Tank", Barrel="Tank/Barrel",
                                    RotationPoint="Tank/RotationPoint"))


def start_screen(objects):
    pass
