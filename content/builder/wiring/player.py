"""Wiring of the game's player classes into the scenes: the HUD component on the
HUD canvas, the walking player's trigger areas and test mover, the jump picture,
and the locked helicopter's area (pressing the enter button there says why the
helicopter cannot be boarded yet)."""

from scenekit import O, C, find, attach, box


def free_roam(objects):
    attach(find(objects, "HUD"), C(
        "GUIControls",
        Player="PlayerTransform", PlayerArea="PlayerArea", PlayerPos="PlayerPos", Helicopter="Helicopter",
        PlayerCamera="PlayerCamera", PlayerControls="PlayerControls", HelicopterControls="HelicopterControls",
        Canvas="Canvas", ClickSound="Click",
        PauseButtonNewX="PauseButtonNewX", ChangeCamNewX="ChangeCamNewX", JumpButtonNewX="JumpButtonNewX",
        SwitchCarNewX="SwitchCarNewX", GunButton="GunButton", AimTarget="HUD/AimTarget", WeaponBox="WeaponBox",
        PistolTexture="Pistol", AKTexture="AK", M4Texture="M4", SwitchWeaponButton="SwitchWeaponButton",
        PauseMenu="PauseMenu", PauseResume="PauseResume", PauseGraphics="PauseGraphics",
        PauseRestart="PauseRestart", PauseMainMenu="PauseMainMenu",
        Graphics="Graphics", Graphics1="Graphics1", Graphics2="Graphics2", Graphics3="Graphics3",
        GraphicsX="GraphicsX", Button1="GraphicsSelected", Button2="GraphicsUnselected",
        CameraSlider="CameraSlider", WatchVideo="WatchVideo", WatchVideoYes="WatchVideoYes",
        WatchVideoNo="WatchVideoNo", StuntsText="StuntsText", CoinsText="CoinsText"))
    # The map and the marks that help find the arrow's target ride on the HUD too.
    attach(find(objects, "HUD"), C(
        "Minimap", View="Minimap", Controls="Canvas1", PlayerPos="PlayerPos", Helicopter="Helicopter",
        Arrow="Arrow", MissionPoint="MissionPoint", GunStore="GunStore", Garage="Garage",
        Buildings=["House%dStartPosition" % n for n in range(1, 6)],
        MinimapToggle="MinimapToggle", MinimapToggleText="MinimapToggleLabel", ClickSound="Click"),
        C("TargetMarker", Marker="TargetMarker", DistanceText="ArrowDistanceText", Controls="Canvas1",
          PlayerPos="PlayerPos", Arrow="Arrow"))

    player = find(objects, "PlayerTransform")
    attach(player,
           C("CarEnterExit", Camera="PlayerCamera", HelicopterText="HelicopterText"),
           C("CharacterMove", Cube="TestMarkers/Cube"))
    attach(find(objects, "JumpButton"), C("JumpScript", JumpButton="JumpButton"))

    # The test mover (key N) walks toward this point's direction from the origin: north.
    objects.append(O("TestMarkers", kids=[O("Cube", pos=(0, 0, 1))]))

    # Until mission 7 is done the flyable helicopter is hidden and the locked one
    # stands on the pad; its area offers the button that explains the lock.
    locked = find(objects, "HelicopterPad/Helicopter1")
    locked.setdefault("children", []).append(
        O("HelicopterArea", pos=(0, 1.6, 0), comps=[box(size=(9.0, 3.2, 7.0), trigger=True)]))


def start_screen(objects):
    pass
