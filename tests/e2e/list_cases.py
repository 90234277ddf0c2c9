#!/usr/bin/env python3
"""Prints the unittest test cases of end-to-end test files, one "<file> <Class>.<method>" a
line, read from the source without importing it (the files need the accessibility bus)."""
import ast
import sys
from pathlib import Path


def is_test_case(node):
    return any(
        (isinstance(base, ast.Attribute) and base.attr == "TestCase")
        or (isinstance(base, ast.Name) and base.id == "TestCase")
        for base in node.bases
    )


def cases(path):
    tree = ast.parse(Path(path).read_text(encoding="utf-8"), filename=str(path))
    for node in tree.body:
        if isinstance(node, ast.ClassDef) and is_test_case(node):
            for item in node.body:
                if isinstance(item, ast.FunctionDef) and item.name.startswith("test"):
                    yield f"{node.name}.{item.name}"


def main(paths):
    for path in paths:
        for case in cases(path):
            print(Path(path).name, case)


if __name__ == "__main__":
    main(sys.argv[1:])
