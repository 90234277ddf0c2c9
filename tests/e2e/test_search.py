"""End-to-end test of the word search: typed word, Enter, the count in the
status bar, and the program closed through the pop-up menu's "Kapat"."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import pyatspi  # noqa: E402

import kavrel_e2e as e2e  # noqa: E402


class SearchTest(unittest.TestCase):

    def test_search_then_close_through_kapat(self):
        with e2e.Program(self.id()) as program:
            e2e.make_fixture_database(program.database,
                                      ["kitap", "Kitapçı", "KİTAPLIK", "defter", "ekitap"])
            window, frame = program.start_main_window()

            e2e._xdotool("type", "--delay", "20", "kitap")
            program.press_key(window, "Return")
            # "Kelime içinde" is checked: kitap, Kitapçı, KİTAPLIK and ekitap match.
            program.wait_accessible(frame, name="4 adet")
            program.wait_accessible(frame, name="0 sn")
            program.wait_accessible(frame, name="ekitap")
            e2e.screenshot(program.name)

            # A right click on "Ara" opens the pop-up menu, a window of its own. Screen
            # readers learn of menus through events, not the tree, so the menu is
            # walked with the keyboard: Up from the top selects its last item, "Kapat".
            windows = set(e2e.visible_windows_of(program.process.pid))
            button = program.wait_accessible(frame, role=pyatspi.ROLE_PUSH_BUTTON, name="Ara")
            e2e.click_accessible(button, button=3)
            e2e.wait_until(lambda: set(e2e.visible_windows_of(program.process.pid)) - windows,
                           "the pop-up menu", check=program.ensure_running)
            e2e.screenshot(program.name + "-menu")
            e2e._xdotool("key", "Up")
            e2e._xdotool("key", "Return")
            self.assertEqual(program.wait_exit(), 0, "exit status after Kapat")

    def test_menu_keys_open_the_window_menu(self):
        """Shift+F10 and the menu key open the window's menu from a control that has none of
        its own, here the check box «Kelime içinde» reached with Tab."""
        with e2e.Program(self.id()) as program:
            e2e.make_fixture_database(program.database, ["kitap"])
            window, frame = program.start_main_window()
            program.wait_accessible(frame, role=pyatspi.ROLE_CHECK_BOX, name="Kelime içinde")
            program.press_key(window, "Tab")
            e2e.wait_until(lambda: e2e.name_of(e2e.focused_accessible(frame)) == "Kelime içinde",
                           "the focus on «Kelime içinde»", check=program.ensure_running)
            windows = set(e2e.visible_windows_of(program.process.pid))

            def menu_shown():
                return set(e2e.visible_windows_of(program.process.pid)) - windows

            program.press_key(window, "shift+F10")
            e2e.wait_until(menu_shown, "the menu after Shift+F10", check=program.ensure_running)
            e2e.screenshot(program.name + "-shift-f10")
            e2e._xdotool("key", "Escape")
            e2e.wait_until(lambda: not menu_shown(), "the menu closed",
                           check=program.ensure_running)
            program.press_key(window, "Menu")
            e2e.wait_until(menu_shown, "the menu after the menu key", check=program.ensure_running)
            # Up from the top selects the last item, "Kapat".
            e2e._xdotool("key", "Up")
            e2e._xdotool("key", "Return")
            self.assertEqual(program.wait_exit(), 0, "exit status after Kapat")

    def test_typed_apostrophe_finds_the_stored_one(self):
        with e2e.Program(self.id()) as program:
            e2e.make_fixture_database(program.database,
                                      ["Bizans", "Bizans\u2019a ait", "Bizansa ait"])
            window, frame = program.start_main_window()

            e2e._xdotool("type", "--delay", "20", "Bizans'a ait")
            program.press_key(window, "Return")
            program.wait_accessible(frame, name="1 adet")
            program.wait_accessible(frame, name="Bizans\u2019a ait")
            e2e.screenshot(program.name)


if __name__ == "__main__":
    unittest.main(verbosity=2)
