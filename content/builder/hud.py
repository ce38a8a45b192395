"""The city's HUD: one canvas ("HUD", 1280 x 720 reference units, 16:9 landscape)
holding every widget the HUD, the saved stats and purchases, the missions, the
weapons, the store entrances and the adverts refer to, each named like the
field that refers to it.

Draw order is the order below (later on top): the controls (Canvas1), the
overhead-view overlay (Canvas2), the message lines, then the dialogs, the
watch-video prompt over them, and the pause menu and graphics panel last.

Layout: the money, its coin and the weapon (with its ammunition) at the top left,
the map below them;
the pause and camera buttons and the enter/exit button in a column at the top
right, the bomb beside them; the mission's text and clock across the top; the
short messages in a band below the middle; the stick and the jump and fire
buttons (or the driving pads, or the helicopter's buttons) at the bottom. The
six widgets the HUD moves on screens that are not wide (PauseButtonNewX,
ChangeCamNewX, GunButton, SwitchCarNewX, CoinsText, SwitchWeaponButton) hang from
top anchors (the fire button from the right edge's middle), where the HUD's
narrow places, written y up, land on screen: the four buttons in a column 450
units from the right edge, the money beside its coin, the weapon below it.
tests/game/player/HudLayoutTest.cpp checks that nothing covers anything from
4:3 to 21:9.
"""

from scenekit import O, C, widget, label, sound

WHITE = (1, 1, 1, 1)
YELLOW = (1, 0.86, 0.2, 1)
PANEL = (0.1, 0.13, 0.2, 0.92)
DIM = (0, 0, 0, 0.45)
GREEN = (0.22, 0.62, 0.3, 1)
RED = (0.72, 0.2, 0.18, 1)
BLUE = (0.25, 0.42, 0.72, 1)


def picture_button(name, texture, anchor, pos, size, picture_enabled=True, color=None):
    """A button whose look is a picture (the HUD shows and hides it by the picture)."""
    img = C("RawImage", texture=texture, color=color)
    if not picture_enabled:
        img["enabled"] = False
    return O(name, comps=[widget(anchor, pos, size), C("Button"), img])


def text_button(name, text, pos, size=(200, 60), color=GREEN, font=24, anchor="center"):
    """A plain coloured button with its caption as a child label."""
    return O(name, comps=[widget(anchor, pos, size), C("Button", color=color)], kids=[
        O(name + "Label", comps=[widget(stretch=((0, 0), (1, 1)), size=(0, 0)), label(text, font)]),
    ])


def text_line(name, text, anchor, pos, size, font, color=WHITE, enabled=False, align="MiddleCenter",
              pivot=(0.5, 0.5)):
    return O(name, comps=[widget(anchor, pos, size, pivot), label(text, font, color, align, enabled=enabled)])


def dialog(name, question_name, question, yes_name, yes_text, no_name, no_text, height=300):
    """A dialog: a dim layer over the whole screen (it keeps the pointer off the
    controls), a panel in the middle, the question and two buttons."""
    return O(name, active=False, comps=[
        widget(stretch=((0, 0), (1, 1)), size=(0, 0)),
        C("Image", color=DIM, raycastTarget=True),
    ], kids=[
        O("Panel", comps=[widget("center", (0, 0), (600, height)),
                          C("Image", texture="Panel", color=PANEL, raycastTarget=True)]),
        O(question_name, comps=[widget("center", (0, -height / 2 + 95), (560, 130)),
                                label(question, 30, WHITE, "MiddleCenter")]),
        text_button(yes_name, yes_text, (-130, height / 2 - 60), (220, 70), GREEN, 28),
        text_button(no_name, no_text, (130, height / 2 - 60), (220, 70), RED, 28),
    ])


def hint(name, texture, pos):
    """A picture on a pad that shows which way to drag; the pointer goes through it."""
    return O(name, comps=[widget("center", pos, (90, 90)), C("RawImage", texture=texture, color=(1, 1, 1, 0.8))])


def controls():
    """Canvas1: the normal on-screen controls, hidden during the overhead view."""
    player_controls = O("PlayerControls", kids=[
        # Drags on the right part of the screen turn the camera.
        O("Touchpad", comps=[widget(stretch=((0.42, 0.0), (1, 1)), size=(0, 0)),
                             C("Touchpad", controllerName="Touchpad", pixelsPerUnit=250.0)]),
        O("MoveStick", comps=[widget("bottom-left", (160, -160), (240, 240)),
                              C("Image", texture="StickBase", color=(1, 1, 1, 0.55)),
                              C("MoveStick", horizontalAxis="Horizontal", verticalAxis="Vertical")],
          kids=[O("Knob", comps=[widget("center", (0, 0), (96, 96)),
                                 C("Image", texture="StickKnob", color=(1, 1, 1, 0.8), raycastTarget=False)])]),
        # The jump picture: touches on it press Jump. It lies exactly on the jump
        # button's look (JumpButtonNewX) and is itself invisible.
        O("JumpButton", comps=[widget("bottom-right", (-285, -105), (110, 110)),
                               C("ScreenPicture", texture="Jump", color=(1, 1, 1, 0))]),
        picture_button("GunButton", "Fire", "right", (-120, 170), (150, 150)),
    ])
    # The car controller drives from the virtual axes: a steering pad on the left
    # (sideways only) and a pedal pad on the right (up accelerates, down brakes).
    driving = O("Canvas", active=False, kids=[
        O("SteeringPad", comps=[widget("bottom-left", (210, -120), (360, 150)),
                                C("Image", texture="Panel", color=(1, 1, 1, 0.35)),
                                C("MoveStick", horizontalAxis="Horizontal", verticalAxis="SteeringPadUnused")],
          kids=[hint("SteerLeftHint", "ArrowLeft", (-110, 0)), hint("SteerRightHint", "ArrowRight", (110, 0))]),
        O("PedalPad", comps=[widget("bottom-right", (-130, -155), (150, 230)),
                             C("Image", texture="Panel", color=(1, 1, 1, 0.35)),
                             C("MoveStick", horizontalAxis="PedalPadUnused", verticalAxis="Vertical")],
          kids=[hint("GasHint", "ArrowUp", (0, -62)), hint("BrakeHint", "ArrowDown", (0, 62))]),
    ])
    heli_button = lambda name, tex, anchor, pos: O(name, comps=[
        widget(anchor, pos, (110, 110)), C("RawImage", texture=tex, raycastTarget=True)])
    helicopter = O("HelicopterControls", active=False, kids=[
        heli_button("Helicopter1", "ArrowUp", "bottom-left", (100, -215)),
        heli_button("Helicopter2", "ArrowDown", "bottom-left", (100, -95)),
        heli_button("Helicopter3", "RotateLeft", "bottom-left", (230, -95)),
        heli_button("Helicopter4", "RotateRight", "bottom-left", (360, -95)),
        heli_button("Helicopter5", "ArrowUp", "bottom-right", (-100, -215)),
        heli_button("Helicopter6", "ArrowDown", "bottom-right", (-100, -95)),
        picture_button("HelicopterFire", "Missile", "bottom-right", (-250, -130), (130, 130)),
    ])
    # The weapon in hand, and its ammunition beside the picture.
    weapon = O("SwitchWeaponButton", comps=[
        widget("top-left", (60, 120), (210, 90), pivot=(0, 0.5)),
        C("Button", color=(0.1, 0.12, 0.18, 0.7)),
    ], kids=[
        O("WeaponBox", comps=[widget(stretch=((0, 0), (0.64, 1)), size=(-16, -12)), C("RawImage", texture="Pistol")]),
        O("AmmoText", comps=[widget(stretch=((0.64, 0), (1, 1)), size=(-6, 0)),
                             label("1/10", 24, WHITE, "MiddleCenter", enabled=True)]),
    ])
    return O("Canvas1", kids=[
        player_controls, driving, helicopter,
        picture_button("PauseButtonNewX", "Pause", "top-right", (-60, 60), (84, 84)),
        picture_button("ChangeCamNewX", "Camera", "top-right", (-60, 155), (84, 84)),
        picture_button("SwitchCarNewX", "Car", "top-right", (-70, 290), (110, 110), picture_enabled=False),
        picture_button("BlowBomb", "Bomb", "top-right", (-200, 155), (110, 110), picture_enabled=False),
        picture_button("JumpButtonNewX", "Jump", "bottom-right", (-285, -105), (110, 110)),
        weapon,
    ])


# The controls legend of the pause menu and the start screen: the game writes it
# from its keys and controller bindings (engine/input/Bindings.h, ControlsLegend)
# when the scene opens.
LEGEND = "Controls"
LEGEND_FONT = 18


def legend(name, anchor, pos):
    """The controls legend on a panel of its own, over whatever lies behind."""
    return O(name + "Panel", comps=[widget(anchor, pos, (1100, 130)), C("Image", color=PANEL, raycastTarget=False)],
             kids=[O(name, comps=[widget(stretch=((0, 0), (1, 1)), size=(-24, -12)),
                                  label(LEGEND, LEGEND_FONT, WHITE, "MiddleCenter")])])


# The map's look; the game draws the city and the marks on it (game/player/Minimap).
MAP_BACK = (0.12, 0.15, 0.14, 0.8)


def minimap():
    """The map at the left edge, between the weapon and the stick or the pads, and
    below the mission's text on the narrowest screens (HudLayoutTest checks it)."""
    return O("Minimap", comps=[widget("left", (14, -50), (190, 140), pivot=(0, 0.5)),
                               C("Image", texture="Panel", color=MAP_BACK, raycastTarget=False),
                               C("RectLayer")])


def target_marks():
    """The marker over what the mission arrow leads to (placed by the game, its tip
    at the pivot) and the distance beside the arrow (its right edge at the pivot)."""
    return [
        O("TargetMarker", comps=[widget("top-left", (0, 0), (40, 40), pivot=(0.5, 1)),
                                 C("RawImage", texture="TargetMarker", color=YELLOW, enabled=False)]),
        text_line("ArrowDistanceText", "0 m", "top-left", (0, 0), (130, 36), 26, YELLOW,
                  align="MiddleRight", pivot=(1, 0.5)),
    ]


def hud():
    info = [
        O("CoinIcon", comps=[widget("top-left", (72, 30), (44, 44)), C("RawImage", texture="Coin")]),
        text_line("CoinsText", "$10000", "top-left", (100, 30), (200, 56), 38, YELLOW, enabled=True,
                  align="MiddleLeft", pivot=(0, 0.5)),
        # The mission's text (two lines at most) and clock, between the top
        # buttons and the enter/exit button of the narrow layout.
        text_line("GameText", "Enter the red marker to start completing missions", "top", (0, 254),
                  (760, 80), 32, WHITE),
        text_line("TimeLeftText", "Time: 300.0s", "top", (0, 317), (300, 40), 28, YELLOW),
        # The short messages take turns in one band below the middle.
        text_line("StuntsText", "+$100", "top", (0, 519), (400, 70), 48, YELLOW),
        text_line("MessageText", "Game Saved", "top", (0, 519), (500, 56), 36, WHITE),
        text_line("BoughtCarText", "You bought this car.\nYou can now find it outside", "top", (0, 519),
                  (500, 80), 30, WHITE),
        text_line("GunStoreText", "Get out of the car to enter the gun store.", "top", (0, 519),
                  (500, 80), 28, WHITE),
        text_line("GarageText", "Get out of the car to enter the garage.", "top", (0, 519),
                  (500, 80), 28, WHITE),
        text_line("HelicopterText", "To unlock this helicopter, complete mission 7.", "top", (0, 519),
                  (500, 80), 28, WHITE),
        text_line("AdsText", "+$5000", "top", (0, 519), (500, 80), 32, YELLOW),
    ]
    overlay = O("Canvas2", active=False, kids=[
        O("OverviewFrame", comps=[widget("top", (0, 40), (520, 60)), C("Image", color=(0, 0, 0, 0.5), raycastTarget=False)]),
        text_line("OverviewText", "City overview - press J to return", "top", (0, 40), (520, 60), 26, WHITE,
                  enabled=True),
    ])
    dialogs = [
        dialog("BuyBuilding", "BuyBuildingText", "Buy this building\nfor $10000?", "BuyBuildingYes", "Yes",
               "BuyBuildingNo", "No"),
        dialog("BuyCar", "BuyCarText", "Buy this car\nfor $5000?", "BuyCarYes", "Yes", "BuyCarNo", "No"),
        dialog("BuyWeapon", "BuyWeaponText", "Buy this weapon\nfor $5000?", "BuyWeaponYes", "Yes",
               "BuyWeaponNo", "No"),
        dialog("BuyAmmo", "BuyAmmoText", "Out of ammunition!\nBuy 2 clips for every weapon\nfor $5000?",
               "BuyAmmoYes", "Yes", "BuyAmmoNo", "No", height=330),
        dialog("SaveGame", "SaveGameText", "You own this building.\nSave your game here?", "SaveGameYes", "Save",
               "SaveGameNo", "No"),
        dialog("WatchVideo", "WatchVideoText", "Not enough coins.\nWatch a short video\nto get $5000?",
               "WatchVideoYes", "Watch", "WatchVideoNo", "No thanks", height=330),
    ]
    # The menu's panel above, the controls legend below it.
    pause = O("PauseMenu", active=False, comps=[
        widget(stretch=((0, 0), (1, 1)), size=(0, 0)), C("Image", color=DIM, raycastTarget=True),
    ], kids=[
        O("Panel", comps=[widget("center", (0, -100), (520, 460)), C("Image", color=PANEL, raycastTarget=True)]),
        text_line("PauseTitle", "Paused", "center", (0, -292), (400, 52), 40, WHITE, enabled=True),
        text_button("PauseResume", "Resume", (0, -228), (360, 56), GREEN, 28),
        text_button("PauseGraphics", "Graphics", (0, -166), (360, 56), BLUE, 28),
        text_button("PauseRestart", "Restart", (0, -104), (360, 56), BLUE, 28),
        text_button("PauseMainMenu", "Main Menu", (0, -42), (360, 56), RED, 28),
        # Shows or hides the map in the HUD's corner (the caption says which).
        text_button("MinimapToggle", "Map: On", (0, 20), (360, 56), BLUE, 28),
        text_line("CameraSliderText", "Camera sensitivity", "center", (0, 72), (400, 32), 24, WHITE, enabled=True),
        O("CameraSlider", comps=[widget("center", (0, 108), (400, 36)),
                                 C("Slider", minValue=0.05, maxValue=1.0, value=0.3)]),
        legend("KeysText", "center", (0, 215)),
    ])
    level = lambda name, text, x, tex: O(name, comps=[
        widget("center", (x, 0), (150, 110)), C("Button"), C("RawImage", texture=tex)], kids=[
        O(name + "Label", comps=[widget(stretch=((0, 0), (1, 1)), size=(0, 0)), label(text, 26)])])
    graphics = O("Graphics", active=False, comps=[
        widget(stretch=((0, 0), (1, 1)), size=(0, 0)), C("Image", color=DIM, raycastTarget=True),
    ], kids=[
        O("GraphicsLevels", kids=[
            O("Panel", comps=[widget("center", (0, 0), (620, 320)), C("Image", color=PANEL, raycastTarget=True)]),
            text_line("GraphicsTitle", "Graphics", "center", (0, -110), (400, 50), 36, WHITE, enabled=True),
            level("Graphics1", "Low", -180, "GraphicsSelected"),
            level("Graphics2", "Medium", 0, "GraphicsUnselected"),
            level("Graphics3", "High", 180, "GraphicsUnselected"),
            text_button("GraphicsX", "X", (270, -120), (56, 56), RED, 30),
        ]),
        O("GraphicsLoading", active=False, kids=[
            O("Panel", comps=[widget("center", (0, 0), (360, 120)), C("Image", color=PANEL, raycastTarget=True)]),
            O("LoadingPicture", comps=[widget("center", (-110, 0), (64, 64)), C("RawImage", texture="Loading")]),
            text_line("LoadingText", "Loading...", "center", (30, 0), (240, 80), 34, WHITE, enabled=True),
        ]),
    ])
    # The marker floats in the view, under the controls.
    marker, distance = target_marks()
    aim = O("AimTarget", comps=[widget("center", (0, 0), (56, 56)), C("RawImage", texture="AimCross", enabled=False)])
    return O("HUD", comps=[
        C("Canvas", referenceResolution=(1280, 720), match=0.5, sortOrder=0),
        sound("Click", play_on_awake=False, volume=0.8, ignore_pause=True),
    ], kids=[marker, controls(), aim, overlay, minimap(), distance] + info + dialogs + [pause, graphics])
