"""End-to-end test of «Başka sözlüklerde»: on the sample database, «sinyal», which is not a
headword of «Türkçe - İngilizce» but is used in the descriptions of «İngilizce - Türkçe», is
searched inside the descriptions; the row names «İngilizce - Türkçe» on the accessibility bus,
and a click on it chooses that dictionary and searches the word there."""

import os
import re
import shutil
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import pyatspi  # noqa: E402

import kavrel_e2e as e2e  # noqa: E402

CHOOSER_NAME = "Sözlük"
OTHERS_NAME = "Başka sözlüklerde"
INSIDE_DESCRIPTION = "Açıklama içinde"
ENGLISH_TURKISH_ITEM = re.compile(r"^İngilizce - Türkçe'de ([1-9][0-9]*) açıklamada$")
COUNT = re.compile(r"^([0-9]+) adet$")


def sample_database() -> Path:
    """The sample database that the build makes beside the packaged files."""
    path = Path(os.environ.get("KAVREL_SAMPLE_DB", ""))
    if not path.is_file():
        raise e2e.E2EFailure(f"the sample database is not built: KAVREL_SAMPLE_DB={str(path)!r}")
    return path


def find_named(root, pattern, role=None):
    """The first accessible under root, of the role when given, whose name matches the
    pattern."""
    for node in e2e.walk(root):
        if (role is None or e2e.role_of(node) == role) and pattern.match(e2e.name_of(node)):
            return node
    return None


def shown_count(frame) -> int | None:
    """The row count that the status bar shows."""
    found = find_named(frame, COUNT)
    return int(COUNT.match(e2e.name_of(found)).group(1)) if found else None


class OtherDictionariesTest(unittest.TestCase):

    def test_sinyal_is_offered_in_english_turkish_and_searched_there(self):
        with e2e.Program(self.id()) as program:
            shutil.copyfile(sample_database(), program.database)
            window, frame = program.start_main_window()
            chooser = program.wait_accessible(frame, role=pyatspi.ROLE_COMBO_BOX,
                                              name=CHOOSER_NAME)
            self.assertEqual(e2e.text_of(chooser), "Türkçe - İngilizce")
            inside = program.wait_accessible(frame, role=pyatspi.ROLE_CHECK_BOX,
                                             name=INSIDE_DESCRIPTION)
            e2e.click_accessible(inside)
            e2e.wait_until(lambda: e2e.states_of(inside).contains(pyatspi.STATE_CHECKED),
                           f"«{INSIDE_DESCRIPTION}» checked", check=program.ensure_running)

            # The click gave the check box the focus; the word goes into the word box.
            word_box = program.wait_accessible(frame, role=pyatspi.ROLE_COMBO_BOX, name="Kelime")
            e2e.click_accessible(word_box)
            e2e._xdotool("type", "--delay", "20", "sinyal")
            program.press_key(window, "Return")
            others = program.wait_accessible(frame, name=OTHERS_NAME)
            item = e2e.wait_until(
                lambda: find_named(others, ENGLISH_TURKISH_ITEM, pyatspi.ROLE_PUSH_BUTTON),
                "the item of «İngilizce - Türkçe»", check=program.ensure_running)
            descriptions = int(ENGLISH_TURKISH_ITEM.match(e2e.name_of(item)).group(1))
            e2e.screenshot(program.name + "-offered")

            e2e.click_accessible(item)
            e2e.wait_until(lambda: e2e.text_of(chooser) == "İngilizce - Türkçe",
                           "the caption «İngilizce - Türkçe»", check=program.ensure_running)
            # The search there finds at least the descriptions that the item counted.
            e2e.wait_until(lambda: (shown_count(frame) or 0) >= descriptions,
                           f"at least {descriptions} rows of «sinyal» in «İngilizce - Türkçe»",
                           check=program.ensure_running)
            program.wait_accessible(frame, role=pyatspi.ROLE_LIST_ITEM, name="beacon")
            e2e.screenshot(program.name + "-searched")

            e2e.request_close(window)
            self.assertEqual(program.wait_exit(), 0, "exit status after closing the window")


if __name__ == "__main__":
    unittest.main(verbosity=2)
