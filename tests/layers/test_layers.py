"""The layer rules hold on the tree, and the checker finds a wrong-way or folderless include."""
import os
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import check_layers  # noqa: E402


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


class LayerTest(unittest.TestCase):
    def test_tree_keeps_its_layers(self):
        self.assertEqual(check_layers.faults(ROOT), [])

    def test_wrong_way_includes_are_reported(self):
        cases = [
            ("data/Engine.cpp", "view/list/List.h", "data/ may not include"),
            ("data/Engine.cpp", "view/chooser/Chooser.h", "data/ may not include"),
            ("richtext/Reader.cpp", "widgets/Box.h", "richtext/ may not include"),
            ("bitmap/Reader.cpp", "view/list/List.h", "bitmap/ may not include"),
            ("search/Search.cpp", "app/Main.h", "search/ may not include"),
            ("view/list/List.cpp", "app/Main.h", "view/ may not include"),
            ("view/list/List.cpp", "view/chooser/Chooser.h", "view/ may not include"),
            ("view/chooser/Chooser.cpp", "view/list/List.h", "view/chooser/ may not include"),
            ("programs/sampledb/Builder.cpp", "widgets/Box.h",
             "programs/sampledb/ may not include"),
            ("programs/ara/Lookup.cpp", "programs/import/Importer.h",
             "programs/ara/ may not include"),
            ("tools/Torture.cpp", "view/list/List.h", "tools/ may not include"),
        ]
        for source, included, message in cases:
            with self.subTest(source=source, included=included), \
                    tempfile.TemporaryDirectory() as root:
                for header in ("view/list/List.h", "view/chooser/Chooser.h", "widgets/Box.h",
                               "app/Main.h", "programs/import/Importer.h"):
                    write(root, header, "#pragma once\n")
                write(root, source, f'#include "data/Fine.h"\n\n#include "{included}"\n')
                write(root, "data/Fine.h", "#pragma once\n")
                found = check_layers.faults(root)
                self.assertEqual(len(found), 1, found)
                self.assertIn(f"{source}:3", found[0])
                self.assertIn(message, found[0])

    def test_upward_includes_of_the_same_stack_are_allowed(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "data/Engine.h", "#pragma once\n")
            write(root, "richtext/Reader.h", "#pragma once\n")
            write(root, "view/list/List.cpp",
                  '#include "data/Engine.h"\n#include "richtext/Reader.h"\n'
                  '#include "tst_list.moc"\n')
            write(root, "app/Main.cpp", '#include "view/list/List.cpp"\n')
            self.assertEqual(check_layers.faults(root), [])

    def test_includes_without_their_folder_are_reported(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "data/Engine.h", "#pragma once\n")
            write(root, "data/Query.cpp", '#include "Engine.h"\n')
            found = check_layers.faults(root)
            self.assertEqual(len(found), 1, found)
            self.assertIn("does not name its folder", found[0])


if __name__ == "__main__":
    unittest.main()
