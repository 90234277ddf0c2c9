"""End-to-end test of the alphabet bar: search, click letter buttons found
through the accessibility bus, press "123" through its action, and see the
status bar's headword follow; the screenshot shows the bar's buttons."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import pyatspi  # noqa: E402

import kavrel_e2e as e2e  # noqa: E402

WORDS = ["ayva", "elma", "incir", "kiraz", "limon", "portakal", "zeytin", "1001 gece", "7 tepe"]
# The buttons of the bar, 382 pixels high beside the shown status bar.
CAPTIONS = ["123", "a", "bc", "d", "ef", "g", "hi", "j", "kl", "m", "n", "op", "q", "rs", "t",
            "uv", "w", "xy", "z"]


def luminance(pixel):
    red, green, blue = pixel
    return (299 * red + 587 * green + 114 * blue) / 1000


class AlphabetTest(unittest.TestCase):

    def test_letter_buttons_move_the_current_row(self):
        with e2e.Program(self.id()) as program:
            e2e.make_fixture_database(program.database, WORDS)
            window, frame = program.start_main_window()

            program.press_key(window, "Return")
            program.wait_accessible(frame, name=f"{len(WORDS)} adet")
            bar = program.wait_accessible(frame, role=pyatspi.ROLE_TOOL_BAR, name="Alfabe")
            buttons = {e2e.name_of(bar.getChildAtIndex(i)): bar.getChildAtIndex(i)
                       for i in range(bar.childCount)}
            self.assertEqual([e2e.name_of(bar.getChildAtIndex(i)) for i in range(bar.childCount)],
                             CAPTIONS, "the bar's buttons, top to bottom")
            for caption, button in buttons.items():
                self.assertEqual(e2e.role_of(button), pyatspi.ROLE_PUSH_BUTTON, caption)

            # «kl» looks for k only.
            e2e.click_accessible(buttons["kl"])
            program.wait_accessible(frame, role=pyatspi.ROLE_LABEL, name="kiraz")
            e2e.click_accessible(buttons["z"])
            program.wait_accessible(frame, role=pyatspi.ROLE_LABEL, name="zeytin")

            # The pointer rests on «z»: its raised edge is light above and dark below.
            shot = e2e.screenshot(program.name)
            x, y, width, height = e2e.extents_of(buttons["z"])
            self.assertEqual((width, height), (25, 18), "the size of a button")
            face = e2e.region_pixels(shot, x + 1, y - 1, 1, 1)[0]
            top = e2e.region_pixels(shot, x + 1, y, 1, 1)[0]
            bottom = e2e.region_pixels(shot, x + 1, y + height - 1, 1, 1)[0]
            self.assertGreater(luminance(top), luminance(face), "the hot button's top edge")
            self.assertLess(luminance(bottom), luminance(face), "the hot button's bottom edge")
            # Other buttons show no edge: a flat column of the bar's colour around captions.
            ax, ay, _, aheight = e2e.extents_of(buttons["a"])
            self.assertEqual(set(e2e.region_pixels(shot, ax, ay, 1, aheight)), {face},
                             "the left edge of «a»")

            # Pressed through its action, "123" finds the first headword that begins with a digit.
            with e2e._quiet_deprecation():
                action = buttons["123"].queryAction()
                names = [action.getName(i).lower() for i in range(action.nActions)]
                self.assertIn("press", names)
                action.doAction(names.index("press"))
            program.wait_accessible(frame, role=pyatspi.ROLE_LABEL, name="1001 gece")

            e2e.request_close(window)
            self.assertEqual(program.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
