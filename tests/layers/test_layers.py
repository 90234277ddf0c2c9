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
            ("view/list/List.cpp", "app/Main.h", "view/list/ may not include"),
            ("view/list/List.cpp", "view/chooser/Chooser.h", "view/list/ may not include"),
            ("view/list/List.cpp", "view/description/Pane.h", "view/list/ may not include"),
            ("view/description/Pane.cpp", "view/viewer/Viewer.h",
             "view/description/ may not include"),
            ("view/description/Pane.cpp", "view/print/Printer.h",
             "view/description/ may not include"),
            ("view/print/Printer.cpp", "view/description/Pane.h", "view/print/ may not include"),
            ("view/print/Printer.cpp", "view/viewer/Viewer.h", "view/print/ may not include"),
            ("view/picture/Picture.cpp", "view/alphabet/Bar.h", "view/picture/ may not include"),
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
                               "app/Main.h", "programs/import/Importer.h",
                               "view/description/Pane.h", "view/viewer/Viewer.h",
                               "view/print/Printer.h", "view/alphabet/Bar.h"):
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

    def test_view_sublayers_include_downwards(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "view/description/RichEditSettings.h", "#pragma once\n")
            write(root, "view/description/Pane.h",
                  '#pragma once\n#include "view/description/RichEditSettings.h"\n')
            write(root, "view/print/Printer.h",
                  '#pragma once\n#include "view/description/RichEditSettings.h"\n')
            write(root, "view/viewer/Viewer.cpp",
                  '#include "view/description/Pane.h"\n#include "view/print/Printer.h"\n')
            write(root, "app/Main.cpp",
                  '#include "view/viewer/Viewer.cpp"\n#include "view/print/Printer.h"\n')
            self.assertEqual(check_layers.faults(root), [])

    def test_components_that_include_each_other_are_reported(self):
        cases = [
            # A header and the other's source.
            ("view/description/Pane.cpp", "view/description/Find.h",
             "view/description/Find.cpp", "view/description/Pane.h"),
            # Two headers.
            ("data/Query.h", "data/Source.h", "data/Source.h", "data/Query.h"),
            # Across folders that may include each other's headers one way only.
            ("view/viewer/Viewer.cpp", "view/description/Pane.h",
             "view/description/Pane.cpp", "view/viewer/Viewer.h"),
        ]
        for first, first_includes, second, second_includes in cases:
            with self.subTest(first=first, second=second), tempfile.TemporaryDirectory() as root:
                for path in {first, first_includes, second, second_includes}:
                    write(root, path, "#pragma once\n")
                write(root, first, f'#include "{first_includes}"\n')
                write(root, second, f'#include "{second_includes}"\n')
                found = [f for f in check_layers.faults(root) if "each other" in f]
                self.assertEqual(len(found), 1, check_layers.faults(root))
                one = os.path.splitext(first)[0]
                other = os.path.splitext(second)[0]
                self.assertIn(min(one, other), found[0])
                self.assertIn(max(one, other), found[0])

    def test_a_component_may_include_its_own_header(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "data/Query.h", '#pragma once\n#include "data/Source.h"\n')
            write(root, "data/Query.cpp", '#include "data/Query.h"\n')
            write(root, "data/Source.h", "#pragma once\n")
            write(root, "data/Source.cpp", '#include "data/Source.h"\n')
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
