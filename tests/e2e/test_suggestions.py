"""End-to-end test of the suggestions: a word typed without Turkish letters or
inflected, searched; the suggestions appear on the accessibility bus, and a
click on one, or Down then Enter from the word box, puts it into the word box
and searches it while the suggestions stay."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import pyatspi  # noqa: E402

import kavrel_e2e as e2e  # noqa: E402

WORD_BOX_NAME = "Kelime"
SUGGESTIONS_NAME = "Öneriler"
TEXT_ROLES = (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_EDITBAR)


def word_box_text(word_box) -> str:
    """The text in the editable word box's text field."""
    for node in e2e.walk(word_box):
        if e2e.role_of(node) in TEXT_ROLES:
            return e2e.text_of(node)
    return ""


def in_word_box(accessible, word_box) -> bool:
    """True for the word box or a text field inside it."""
    for node in e2e.walk(word_box):
        if node == accessible:
            return True
    return False


class SuggestionsTest(unittest.TestCase):

    def test_click_on_a_suggestion_searches_it(self):
        with e2e.Program(self.id()) as program:
            e2e.make_fixture_database(program.database,
                                      ["ışık", "bisiklet", "kitap", "ağaç"])
            window, frame = program.start_main_window()
            word_box = program.wait_accessible(frame, role=pyatspi.ROLE_COMBO_BOX,
                                               name=WORD_BOX_NAME)

            e2e._xdotool("type", "--delay", "20", "isik")
            program.press_key(window, "Return")
            # «isik» occurs inside «bisiklet» only; «ışık» is offered.
            program.wait_accessible(frame, name="1 adet")
            suggestions = program.wait_accessible(frame, name=SUGGESTIONS_NAME)
            light = program.wait_accessible(suggestions, role=pyatspi.ROLE_PUSH_BUTTON,
                                            name="ışık")
            e2e.screenshot(program.name + "-offered")

            e2e.click_accessible(light)
            e2e.wait_until(lambda: word_box_text(word_box) == "ışık", "«ışık» in the word box",
                           check=program.ensure_running)
            program.wait_accessible(frame, name="ışık")
            e2e.wait_until(lambda: in_word_box(e2e.focused_accessible(frame), word_box),
                           "the focus in the word box", check=program.ensure_running)
            # The suggestions stay for another choice.
            self.assertIsNotNone(e2e.find_accessible(suggestions, role=pyatspi.ROLE_PUSH_BUTTON,
                                                     name="ışık"))
            e2e.screenshot(program.name + "-searched")

            e2e.request_close(window)
            self.assertEqual(program.wait_exit(), 0, "exit status after closing the window")

    def test_down_and_enter_search_a_suggestion(self):
        with e2e.Program(self.id()) as program:
            e2e.make_fixture_database(program.database, ["ışık", "kitap", "ağaç", "gelmek"])
            window, frame = program.start_main_window()
            word_box = program.wait_accessible(frame, role=pyatspi.ROLE_COMBO_BOX,
                                               name=WORD_BOX_NAME)
            result_list = program.wait_accessible(frame, role=pyatspi.ROLE_LIST,
                                                  name="Kelimeler")

            e2e._xdotool("type", "--delay", "20", "kitaplarimiz")
            program.press_key(window, "Return")
            # No headword holds «kitaplarimiz»; «kitap» is offered.
            program.wait_accessible(frame, name="0 adet")
            suggestions = program.wait_accessible(frame, name=SUGGESTIONS_NAME)
            book = program.wait_accessible(suggestions, role=pyatspi.ROLE_PUSH_BUTTON,
                                           name="kitap")

            program.press_key(window, "Down")
            e2e.wait_until(lambda: e2e.focused_accessible(frame) == book,
                           "the focus on «kitap» among the suggestions",
                           check=program.ensure_running)
            e2e.screenshot(program.name + "-focused")

            program.press_key(window, "Return")
            e2e.wait_until(lambda: word_box_text(word_box) == "kitap", "«kitap» in the word box",
                           check=program.ensure_running)
            e2e.wait_until(lambda: e2e.selected_row(result_list) == "kitap",
                           "«kitap» the current row", check=program.ensure_running)
            program.wait_accessible(frame, name="1 adet")
            e2e.wait_until(lambda: in_word_box(e2e.focused_accessible(frame), word_box),
                           "the focus in the word box", check=program.ensure_running)
            self.assertIsNotNone(e2e.find_accessible(suggestions, role=pyatspi.ROLE_PUSH_BUTTON,
                                                     name="kitap"))
            e2e.screenshot(program.name + "-searched")

            e2e.request_close(window)
            self.assertEqual(program.wait_exit(), 0, "exit status after closing the window")


if __name__ == "__main__":
    unittest.main(verbosity=2)
