#!/usr/bin/env python3
"""Checks that every project include names its folder from the project root, that no file
includes a header of a layer above its own, and that no two components (a header and its source
file) include each other.

Usage: check_layers.py [ROOT]   (prints each fault; exit status 1 when there is one)
"""
import os
import re
import sys

VIEWS = ["view/description", "view/print", "view/viewer", "view/list", "view/picture",
         "view/alphabet", "view/chooser"]

# Each folder and the folders (or single headers) it may include besides its own. The longest
# folder that a path begins with is the one it belongs to.
ALLOWED = {
    "text": [],
    # What the command lines of kavrel and kavrel-ara share.
    "cli": [],
    "data": ["text"],
    "richtext": ["text", "data"],
    "bitmap": ["data"],
    # Suggested words keep their link colour readable on the palette.
    "widgets": ["richtext/ReadableColour.h"],
    "desktop": [],
    "search": ["text", "data"],
    "legacy": ["text", "data"],
    # The chooser keeps its highlighted caption readable on the palette.
    "view/chooser": ["text", "data", "widgets", "richtext/ReadableColour.h"],
    # The panes show the current row of the result model.
    "view/description": ["text", "data", "richtext", "widgets", "desktop", "view/list"],
    # The print margins are the description pane's settings.
    "view/print": ["text", "data", "richtext", "widgets", "view/description/RichEditSettings.h"],
    # The viewer's text area is a description pane.
    "view/viewer": ["text", "data", "richtext", "widgets", "desktop", "view/description",
                    "view/print"],
    "view/list": ["text", "data", "richtext", "widgets", "search"],
    "view/picture": ["text", "data", "bitmap", "widgets", "view/list"],
    "view/alphabet": ["text", "data", "widgets"],
    "app": ["text", "data", "richtext", "bitmap", "widgets", "desktop", "search", "legacy",
            "cli"] + VIEWS,
    "programs/console": [],
    "programs/dictd": ["text", "data"],
    "programs/sampledb": ["text", "data", "richtext", "bitmap", "programs/dictd"],
    # kavrel-ara runs the window's word search.
    "programs/ara": ["text", "data", "search", "desktop", "richtext", "programs/console", "cli"],
    "programs/import": ["text", "data", "richtext", "legacy", "programs/dictd", "programs/console",
                        "cli"],
    "tools": ["text", "data", "richtext", "bitmap", "legacy"],
    # The tests' shared fixtures; the benchmarks run the tests' SQL oracle as their peer, and
    # measure kavrel-ara's proposals through its own lookup.
    "tests/support": ["text", "data", "widgets", "desktop", "app"] + VIEWS,
    "bench": ["text", "data", "richtext", "bitmap", "widgets", "desktop", "search", "app",
              "legacy", "programs/dictd", "programs/sampledb", "programs/import", "programs/ara",
              "tests/support"] + VIEWS,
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


def component_of(path):
    """A header and its source file are one component, named by their path without suffix."""
    return os.path.splitext(path)[0]


def faults(root):
    found = []
    # Each component and the components it includes, with where it first does.
    includes = {}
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
                    elif target != own and not _may_include(own, target, included):
                        found.append(f'{where}: {own}/ may not include "{included}" ({target}/)')
                    component, other = component_of(path), component_of(included)
                    if other != component:
                        includes.setdefault(component, {}).setdefault(other, where)
    return found + _mutual(includes)


def _may_include(own, target, included):
    return target in ALLOWED[own] or included in ALLOWED[own]


def _mutual(includes):
    found = []
    for component, others in sorted(includes.items()):
        for other, where in sorted(others.items()):
            back = includes.get(other, {}).get(component)
            if back is not None and component < other:
                found.append(f"{component} and {other} include each other ({where}, {back})")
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
