#!/usr/bin/env python3
"""The floors of src/: a folder includes only folders below it, and the folders' include graph
has no cycle.

Usage: check_floors.py SRC_DIR [KNOWN_UPWARD_LIST]

Prints every offending include as FILE:LINE and exits with 1. The optional list names includes
that are still upward while their floor is being rebuilt; an entry that no longer names an
upward include is a fault too, so that the list only ever shrinks.
"""

import os
import re
import sys

# Bottom to top.
FLOORS = ["platform", "support", "keepalive", "accounting", "history", "monitor", "ui", "app"]
# The backends of the platform's interfaces: they may use everything below the window, and one
# may build on another (the scripted registry is the Linux file hive), but of the floors only
# app/ reaches them.
BACKENDS = ["platform/linux", "platform/scripted"]
BACKEND_CEILING = FLOORS.index("ui")

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(path):
    """The floor or backend a path relative to src/ lies in; None outside any."""
    for backend in BACKENDS:
        if path.startswith(backend + "/"):
            return backend
    top = path.split("/", 1)[0]
    return top if "/" in path else None


def allowed(source, target):
    """Whether a file of folder `source` may include a file of folder `target`."""
    if source == target:
        return True
    if target in BACKENDS:
        return source == "app" or source in BACKENDS
    if source in BACKENDS:
        return FLOORS.index(target) < BACKEND_CEILING
    return FLOORS.index(target) < FLOORS.index(source)


def resolve(src, including, name):
    """The included file relative to src/: beside the including file, else from src/."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
    if os.path.isfile(os.path.join(src, beside)):
        return beside
    return os.path.normpath(name)


def read_known(path):
    known = {}
    if not path:
        return known
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if line:
                parts = line.split()
                if len(parts) != 2:
                    raise SystemExit(f"{path}:{number}: expected FILE HEADER, got: {line}")
                known[(parts[0], parts[1])] = number
    return known


def find_cycle(edges):
    """One cycle of the graph as a list of nodes (first repeated at the end), or None."""
    state = {}
    trail = []

    def visit(node):
        state[node] = "open"
        trail.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                return trail[trail.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        trail.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def check(src, known_path=None):
    """The faults found, one line each."""
    faults = []
    known = read_known(known_path)
    used = set()
    edges = {}
    witness = {}
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".h", ".cpp", ".hpp", ".cc")):
                continue
            path = os.path.relpath(os.path.join(root, name), src)
            source = folder_of(path)
            if source is None:
                continue
            if source not in FLOORS and source not in BACKENDS:
                faults.append(f"src/{path}: folder '{source}' has no floor; give it one in "
                              f"{os.path.relpath(__file__)}")
                continue
            with open(os.path.join(src, path), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    included = resolve(src, path, match.group(1))
                    target = folder_of(included)
                    if target is None or target == source:
                        continue
                    if target not in FLOORS and target not in BACKENDS:
                        continue  # not one of ours
                    if (path, included) in known:
                        used.add((path, included))
                        continue
                    if not allowed(source, target):
                        faults.append(f"src/{path}:{number}: {source}/ includes {included}, "
                                      f"a floor above it")
                    edges.setdefault(source, set()).add(target)
                    witness.setdefault((source, target), f"src/{path}:{number}")
    for (path, included), number in sorted(known.items(), key=lambda item: item[1]):
        if (path, included) not in used:
            faults.append(f"{known_path}:{number}: src/{path} no longer includes {included}: "
                          f"delete the line")
        elif allowed(folder_of(path), folder_of(included)):
            faults.append(f"{known_path}:{number}: src/{path} including {included} is no "
                          f"longer upward: delete the line")
    cycle = find_cycle(edges)
    if cycle:
        steps = ", ".join(f"{a} -> {b} ({witness[(a, b)]})" for a, b in zip(cycle, cycle[1:]))
        faults.append("the folders include each other in a circle: " + steps)
    return faults


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    faults = check(argv[1], argv[2] if len(argv) == 3 else None)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
