"""The game's components put on the built scenes, one module per game subsystem.

Each module may define free_roam(objects) and start_screen(objects); they run in
the order of MODULES after the scene's objects are built, and add components
(scenekit.attach) to objects found by name (scenekit.find). Keep a subsystem's
wiring in its own module, so the subsystems never edit each other's lines.
"""

import importlib

MODULES = ["state", "menu", "player", "vehicles", "weapons", "missions", "city", "cameras", "shops"]


def wire(scene_name, objects):
    hook = {"FreeRoam": "free_roam", "StartScreen": "start_screen"}[scene_name]
    for name in MODULES:
        module = importlib.import_module("wiring." + name)
        fn = getattr(module, hook, None)
        if fn:
            fn(objects)
    return objects
