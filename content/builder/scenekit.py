"""Small helpers the scene builder writes its objects with, and the JSON writer.

An object is a dict in the scene file's own shape ("name", "tag", "layer",
"active", "template", "position", "rotation", "scale", "components",
"children"); a component is a dict with "type" and its fields. Values are
rounded so the files stay readable and do not change from run to run.
"""

import json


def _num(x):
    r = round(float(x), 4)
    if r == 0:
        r = 0.0
    return int(r) if r == int(r) else r


def vec(*xs):
    return [_num(x) for x in xs]


def O(name, pos=None, rot=None, scale=None, tag=None, layer=None, active=None,
      template=None, comps=(), kids=()):
    """One scene object; position, rotation and scale are local to the parent."""
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if template is not None:
        o["template"] = template
    if pos is not None and any(abs(p) > 1e-9 for p in pos):
        o["position"] = vec(*pos)
    if rot is not None and any(abs(r) > 1e-9 for r in rot):
        o["rotation"] = vec(*rot)
    if scale is not None and any(abs(s - 1) > 1e-9 for s in scale):
        o["scale"] = vec(*scale)
    comps = [c for c in comps if c is not None]
    if comps:
        o["components"] = comps
    kids = [k for k in kids if k is not None]
    if kids:
        o["children"] = kids
    return o


def C(type_, **fields):
    """A component; fields left at None are not written (the class default holds)."""
    c = {"type": type_}
    for k, v in fields.items():
        if v is None:
            continue
        if isinstance(v, tuple):
            v = vec(*v)
        elif isinstance(v, float):
            v = _num(v)
        c[k] = v
    return c


# --- engine components used everywhere ---

def mesh(kind="Box", material="Default", size=None, center=None, shadows=None):
    return C("MeshRenderer", mesh=kind, material=material, size=size, center=center,
             castShadows=shadows)


def box(size=None, center=None, trigger=False, friction=None):
    return C("BoxCollider", isTrigger=True if trigger else None, size=size, center=center,
             friction=friction)


def capsule(radius, height, center=None, trigger=False, direction=None):
    return C("CapsuleCollider", isTrigger=True if trigger else None, radius=radius,
             height=height, center=center, direction=direction)


def sphere(radius, center=None, trigger=False):
    return C("SphereCollider", isTrigger=True if trigger else None, radius=radius, center=center)


def body(mass, drag=None, angular=None, gravity=None, kinematic=None, freeze=None):
    return C("RigidBody", mass=float(mass), drag=drag, angularDrag=angular, useGravity=gravity,
             isKinematic=kinematic, freezeRotation=freeze)


def sound(clip, play_on_awake=False, loop=None, volume=None, spatial=None, min_d=None,
          max_d=None, enabled=None, ignore_pause=None, pitch=None):
    c = C("AudioSource", clip=clip, playOnAwake=play_on_awake, loop=loop, volume=volume,
          spatialBlend=spatial, minDistance=min_d, maxDistance=max_d,
          ignoreListenerPause=ignore_pause, pitch=pitch)
    if enabled is False:
        c["enabled"] = False
    return c


def disabled(component):
    component["enabled"] = False
    return component


# --- widgets ---
# Anchors and pivots are fractions of the parent's rectangle from its TOP-left
# corner; positions and sizes are canvas units (1280 x 720 reference), y down.

ANCHORS = {
    "top-left": (0, 0), "top": (0.5, 0), "top-right": (1, 0),
    "left": (0, 0.5), "center": (0.5, 0.5), "right": (1, 0.5),
    "bottom-left": (0, 1), "bottom": (0.5, 1), "bottom-right": (1, 1),
}


def widget(anchor="center", pos=(0, 0), size=(100, 30), pivot=(0.5, 0.5), stretch=None):
    """A Widget: either pinned to one anchor point, or stretched between two
    (stretch=((x0, y0), (x1, y1)), size added on top of the span)."""
    if stretch:
        amin, amax = stretch
    else:
        amin = amax = ANCHORS[anchor] if isinstance(anchor, str) else anchor
    return C("Widget", anchorMin=tuple(amin), anchorMax=tuple(amax), pivot=tuple(pivot),
             anchoredPosition=tuple(pos), size=tuple(size))


def label(text, size=20, color=(1, 1, 1, 1), align="MiddleCenter", shadow=True, enabled=None):
    c = C("Label", text=text, fontSize=float(size), color=tuple(color), alignment=align,
          shadow=shadow)
    if enabled is False:
        c["enabled"] = False
    return c


# --- the writer ---

_HEAD_KEYS = ("name", "tag", "layer", "active", "template", "position", "rotation", "scale")
WIDTH = 112


def _inline(v):
    return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))


def _component(c, indent):
    s = _inline(c)
    pad = " " * indent
    if len(s) + indent <= WIDTH:
        return pad + s
    # Long components: as many fields a line as fit.
    items = [f"{_inline(k)}: {_inline(v)}" for k, v in c.items()]
    lines, line = [], pad + "{"
    for i, item in enumerate(items):
        piece = item + ("," if i < len(items) - 1 else "}")
        if len(line) + len(piece) + 1 > WIDTH and line.strip() != "{":
            lines.append(line.rstrip())
            line = pad + " "
        line += piece + " "
    lines.append(line.rstrip())
    return "\n".join(lines)


def _object(o, indent):
    pad = " " * indent
    head = [f"{_inline(k)}: {_inline(o[k])}" for k in _HEAD_KEYS if k in o]
    lines = []
    line = pad + "{ "
    for i, part in enumerate(head):
        piece = part + ("," if i < len(head) - 1 or "components" in o or "children" in o else "")
        if len(line) + len(piece) > WIDTH and line.strip() != "{":
            lines.append(line.rstrip())
            line = pad + "  "
        line += piece + " "
    out = lines + [line.rstrip()]
    if "components" in o:
        out.append(pad + '  "components": [')
        comps = [_component(c, indent + 4) for c in o["components"]]
        out.append(",\n".join(comps))
        out.append(pad + "  ]" + ("," if "children" in o else ""))
    if "children" in o:
        out.append(pad + '  "children": [')
        out.append(",\n".join(_object(k, indent + 4) for k in o["children"]))
        out.append(pad + "  ]")
    if len(out) == 1:
        return out[0] + " }"
    out[-1] = out[-1] + " }"
    return "\n".join(out)


def write_scene(path, scene_name, objects):
    text = "{\n" + f'  "scene": {_inline(scene_name)},\n' + '  "objects": [\n'
    text += ",\n".join(_object(o, 4) for o in objects)
    text += "\n  ]\n}\n"
    json.loads(text)  # the writer's own check: what it wrote is JSON
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return text


def count_objects(objects):
    return sum(1 + count_objects(o.get("children", [])) for o in objects)


# --- finding built objects, for the game wiring (builder/wiring/*.py) ---

def walk(objects, parent_path=""):
    """Every object below the list, with its path ("Parent/Child"), depth first."""
    for o in objects:
        path = parent_path + "/" + o["name"] if parent_path else o["name"]
        yield path, o
        yield from walk(o.get("children", []), path)


def find(objects, path):
    """The one object whose path ends with PATH ("Mission1Car/EnterArea" or a plain
    name); an error when none or several match, so the wiring never guesses."""
    hits = [o for p, o in walk(objects) if p == path or p.endswith("/" + path)]
    if len(hits) != 1:
        raise SystemExit(f"wiring: {len(hits)} objects match {path!r} (need exactly one)")
    return hits[0]


def find_all(objects, name):
    """Every object with that name."""
    return [o for _, o in walk(objects) if o["name"] == name]


def attach(obj, *comps):
    """Adds components to a built object (after the ones it has)."""
    obj.setdefault("components", []).extend(c for c in comps if c is not None)
    return obj
