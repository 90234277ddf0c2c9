"""End-to-end test of kavrel-import: entries of a tab-separated file imported into
"Sizin Ekledikleriniz" are shown by the program; the dictionary is chosen in the chooser, a
search finds the entry and the pane shows its formatted description."""

import os
import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import pyatspi  # noqa: E402

import kavrel_e2e as e2e  # noqa: E402

CHOOSER_NAME = "Sözlük"
WORD_BOX_NAME = "Kelime"
OWN_CAPTION = "Sizin Ekledikleriniz"
# "\n" in a description is a line break; the HTML bold is kept.
SOURCE = ("merhaba\t<b>Merhaba</b> selam\\nikinci satır: ğüşıöçİ\n"
          "çiçek\tflower\n")
SHOWN = "Merhaba selam\nikinci satır: ğüşıöçİ"


def attributes_at(text_accessible, offset: int) -> str:
    """The text attributes at an offset, as "name:value" pairs without spaces."""
    with e2e._quiet_deprecation():
        attributes, _, _ = text_accessible.queryText().getAttributeRun(offset, False)
    return ";".join(attributes).replace(" ", "")


class ImportTest(unittest.TestCase):

    def test_imported_entry_is_shown_in_the_pane(self):
        importer = os.environ.get("KAVREL_IMPORT_BIN")
        self.assertTrue(importer and Path(importer).is_file(), f"KAVREL_IMPORT_BIN={importer!r}")
        with e2e.Program(self.id()) as program:
            e2e.make_fixture_database(program.database, ["kitap"])
            source = program.root / "eklediklerim.txt"
            source.write_text(SOURCE, encoding="utf-8")
            done = subprocess.run([importer, "--veritabani", str(program.database),
                                   "--sozluk", OWN_CAPTION, str(source)],
                                  capture_output=True, text=True, timeout=e2e.DEADLINE)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertTrue(done.stdout.startswith(f"2 girdi eklendi: «{OWN_CAPTION}» (t_diger)"),
                            done.stdout)

            window, frame = program.start_main_window()
            app = program.wait_application()
            chooser = program.wait_accessible(frame, role=pyatspi.ROLE_COMBO_BOX, name=CHOOSER_NAME)

            # The arrow button opens the popup; Ctrl+End highlights the last node, Enter takes it.
            x, y, width, height = e2e.extents_of(chooser)
            e2e.click(x + width - 10, y + height // 2)
            e2e.wait_until(lambda: any(e2e.role_of(node) == pyatspi.ROLE_TREE
                                       and e2e.name_of(node) == CHOOSER_NAME
                                       for node in e2e.walk(app)),
                           "the chooser's popup", check=program.ensure_running)
            program.press_key(window, "ctrl+End")
            program.press_key(window, "Return")
            e2e.wait_until(lambda: e2e.text_of(chooser) == OWN_CAPTION, f"the caption {OWN_CAPTION}",
                           check=program.ensure_running)

            word_box = program.wait_accessible(frame, role=pyatspi.ROLE_COMBO_BOX, name=WORD_BOX_NAME)
            e2e.click_accessible(word_box)
            e2e._xdotool("type", "--delay", "50", "merh")
            program.press_key(window, "Return")
            program.wait_accessible(frame, name="1 adet")
            pane = program.wait_accessible(frame, name="Açıklama")
            e2e.wait_until(lambda: e2e.text_of(pane).replace("\u2029", "\n").replace("\u2028", "\n")
                           == SHOWN, "the imported description in the pane",
                           check=program.ensure_running)
            self.assertIn("weight:bold", attributes_at(pane, 1), "Merhaba is bold")
            self.assertNotIn("weight:bold", attributes_at(pane, 9), "selam is not bold")
            e2e.screenshot(program.name + "-pane")

            e2e.request_close(window)
            self.assertEqual(program.wait_exit(), 0, "exit status after closing the window")


if __name__ == "__main__":
    unittest.main(verbosity=2)
