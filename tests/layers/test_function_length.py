"""No function of the program is longer than 60 lines, and the checker finds one that is."""
import os
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import check_function_length  # noqa: E402


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def body(lines, statement="    ++count;"):
    """A brace-enclosed body of `lines` lines, braces included."""
    return "{\n" + "\n".join([statement] * (lines - 2)) + "\n}"


class FunctionLengthTest(unittest.TestCase):
    def test_tree_has_no_long_function(self):
        self.assertEqual(check_function_length.faults(ROOT), [])

    def test_limit_is_sixty_lines(self):
        for lines, found in ((59, []), (60, []), (61, ["data/Engine.cpp:3: function of 61 lines"])):
            with self.subTest(lines=lines), tempfile.TemporaryDirectory() as root:
                write(root, "data/Engine.cpp",
                      f'#include "data/Engine.h"\n\nint count()\n{body(lines)}\n')
                faults = check_function_length.faults(root)
                self.assertEqual([fault.split(" (")[0] for fault in faults], found)

    def test_long_bodies_of_every_form_are_found(self):
        cases = [
            ("free function", "int count()\n" + body(61), 1),
            ("signature over two lines",
             "QString name(const QString& first,\n             const QString& second)\n"
             + body(61), 1),
            ("qualified member", "bool Engine::run() const\n" + body(61), 1),
            ("constructor with initializers",
             "Engine::Engine(int size)\n    : m_size(size)\n    , m_rows{size}\n" + body(61), 1),
            ("member defined in its class",
             "class Engine {\npublic:\n    Engine()\n    " + body(61) + "\n};", 3),
            ("lambda at namespace scope",
             "const auto count = [](int step) -> int " + body(61) + ";", 1),
            ("lambda without parameters", "const Task task = defer([&] " + body(61) + ");", 1),
            ("braces in strings, characters and comments",
             "int count()\n" + body(61, "    call(\"}\", '}', R\"(})\"); // }"), 1),
            ("operator", "bool operator==(const Row& a, const Row& b)\n" + body(61), 1),
        ]
        for name, source, line in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write(root, "search/Engine.cpp", source + "\n")
                found = check_function_length.faults(root)
                self.assertEqual(len(found), 1, found)
                self.assertIn(f"search/Engine.cpp:{line}: function of ", found[0])

    def test_other_long_braces_are_not_functions(self):
        cases = [
            ("data table", "const int kTable[] = " + body(61, "    1,") + ";"),
            ("class", "class Engine " + body(61, "    int size;") + ";"),
            ("namespace", "namespace " + body(61, "int size();")),
            ("brace list in a call", "void run()\n{\n    call(QString(), "
             + body(57, "    1,") + ");\n}"),
            ("control statements", "void run()\n{\n    if (ready) "
             + body(28) + "\n    while (ready) " + body(28) + "\n}"),
        ]
        for name, source in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write(root, "data/Engine.cpp", source + "\n")
                self.assertEqual(check_function_length.faults(root), [])

    def test_tests_benchmarks_and_tools_are_not_checked(self):
        with tempfile.TemporaryDirectory() as root:
            for folder in ("tests", "bench", "tools"):
                write(root, f"{folder}/unit/tst_engine.cpp", "void run()\n" + body(61) + "\n")
            self.assertEqual(check_function_length.faults(root), [])


if __name__ == "__main__":
    unittest.main()
