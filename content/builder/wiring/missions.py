"""Wiring of the game's missions classes into the scenes: the ten missions on the
red marker, the pickup and finish triggers, the stunt triggers and the overhead
camera sweep."""

from scenekit import C, find, find_all, attach  # noqa: F401

# CompleteMissions' wired objects, by field. Mission1Car, Mission6Pointred and
# Mission7Box are looked up by name at start; the police car is found while
# mission 6 runs.
MISSION_OBJECTS = {
    "Arrow": "Arrow",
    "PlayerCamera": "PlayerCamera",
    "HelicopterCamera": "HelicopterCamera",
    "MissionPoint": "MissionPoint",
    # Mission 1's finish: the group holding the trigger "FinishPoint", like the
    # finishes of missions 7 and 9. The group starts hidden; showing it brings
    # the trigger with it (showing only the trigger would leave it dead inside
    # a hidden group).
    "FinishPoint": "Mission1FinishPoint",
    "Buggy": "Buggy",
    "Mission4FinishPoint": "Mission4FinishPoint",
    "Mission5Satchel": "Mission5Satchel",
    "Mission5Car": "Mission5Car",
    "Mission5PickUpPoint": "Mission5PickUpPoint",
    "Mission5BombInHand": "Mission5BombInHand",
    "Mission5Bomb": "Mission5Bomb",
    "Mission5Fire": "Mission5Fire",
    "House": "House",
    "Mission7FinishPoint": "Mission7FinishPoint",
    "Mission7PickUpPoint": "Mission7PickUpPoint",
    "GarageEnter": "GarageEnter",
    "GarageExit": "GarageExit",
    "BuyCar1": "BuyCar1",
    # Mission 4 ends driving the car bought in the garage: garage car 1, which
    # waits outside once bought.
    "Mission7Car": "Car1",
    "Mission8Stunt": "Mission8Stunt",
    "Mission8Pointred": "Mission8Pointred",
    "WeaponShopEnter": "WeaponShopEnter",
    "WeaponShopPistol": "WeaponShopPistol",
    "Mission10": "Mission10",
    "Helicopter": "Helicopter",
    # Not the HUD's throttle button of the same name.
    "Helicopter1": "HelicopterPad/Helicopter1",
    "Mission10PickupPoint1": "Mission10PickupPoint1",
    "Mission10PickUpPoint2": "Mission10PickUpPoint2",
    "Mission10PickUpPoint3": "Mission10PickUpPoint3",
    "Mission10FinishPoint": "Mission10FinishPoint",
}

# Each pickup and finish trigger, with what it hides. FinishPoint is hidden while
# no mission runs: each trigger names what its mission shows again at its start
# or as the player gets on (a finish's group, a pickup itself, the packages'
# group), so no trigger of a failed attempt stays live until the next one.
PICKUPS = [
    ("Mission1FinishPoint/FinishPoint", dict(FinishPoint="Mission1FinishPoint")),
    ("Mission7FinishPoint/FinishPoint", dict(FinishPoint="Mission7FinishPoint")),
    ("Mission4FinishPoint/FinishPoint", dict(FinishPoint="Mission4FinishPoint")),
    ("Mission6Pointred", dict(FinishPoint="Mission6Pointred")),
    ("Mission7PickUpPoint", dict(FinishPoint="Mission7PickUpPoint", Mission7Box="Mission7Box",
                                 Mission7PickUpPoint="Mission7PickUpPoint")),
    ("Mission5PickUpPoint", dict(FinishPoint="Mission5PickUpPoint", Mission5Bomb="Mission5Satchel",
                                 Mission5PickUpPoint="Mission5PickUpPoint")),
    ("PickUpPoint1", dict(FinishPoint="Mission10", Mission8Box1="Mission8Box1")),
    ("PickUpPoint2", dict(FinishPoint="Mission10", Mission8Box2="Mission8Box2")),
    ("PickUpPoint3", dict(FinishPoint="Mission10", Mission8Box3="Mission8Box3")),
    ("Mission10FinishPoint", dict(FinishPoint="Mission10")),
]

STUNT_TRIGGERS = ["StuntsEnter", "Stunt", "+100", "+200", "+300"]


def free_roam(objects):
    attach(find(objects, "MissionPoint"), C(
        "CompleteMissions", BlowBomb="BlowBomb", GameText="GameText", TimeLeftText="TimeLeftText",
        CarBlownMaterial="Burnt", **MISSION_OBJECTS))
    for path, fields in PICKUPS:
        attach(find(objects, path), C("ObjectPickup", **fields))
    for name in STUNT_TRIGGERS:
        for trigger in find_all(objects, name):
            attach(trigger, C("StuntScript"))
    # A short sweep: the blend factor starts a little above zero.
    attach(find(objects, "GangCamera"), C("GangCamera", SwitchVelocity=0.02, Canvas1="Canvas1",
                                          Canvas2="Canvas2"))


def start_screen(objects):
    pass
