#!/usr/bin/env python3
"""Checks that every project include names its folder from the project root and that no file
includes a header of a layer above its own.

Usage: check_layers.py [ROOT]   (prints each fault; exit status 1 when there is one)
"""
import os
import re
import sys

# Each folder and the folders whose headers it may include besides its own. The longest folder
# that a path begins with is the one it belongs to.
ALLOWED = {
    "text": [],
    "data": ["text"],
    "richtext": ["text", "data"],
    "bitmap": ["data"],
    "widgets": [],
    "desktop": [],
    "search": ["text", "data"],
    "legacy": ["text", "data"],
    "view/chooser": ["text", "data", "widgets"],
    "view": ["text", "data", "richtext", "bitmap", "widgets", "desktop", "search"],
    "app": ["text", "data", "richtext", "bitmap", "widgets", "desktop", "search", "view",
            "view/chooser", "legacy"],
    "programs/console": [],
    "programs/dictd": ["text", "data"],
    "programs/sampledb": ["text", "data", "richtext", "bitmap", "programs/dictd"],
    # kavrel-ara runs the window's word search.
    "programs/ara": ["text", "data", "search", "desktop", "richtext", "programs/console"],
    "programs/import": ["text", "data", "richtext", "legacy", "programs/dictd", "programs/console"],
    "tools": ["text", "data", "richtext", "bitmap", "legacy"],
    # The tests' shared fixtures; the benchmarks run the tests' SQL oracle as their peer.
    "tests/support": ["text", "data", "view", "app"],
    "bench": ["text", "data", "richtext", "bitmap", "widgets", "desktop", "search", "view",
              "view/chooser", "app", "legacy", "programs/dictd", "programs/sampledb",
              "programs/import", "tests/support"],
}

SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"([^"]+)"', re.MULTILINE)


def folder_of(path):
    """The layer folder that a path from the root belongs to, or None."""
    best = None
    for folder in ALLOWED:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def faults(root):
    found = []
    for folder in ALLOWED:
        top = os.path.join(root, folder)
        for directory, _, names in os.walk(top):
            for name in sorted(names):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")
                own = folder_of(path)
                if own != folder:
                    continue  # checked with its own, deeper folder
                with open(os.path.join(root, path), encoding="utf-8") as source:
                    text = source.read()
                for line_number, included in _includes(text):
                    where = f"{path}:{line_number}"
                    if included.endswith(".moc"):
                        continue  # generated beside the object file
                    if not os.path.isfile(os.path.join(root, included)):
                        found.append(f'{where}: "{included}" does not name its folder from the root')
                        continue
                    target = folder_of(included)
                    if target is None:
                        found.append(f'{where}: "{included}" lies outside the program\'s layers')
                    elif target != own and target not in ALLOWED[own]:
                        found.append(f'{where}: {own}/ may not include "{included}" ({target}/)')
    return found


def _includes(text):
    for match in INCLUDE.finditer(text):
        yield text.count("\n", 0, match.start()) + 1, match.group(1)


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = faults(os.path.abspath(root))
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
