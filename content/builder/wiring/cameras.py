"""Wiring of the game's cameras classes into the scenes: the player's orbit
camera, the helicopter's chase camera and the auxiliary rigs."""

from scenekit import C, find, attach

# The player camera orbits the chest, so the normal framing looks over the
# player's head and the aiming framing over the right shoulder.
ORBIT_TARGET = "PlayerTransform/Torso"
AIM_OFFSET = 0.45  # metres to the right while aiming


def free_roam(objects):
    attach(find(objects, "PlayerCamera"), C("CameraOrbit", Target=ORBIT_TARGET, AimOffset=AIM_OFFSET))
    attach(find(objects, "HelicopterCamera"), C("HelicopterCameraNew", Helicopter="Helicopter"))

    attach(find(objects, "HelicopterOrbitRig"), C("HelicopterCamera", playerCar="Helicopter"))
    attach(find(objects, "CameraRotateRig"), C("CameraRotate", target="Tank"))
    attach(find(objects, "CameraScriptRig"),
           C("CameraScript", Player="PlayerTransform", MainCamera="CameraScriptRig"))
    attach(find(objects, "SmoothCameraRig"), C("SmoothCamera", target="PlayerTransform"))
    attach(find(objects, "TouchCameraRig"), C("TouchCamera"))


def start_screen(objects):
    pass
