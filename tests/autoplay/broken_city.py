#!/usr/bin/env python3
"""Writes the game's scenes into DIR/scenes with one object of the city taken out
(by its path Parent/Child), for the autoplay's tests of a broken city: the bot
must say where it got stuck.  Usage: broken_city.py CONTENT_DIR DIR PATH"""

import json
import shutil
import sys
from pathlib import Path

content, out, path = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3].split("/")
(out / "scenes").mkdir(parents=True, exist_ok=True)
for scene in (content / "scenes").glob("*.json"):
    shutil.copy(scene, out / "scenes" / scene.name)

city = json.loads((content / "scenes" / "FreeRoam.json").read_text())


def named(objects, name):
    """(list, index) of every object of that name, at any depth."""
    for i, o in enumerate(objects):
        if o["name"] == name:
            yield objects, i
        yield from named(o.get("children", []), name)


def remove(objects):
    """Takes out the object at `path`, from the first object bearing its first name."""
    for siblings, i in named(objects, path[0]):
        for name in path[1:]:
            kids = siblings[i].get("children", [])
            match = [k for k, o in enumerate(kids) if o["name"] == name]
            if not match:
                break
            siblings, i = kids, match[0]
        else:
            del siblings[i]
            return True
    return False


if not remove(city["objects"]):
    sys.exit("no object " + sys.argv[3] + " in the city")
(out / "scenes" / "FreeRoam.json").write_text(json.dumps(city, indent=1))
