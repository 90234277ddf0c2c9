"""End-to-end test of the result list: search, walk the rows with the arrow
keys and see the status bar's headword and the list's selected row follow."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import pyatspi  # noqa: E402

import kavrel_e2e as e2e  # noqa: E402

WORDS = ["elma", "erik", "incir", "kiraz", "nar", "portakal", "üzüm", "çilek", "şeftali", "ayva"]
# Turkish alphabetical order, as the list shows them.
ORDERED = ["ayva", "çilek", "elma", "erik", "incir", "kiraz", "nar", "portakal", "şeftali", "üzüm"]


def show_hint_over_second_row(program, long_headword):
    """Starts the program on "ayva" and a headword too wide for the list, searches, and rests
    the pointer on the wide row until its hint shows; gives the window and the list."""
    e2e.make_fixture_database(program.database, ["ayva", long_headword])
    window, frame = program.start_main_window()
    program.press_key(window, "Return")
    program.wait_accessible(frame, name="2 adet")
    result_list = program.wait_accessible(frame, role=pyatspi.ROLE_LIST, name="Kelimeler")
    e2e.wait_until(lambda: e2e.selected_row(result_list) == "ayva", "the first row selected",
                   check=program.ensure_running)
    windows_before = set(e2e.visible_windows_of(program.process.pid))
    x, y, _, height = e2e.extents_of(result_list.getChildAtIndex(1))
    e2e.move_pointer(x + 40, y + height // 2)
    hints = e2e.wait_until(
        lambda: set(e2e.visible_windows_of(program.process.pid)) - windows_before,
        "the cell hint", check=program.ensure_running)
    # From the moment it shows, the hint lets the pointer's input through to the list.
    assert e2e.window_under_pointer() not in hints, "the shown hint takes the pointer's input"
    return window, result_list


class ResultListTest(unittest.TestCase):

    def test_arrow_keys_walk_the_rows(self):
        with e2e.Program(self.id()) as program:
            e2e.make_fixture_database(program.database, WORDS)
            window, frame = program.start_main_window()

            program.press_key(window, "Return")
            program.wait_accessible(frame, name="10 adet")
            result_list = program.wait_accessible(frame, role=pyatspi.ROLE_LIST, name="Kelimeler")
            rows = [e2e.name_of(result_list.getChildAtIndex(i)) for i in range(result_list.childCount)]
            self.assertEqual(rows, ORDERED, "the rows shown, in Turkish order")

            # Into the list: Tab from the word box goes through the search panel, then the
            # description pane; a click on the first row is simpler and gives it the focus.
            e2e.click_accessible(result_list.getChildAtIndex(0))
            for expected in ORDERED[1:4]:
                program.press_key(window, "Down")
                program.wait_accessible(frame, role=pyatspi.ROLE_LABEL, name=expected)
                e2e.wait_until(lambda: e2e.selected_row(result_list) == expected,
                               f"the selected row {expected!r}", check=program.ensure_running)
            program.press_key(window, "Up")
            program.wait_accessible(frame, role=pyatspi.ROLE_LABEL, name=ORDERED[2])
            program.press_key(window, "End")
            program.wait_accessible(frame, role=pyatspi.ROLE_LABEL, name=ORDERED[-1])
            e2e.wait_until(lambda: e2e.selected_row(result_list) == ORDERED[-1],
                           "the last row selected", check=program.ensure_running)
            e2e.screenshot(program.name)

            e2e.request_close(window)
            self.assertEqual(program.wait_exit(), 0)

    def test_click_lands_through_the_cell_hint(self):
        """A headword wider than the list shows whole in a hint over its cell; a click made
        while the hint is up still reaches the list and makes that row current."""
        long_headword = ("çok uzun bir başlık " * 8).strip()
        with e2e.Program(self.id()) as program:
            window, result_list = show_hint_over_second_row(program, long_headword)
            e2e.screenshot(program.name + "-hint")
            e2e.click_here()
            e2e.wait_until(lambda: e2e.selected_row(result_list) == long_headword,
                           "the long row selected by the click", check=program.ensure_running)
            e2e.request_close(window)
            self.assertEqual(program.wait_exit(), 0)

    def test_double_click_opens_through_the_cell_hint(self):
        """A double-click on a long headword whose hint is up opens that headword's viewer,
        as it does on a short row."""
        # Fifty wide capitals do not fit the list's width.
        long_headword = "W" * 50
        with e2e.Program(self.id()) as program:
            show_hint_over_second_row(program, long_headword)
            e2e.click_here(repeat=2)
            e2e.wait_until(lambda: e2e.visible_windows(long_headword), "the viewer window",
                           check=program.ensure_running)
            e2e.screenshot(program.name + "-viewer")

if __name__ == "__main__":
    unittest.main(verbosity=2)
