"""End-to-end tests of the tray icon, with trayer as the desktop's notification
area: the icon is embedded into trayer's panel, a click on it hides the main
window and another brings it back with the focus where it was, a right click
opens the window's pop-up menu, and "Kapat" ends the program and takes the
icon away."""

import re
import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import pyatspi  # noqa: E402

import kavrel_e2e as e2e  # noqa: E402

TRAYER = ["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
          "--height", "24", "--SetDockType", "false", "--SetPartialStrut", "false"]
_TREE_LINE = re.compile(r"^\s*(0x[0-9a-f]+) ", re.MULTILINE)


class Trayer:
    """trayer, run for one test and stopped at its end."""

    def __enter__(self):
        self.log = open(e2e.artifacts_dir() / "trayer.log", "wb")
        self.process = subprocess.Popen(TRAYER, stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        # trayer's panel, the window into which the icons are embedded.
        self.panel = e2e.wait_until(lambda: e2e.visible_windows("panel"), "trayer's panel")[0]
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait(timeout=e2e.DEADLINE)
        self.log.close()
        return False

    def embedded_windows(self) -> set[int]:
        """The windows below the panel: the sockets and the icons in them."""
        done = subprocess.run(["xwininfo", "-tree", "-id", str(self.panel)], capture_output=True,
                              text=True, timeout=e2e.DEADLINE)
        return {int(found, 16) for found in _TREE_LINE.findall(done.stdout)}

    def icon_of(self, pid: int) -> int | None:
        """The program's icon window in the panel, if it is there."""
        done = subprocess.run(["xdotool", "search", "--pid", str(pid)], capture_output=True,
                              text=True, timeout=e2e.DEADLINE)
        ours = {int(line) for line in done.stdout.split() if line.isdigit()}
        found = ours & self.embedded_windows()
        return next(iter(found)) if found else None


# The quarter of the icon's width where the last click landed: 1 or 3.
_last_quarter = [3]


def click_icon(icon: int, button: int = 1, repeat: int = 1) -> None:
    """Clicks the icon, each time on the other half of it: two clicks in a row farther
    apart than the double-click distance stay two clicks however quickly they come."""
    x, y, width, height = e2e.window_geometry(icon)
    _last_quarter[0] = 4 - _last_quarter[0]
    e2e.move_pointer(x + width * _last_quarter[0] // 4, y + height // 2)
    e2e.click_here(button, repeat)


def is_shown() -> bool:
    return bool(e2e.visible_windows("Kavrel"))


class TrayTest(unittest.TestCase):

    def test_click_hides_and_restores_with_the_focus(self):
        with Trayer() as tray, e2e.Program(self.id()) as program:
            e2e.make_fixture_database(program.database, ["kitap"])
            window, frame = program.start_main_window()
            icon = e2e.wait_until(lambda: tray.icon_of(program.process.pid), "the icon in trayer",
                                  check=program.ensure_running)
            e2e.screenshot(program.name + "-icon")

            # The focus goes from the word box to "Kelime içinde".
            program.press_key(window, "Tab")
            check_box = program.wait_accessible(frame, role=pyatspi.ROLE_CHECK_BOX,
                                                name="Kelime içinde")
            e2e.wait_until(lambda: e2e.states_of(check_box).contains(pyatspi.STATE_FOCUSED),
                           "the focus on 'Kelime içinde'", check=program.ensure_running)

            click_icon(icon)
            e2e.wait_until(lambda: not is_shown(), "the main window to hide",
                           check=program.ensure_running)
            e2e.screenshot(program.name + "-hidden")
            self.assertEqual(tray.icon_of(program.process.pid), icon, "the icon stays")

            click_icon(icon)
            e2e.wait_until(is_shown, "the main window back", check=program.ensure_running)
            e2e.wait_until(lambda: e2e.focused_window() == window, "the X focus on the window",
                           check=program.ensure_running)
            e2e.wait_until(lambda: e2e.states_of(check_box).contains(pyatspi.STATE_FOCUSED),
                           "the focus back on 'Kelime içinde'", check=program.ensure_running)
            e2e.screenshot(program.name + "-restored")

            # A double-click hides the window once, the next brings it back once.
            click_icon(icon, repeat=2)
            e2e.wait_until(lambda: not is_shown(), "the main window to hide on a double-click",
                           check=program.ensure_running)
            click_icon(icon, repeat=2)
            e2e.wait_until(is_shown, "the main window back on a double-click",
                           check=program.ensure_running)

            e2e.request_close(window)
            self.assertEqual(program.wait_exit(), 0, "exit status after closing")

    def test_menu_then_kapat_removes_the_icon(self):
        with Trayer() as tray, e2e.Program(self.id()) as program:
            e2e.make_fixture_database(program.database, ["kitap"])
            program.start()
            _, window = program.wait_first_window(["Kavrel"])
            program.focus_window(window)
            pid = program.process.pid
            icon = e2e.wait_until(lambda: tray.icon_of(pid), "the icon in trayer",
                                  check=program.ensure_running)
            windows = set(e2e.visible_windows_of(pid))

            # The menu is a window of its own at the pointer; a click elsewhere closes it.
            click_icon(icon, button=3)
            menu = e2e.wait_until(lambda: set(e2e.visible_windows_of(pid)) - windows - {icon},
                                  "the pop-up menu", check=program.ensure_running)
            _, menu_y, _, _ = e2e.window_geometry(next(iter(menu)))
            _, icon_y, _, _ = e2e.window_geometry(icon)
            self.assertLess(abs(menu_y - icon_y), 40, "the menu opens at the pointer")
            e2e.screenshot(program.name + "-menu")
            e2e.click(400, 700)
            e2e.wait_until(lambda: not set(e2e.visible_windows_of(pid)) - windows - {icon},
                           "the menu to close", check=program.ensure_running)
            self.assertTrue(is_shown(), "the window stays")

            # Walked with the keyboard: Down from the top selects "Durum Çubuğu", Up from the
            # top its last item "Kapat".
            click_icon(icon, button=3)
            e2e.wait_until(lambda: set(e2e.visible_windows_of(pid)) - windows - {icon},
                           "the pop-up menu again", check=program.ensure_running)
            e2e._xdotool("key", "Up")
            e2e._xdotool("key", "Return")
            self.assertEqual(program.wait_exit(), 0, "exit status after Kapat")
            e2e.wait_until(lambda: icon not in tray.embedded_windows(), "the icon to leave trayer")
            e2e.screenshot(program.name + "-ended")


if __name__ == "__main__":
    unittest.main(verbosity=2)
