"""Wiring of the game's cameras classes into the scenes."""

from scenekit import C, find, attach  # noqa: F401


def free_roam(objects):
    pass


def start_screen(objects):
    pass
