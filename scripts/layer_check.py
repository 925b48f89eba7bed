#!/usr/bin/env python3
"""Layer check: every #include "folder/..." of the tree's sources must follow
an allowed edge between top-level folders.

    scripts/layer_check.py [root]

Prints one line per forbidden include (file:line: from -> to: the include)
and ends with status 1 when there is any, 0 otherwise.  Includes without a
folder ("x.h") and of folders that are not ours (system and library
headers) are not edges.

The table below is the project's layering, bottom up:

    platform                      nothing of ours
    foundation                    platform
    game core, bottom up:
      world                       foundation, platform
      simulation                  foundation, platform, world
      ai                          foundation, platform, world, simulation
      script                      foundation, platform, world, simulation
                                  (ai and script do not include each other;
                                  the lower modules reach the higher ones
                                  through the calls these register)
      saves                       foundation, platform, the core below it
    presentation, in this order: render pictures drawing media frontend net
    server
                                  the core, foundation, platform and the
                                  presentation folders before them
    testing                       the core, foundation, platform
    programs: apps tools content editor luadev, and bench fuzz
                                  anything

A file under <folder>/tests/ has its folder's edges, plus the folder itself
and testing/; the tests of a core module may include the whole core, as
testing/ does (they run on the whole core through it): the order binds the
core's libraries.
"""

import os
import re
import sys

CORE = ["world", "simulation", "ai", "script", "saves"]
PRESENTATION = ["render", "pictures", "drawing", "media", "frontend", "net", "server"]
PROGRAMS = ["apps", "tools", "content", "editor", "luadev", "bench", "fuzz"]
ANYTHING = None  # a program folder may include every folder

ALLOWED = {
    "platform": set(),
    "foundation": {"platform"},
    "testing": set(CORE) | {"foundation", "platform"},
}
# The core's own order: a module includes the modules before it.
CORE_BELOW = {
    "world": set(),
    "simulation": {"world"},
    "ai": {"world", "simulation"},
    "script": {"world", "simulation"},
    "saves": {"world", "simulation", "ai", "script"},
}
for f in CORE:
    ALLOWED[f] = CORE_BELOW[f] | {"foundation", "platform"}
for i, f in enumerate(PRESENTATION):
    ALLOWED[f] = set(CORE) | {"foundation", "platform"} | set(PRESENTATION[:i])
for f in PROGRAMS:
    ALLOWED[f] = ANYTHING

SOURCE_EXTENSIONS = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def source_files(root):
    for top in sorted(os.listdir(root)):
        path = os.path.join(root, top)
        if not os.path.isdir(path) or top.startswith(".") or top.startswith("build"):
            continue
        for dirpath, dirnames, filenames in os.walk(path):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith("."))
            for name in sorted(filenames):
                if name.endswith(SOURCE_EXTENSIONS):
                    yield os.path.relpath(os.path.join(dirpath, name), root)


def allowed_targets(rel):
    """The folders the file may include, or None for any; KeyError for a
    top-level folder the table does not know."""
    parts = rel.split(os.sep)
    top = parts[0]
    allowed = ALLOWED[top]
    if allowed is ANYTHING:
        return None
    if "tests" in parts[1:-1]:
        return allowed | {top, "testing"} | (set(CORE) if top in CORE else set())
    return allowed | {top}


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    ours = {d for d in os.listdir(root)
            if os.path.isdir(os.path.join(root, d)) and not d.startswith(".") and not d.startswith("build")}
    problems = []
    for rel in source_files(root):
        top = rel.split(os.sep)[0]
        if top not in ALLOWED:
            problems.append(f"{rel}: the folder {top}/ has no row in the layer table "
                            f"(scripts/layer_check.py)")
            continue
        allowed = allowed_targets(rel)
        if allowed is None:
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m or "/" not in m.group(1):
                    continue
                target = m.group(1).split("/")[0]
                if target not in ours or target in allowed:
                    continue
                problems.append(f"{rel}:{number}: {top} -> {target}: #include \"{m.group(1)}\"")
    for p in problems:
        print(p)
    if problems:
        print(f"layer check: {len(problems)} finding(s) against the layer table")
        return 1
    print("layer check: every include follows the layer table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
