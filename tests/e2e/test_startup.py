"""End-to-end tests of start-up: the database beside the binary decides
between the error box and the main window."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import pyatspi  # noqa: E402

import kavrel_e2e as e2e  # noqa: E402

ERROR_TEXT = "Veritabanı açılamadı ya da bulunamadı!"
DIALOG_ROLES = (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
WORD_BOX_NAME = "Kelime"


def is_word_box(accessible) -> bool:
    """True for the editable combo box named "Kelime" or its text field."""
    if accessible is None:
        return False
    role = e2e.role_of(accessible)
    if role == pyatspi.ROLE_COMBO_BOX:
        return e2e.name_of(accessible) == WORD_BOX_NAME
    if role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_EDITBAR):
        if e2e.name_of(accessible) == WORD_BOX_NAME:
            return True
        try:
            parent = accessible.parent
        except Exception:
            return False
        return (parent is not None and e2e.role_of(parent) == pyatspi.ROLE_COMBO_BOX
                and e2e.name_of(parent) == WORD_BOX_NAME)
    return False


class StartupTest(unittest.TestCase):

    def test_error_box_without_usable_database(self):
        """Missing or non-SQLite Kavrel.mdb: only the error box, exit status 1."""
        cases = {
            "missing": None,
            "not-a-database": e2e.corrupt_database_bytes(),
        }
        for case, content in cases.items():
            with self.subTest(database=case), e2e.Program(f"{self.id()}-{case}") as program:
                if content is not None:
                    program.database.write_bytes(content)
                program.start()

                title, box = program.wait_first_window(["Error", "Kavrel"])
                self.assertEqual(title, "Error", "the main window appeared instead of the error box")

                app = program.wait_application()
                dialog = program.wait_accessible(app, name="Error")
                self.assertIn(e2e.role_of(dialog), DIALOG_ROLES, f"error box is {e2e.describe(dialog)}")
                program.wait_accessible(dialog, text=ERROR_TEXT)
                buttons = [e2e.name_of(node) for node in e2e.walk(dialog)
                           if e2e.role_of(node) == pyatspi.ROLE_PUSH_BUTTON]
                self.assertEqual(buttons, ["OK"], "the error box's buttons")

                # Checked while the box is up: no main window, on screen or on the bus.
                self.assertEqual(e2e.visible_windows("Kavrel"), [], "a window titled 'Kavrel' is shown")
                top_levels = [e2e.name_of(app.getChildAtIndex(i)) for i in range(app.childCount)]
                self.assertNotIn("Kavrel", top_levels, "the main window is on the accessibility bus")
                shot = e2e.screenshot(program.name)

                # The error icon: Qt's critical icon is a red disc.
                icon = e2e.find_accessible(dialog, role=pyatspi.ROLE_IMAGE)
                self.assertIsNotNone(icon, "the error box shows no icon")
                red = sum(1 for r, g, b in e2e.region_pixels(shot, *e2e.extents_of(icon))
                          if r > 160 and g < 90 and b < 90)
                self.assertGreaterEqual(red, 100, f"the box's icon is not the red error icon "
                                                  f"({red} red pixels in {shot})")

                program.press_key(box, "Return")
                self.assertEqual(program.wait_exit(), 1, "exit status after OK")

                # The program must not create or change the file.
                if content is None:
                    self.assertFalse(program.database.exists(), "Kavrel.mdb was created")
                else:
                    self.assertEqual(program.database.read_bytes(), content, "Kavrel.mdb was changed")

    def test_main_window_with_database(self):
        """Good Kavrel.mdb: the main window with focus in the word box; a close
        request ends the program with status 0."""
        with e2e.Program(self.id()) as program:
            e2e.make_fixture_database(program.database)
            program.start()

            title, window = program.wait_first_window(["Kavrel", "Error"])
            self.assertEqual(title, "Kavrel", "the error box appeared instead of the main window")

            # The program sets the focus widget; the window itself receives the
            # keyboard focus from the window manager, which Xvfb lacks.
            program.focus_window(window)
            app = program.wait_application()
            focused = [None]

            def word_box_focused():
                focused[0] = e2e.focused_accessible(app)
                return is_word_box(focused[0])

            try:
                e2e.wait_until(word_box_focused, f"keyboard focus in the word box {WORD_BOX_NAME!r}",
                               check=program.ensure_running)
            except e2e.E2EFailure as error:
                self.fail(f"{error}; focused: {e2e.describe(focused[0])}")
            e2e.screenshot(program.name)

            e2e.request_close(window)
            self.assertEqual(program.wait_exit(), 0, "exit status after closing the main window")

    def test_database_is_looked_up_beside_the_binary(self):
        """A corrupt Kavrel.mdb in the working directory is ignored; the good
        one in the binary's folder is used."""
        with e2e.Program(self.id()) as program:
            e2e.make_fixture_database(program.database)
            working = program.working_folder()
            (working / e2e.DATABASE_NAME).write_bytes(e2e.corrupt_database_bytes())
            program.start(cwd=working)

            title, _ = program.wait_first_window(["Kavrel", "Error"])
            self.assertEqual(title, "Kavrel", "the error box appeared: the database was looked up "
                                              "in the working directory")
            self.assertEqual(e2e.visible_windows("Error"), [], "an error box is shown beside the main window")
            e2e.screenshot(program.name)


if __name__ == "__main__":
    unittest.main(verbosity=2)
