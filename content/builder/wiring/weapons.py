"""Wiring of the game's weapons classes into the scenes: the guns ride on the
walking player beside its animation controller, the fire button reports to the
HUD, the bullet template carries its hits, and the T key's test gun fires from
the pistol's muzzle."""

from scenekit import C, find, attach

# The six weapon models and the three muzzles under the player, the right-hand
# goal and the ammunition line: each field names the object of the same name.
_NAMED = ["RealGun", "Gun", "RealAK", "AK", "RealM4", "M4", "rightHandObj",
          "PistolBulletsLocation", "AKBulletsLocation", "M4BulletsLocation", "AmmoText"]

# The point the weapons aim at rides in front of the player camera (the HUD's
# aim cross bears the same name).
AIM_TARGET = "PlayerCamera/AimTarget"

HIT_SOUND = "BulletHit"

# The test gun's bullets fly as fast as a pistol shot: 2000 N for one 0.02 s
# step on the template's 0.5 kg.
TEST_BULLET_SPEED = 80.0  # metres per second


def free_roam(objects):
    for name in _NAMED:
        find(objects, name)  # each one exactly once, or the build stops here
    attach(find(objects, "PlayerTransform"),
           C("GunScript", Player="PlayerTransform", AimTarget=AIM_TARGET, Bullet="RealBullet",
             **{name: name for name in _NAMED}),
           C("GunFire", Bullet="RealBullet", BulletsLocation="PistolBulletsLocation",
             BulletSpeed=TEST_BULLET_SPEED))
    attach(find(objects, "GunButton"), C("GunButton"))
    attach(find(objects, "RealBullet"), C("Bullet", BulletSound=HIT_SOUND))


def start_screen(objects):
    pass
