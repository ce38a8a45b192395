#!/usr/bin/env python3
"""The map of the game's subsystems (the folders of game/): which one includes
which other's headers, reads or writes which other's shared members (the
`static inline` members of its classes), calls which other's functions and
finds or holds which other's components by class (GetComponent<CarScript>,
Ref<SeekSteer> and the like).

Headers, shared members, inline functions and components are read from the
sources; calls of functions defined in .cpp files from the built libraries
(each folder's library names the functions of another folder's library that
it calls), which no build type or optimisation changes.

  game_map.py --source game --libs build/release/game          print the map
  game_map.py --source game --libs build/release/game --check  compare it with game/README.md
  game_map.py --source game --libs build/release/game --write  write it into game/README.md

--libs names the folder of the built libbt_game_NAME.a, one for each folder of game/.
"""

import argparse
import os
import re
import subprocess
import sys

BEGIN = "<!-- game map: made by tests/gamemap/game_map.py, do not edit by hand -->"
END = "<!-- end of game map -->"

MEMBER = re.compile(r"^\s*static inline\s+([^=;{\[]*?)\b(\w+)\s*(?:=|\{|;|\[)")
TOP_CLASS = re.compile(r"^(?:class|struct)\s+(\w+)\b(?!.*;\s*$)")
INLINE_FUNCTION = re.compile(r"^inline\s+[\w:<>&\* ]+?\b(\w+)\s*\(", re.M)
# GetComponent<CarScript>, EnableOn<bt::HelicopterControls>, Ref<SeekSteer>...
BY_CLASS = re.compile(r"\b\w+\s*<\s*(?:bt::)?(\w+)\s*\*?\s*>")
INCLUDE = re.compile(r'^\s*#\s*include\s+"game/(\w+)/([^"]+)"')
WRITE_AFTER = re.compile(r"\s*(?:=(?!=)|\+=|-=|\*=|/=|\|=|&=|\+\+|--)")
WRITE_BEFORE = re.compile(r"(?:\+\+|--)\s*$")
# A member whose address is taken may be written through it (a table of the
# twins' flags), unless the table holds pointers to const.
ADDRESS_BEFORE = re.compile(r"(?<!&)&\s*$")
CONST_TABLE = re.compile(r"\bconst\s+[\w:]+\s*\*\s*const\s+\w+\s*\[\w*\]\s*=\s*\{[^;]*$")


def sources(folder):
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(root, name)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def shared_members(folder):
    """{(class, member)} of the folder's headers."""
    found = set()
    for path in sources(folder):
        if not path.endswith(".h"):
            continue
        owner = None
        for line in strip_comments(read(path)).splitlines():
            top = TOP_CLASS.match(line)
            if top:
                owner = top.group(1)
            m = MEMBER.match(line)
            if m and owner and "constexpr" not in line and "(" not in m.group(1):
                found.add((owner, m.group(2)))
    return found


def member_uses(folder, members):
    """{(class, member): wrote} for the shared members the folder's code names."""
    by_class = {}
    for cls, member in members:
        by_class.setdefault(cls, set()).add(member)
    if not by_class:
        return {}
    pattern = re.compile(r"\b(" + "|".join(sorted(by_class)) + r")::(\w+)\b")
    uses = {}
    for path in sources(folder):
        text = strip_comments(read(path))
        for m in pattern.finditer(text):
            cls, member = m.group(1), m.group(2)
            if member not in by_class[cls]:
                continue
            before = text[max(0, m.start() - 4) : m.start()]
            through = ADDRESS_BEFORE.search(before) and not CONST_TABLE.search(
                text, max(0, m.start() - 2000), m.start()
            )
            wrote = bool(WRITE_AFTER.match(text, m.end()) or WRITE_BEFORE.search(before) or through)
            uses[(cls, member)] = uses.get((cls, member), False) or wrote
    return uses


def header_names(folder):
    """(top-level classes, inline free functions) of the folder's headers."""
    classes, functions = set(), set()
    for path in sources(folder):
        if path.endswith(".h"):
            text = strip_comments(read(path))
            classes |= {m.group(1) for line in text.splitlines() for m in [TOP_CLASS.match(line)] if m}
            functions |= set(INLINE_FUNCTION.findall(text))
    return classes, functions


def source_uses(folder, classes, functions):
    """(components found by class, inline functions called) of the folder's code."""
    found, called = set(), set()
    call = re.compile(r"\b(" + "|".join(sorted(functions)) + r")\s*\(") if functions else None
    for path in sources(folder):
        text = strip_comments(read(path))
        found |= {c for c in BY_CLASS.findall(text) if c in classes}
        if call:
            called |= set(call.findall(text))
    return found, called


def includes(folder):
    """{other folder: {header}}"""
    found = {}
    for path in sources(folder):
        for line in read(path).splitlines():
            m = INCLUDE.match(line)
            if m:
                found.setdefault(m.group(1), set()).add(m.group(2))
    return found


def function_name(symbol):
    """'bt::Car::Hit(int) const' -> 'Car::Hit'."""
    symbol = re.sub(r"\[abi:\w+\]", "", symbol)
    depth, end = 0, len(symbol)
    for i, ch in enumerate(symbol):
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        elif ch == "(" and depth == 0:
            end = i
            break
    name = symbol[:end]
    return name[len("bt::") :] if name.startswith("bt::") else name


def library_symbols(path):
    """(defined functions, referred-to functions) of a static library."""
    out = subprocess.run(["nm", "-C", path], check=True, capture_output=True, text=True).stdout
    defined, used = set(), set()
    for line in out.splitlines():
        m = re.match(r"^\s*(?:[0-9a-f]+\s+)?([A-Za-z])\s+(.*)$", line)
        if not m or "(" not in m.group(2) or not m.group(2).startswith("bt::"):
            continue
        kind, symbol = m.group(1), m.group(2)
        if kind == "T":
            defined.add(function_name(symbol))
        elif kind == "U":
            used.add(function_name(symbol))
    return defined, used


def grouped(names):
    """['A::x', 'A::y', 'B::z'] -> '`A`: x, y; `B`: z'"""
    by_class = {}
    for name in sorted(names):
        cls, _, rest = name.rpartition("::")
        by_class.setdefault(cls, []).append(rest or name)
    return "; ".join(
        ("`%s`: " % cls if cls else "") + ", ".join(sorted(set(v))) for cls, v in sorted(by_class.items())
    )


def include_circles(edges, folders):
    """The folders that include each other round a circle, as sets (strongly connected parts)."""
    index, low, stack, on, parts, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                parts.append(sorted(part))

    for f in folders:
        if f not in index:
            visit(f)
    return sorted(parts)


def make_map(source, libs):
    folders = sorted(d for d in os.listdir(source) if os.path.isdir(os.path.join(source, d)))
    members = {f: shared_members(os.path.join(source, f)) for f in folders}
    symbols = {f: library_symbols(libs[f]) for f in folders}
    names = {f: header_names(os.path.join(source, f)) for f in folders}
    rows, edges, why = [], {}, {}
    for a in folders:
        inc = includes(os.path.join(source, a))
        for b in folders:
            if a == b:
                continue
            uses = member_uses(os.path.join(source, a), members[b])
            read_ = sorted("%s::%s" % k for k, wrote in uses.items() if not wrote)
            written = sorted("%s::%s" % k for k, wrote in uses.items() if wrote)
            found, inline_calls = source_uses(os.path.join(source, a), *names[b])
            calls = sorted((symbols[a][1] & symbols[b][0]) | inline_calls)
            headers = sorted(inc.get(b, ()))
            if not (headers or read_ or written or calls or found):
                continue
            if headers:
                edges.setdefault(a, set()).add(b)
                why[(a, b)] = bool(read_ or written or calls or found)
            rows.append(
                "| %s | %s | %s | %s | %s | %s | %s |"
                % (
                    a,
                    b,
                    ", ".join("`%s`" % h for h in headers) or "-",
                    grouped(read_) or "-",
                    grouped(written) or "-",
                    grouped(calls) or "-",
                    ", ".join("`%s`" % c for c in sorted(found)) or "-",
                )
            )
    lines = [
        BEGIN,
        "| subsystem | uses | headers included | shared members read | shared members written"
        " | functions called | components by class |",
        "|---|---|---|---|---|---|---|",
    ] + rows
    lines += ["", "Include circles: folders that reach each other through their includes.", ""]
    circles = include_circles(edges, folders)
    for part in circles:
        lines.append("- " + ", ".join(part))
    if not circles:
        lines.append("- none")
    pairs = ["%s ↔ %s" % (a, b) for a in folders for b in folders if a < b and b in edges.get(a, ()) and a in edges.get(b, ())]
    lines += ["", "Of those, the pairs that include each other: " + (", ".join(pairs) or "none") + "."]
    only = ["%s → %s" % k for k in sorted(why) if not why[k]]
    lines += [
        "",
        "Includes used for nothing in the table (a type or a constant only): "
        + (", ".join(only) or "none")
        + ".",
    ]
    lines.append(END)
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--source", required=True, help="the game/ folder")
    ap.add_argument("--libs", required=True, help="the folder of the built libbt_game_NAME.a")
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--write", action="store_true")
    args = ap.parse_args()
    folders = sorted(d for d in os.listdir(args.source) if os.path.isdir(os.path.join(args.source, d)))
    libs = {f: os.path.join(args.libs, "libbt_game_%s.a" % f) for f in folders}
    missing = [libs[f] for f in folders if not os.path.exists(libs[f])]
    if missing:
        sys.exit("game_map.py: not built: %s" % ", ".join(missing))
    fresh = make_map(args.source, libs)
    readme = os.path.join(args.source, "README.md")
    if not (args.check or args.write):
        sys.stdout.write(fresh)
        return 0
    text = read(readme)
    if BEGIN not in text or END not in text:
        sys.exit("game_map.py: %s has no game map between %r and %r" % (readme, BEGIN, END))
    start = text.index(BEGIN)
    stop = text.index(END) + len(END) + 1
    if args.write:
        with open(readme, "w", encoding="utf-8") as f:
            f.write(text[:start] + fresh + text[stop:])
        return 0
    if text[start:stop] == fresh:
        print("game map in %s is up to date" % readme)
        return 0
    sys.stdout.write(
        "The game map in %s is out of date. Paste this in its place (or run\n"
        "tests/gamemap/game_map.py --source game --libs BUILD_DIR/game --write):\n\n%s" % (readme, fresh)
    )
    return 1


if __name__ == "__main__":
    sys.exit(main())
