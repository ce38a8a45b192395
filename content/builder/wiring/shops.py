"""Wiring of the game's shops classes into the scenes: the two store entrances
on their door triggers, the video adverts on "Ads"."""

from scenekit import C, find, attach


def free_roam(objects):
    attach(find(objects, "WeaponShopEnter"),
           C("GunStoreScript", Player="PlayerTransform", GunObjects="GunObjects",
             GunStoreEnterPoint="GunStoreEnterPoint", GunStoreText="GunStoreText"))
    attach(find(objects, "GarageEnter"),
           C("GarageScript", Player="PlayerTransform", GarageCars="GarageCars",
             GarageEnterPoint="GarageEnterPoint", GarageText="GarageText"))
    attach(find(objects, "Ads"), C("AdsScript", AdsText="AdsText"))
