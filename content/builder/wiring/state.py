"""Wiring of the game's state classes into the scenes: the saved stats, save
points and purchases ride on the walking player."""

from scenekit import C, find, attach

# Every field of SaveGameScript names the object of the same name, except the
# two player references.
_NAMED = (
    ["Car1", "Car2", "Car3", "BuyCar1Pointred", "BuyCar2Pointred", "BuyCar3Pointred"]
    + [f"House{n}StartPosition" for n in range(1, 6)]
    + ["GarageExitPosition", "GunStoreExitPosition"]
    + ["BuyBuilding", "BuyBuildingText", "BuyBuildingYes", "BuyBuildingNo",
       "BuyCar", "BuyCarText", "BuyCarYes", "BuyCarNo",
       "BuyWeapon", "BuyWeaponText", "BuyWeaponYes", "BuyWeaponNo",
       "BuyAmmo", "BuyAmmoYes", "BuyAmmoNo",
       "SaveGame", "SaveGameYes", "SaveGameNo",
       "MessageText", "BoughtCarText"]
)


def free_roam(objects):
    for name in _NAMED:
        find(objects, name)  # each one exactly once, or the build stops here
    attach(find(objects, "PlayerTransform"),
           C("SaveGameScript", Player="PlayerTransform", PlayerG="PlayerTransform",
             **{name: name for name in _NAMED}))
