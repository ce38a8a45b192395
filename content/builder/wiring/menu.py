"""Wiring of the game's menu classes into the scenes."""

from scenekit import C, find, attach


def start_screen(objects):
    names = ["PlayButton", "ResetStats", "LoadingScreen", "PrivacyPolicy", "GUIObject",
             "ResetStatsGO", "ResetStatsYes", "ResetStatsNo", "PrivacyPolicyMessage",
             "PrivacyPolicyText"]
    for name in names:
        find(objects, name)
    attach(find(objects, "GUIObject"),
           C("StartScreenScript", ClickSound="Click", **{name: name for name in names}))
