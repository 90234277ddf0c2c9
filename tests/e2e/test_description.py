"""End-to-end test of the description pane: a search shows the first row's
description as formatted text, a right click opens the pane's menu, whose
"Find" finds a word with Turkish letters, and a selection copied with Ctrl+C
reaches the X clipboard as text and as RTF."""

import contextlib
import sqlite3
import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import kavrel_e2e as e2e  # noqa: E402

# "kitap" in bold, then plain text with Turkish letters in code page 1254.
KITAP = ("{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fnil\\fcharset162 Tahoma;}}"
         "\\pard\\f0\\fs16 {\\b kitap} isim. Okunacak yaz\\'fdl\\'fd ka\\'f0\\'fdtlar.\\par "
         "{\\i ikinci} sat\\'fdr\\par}")
SHOWN = "kitap isim. Okunacak yazılı kağıtlar.\nikinci satır"


def clipboard(target: str = "UTF8_STRING") -> bytes:
    done = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", target],
                          capture_output=True, timeout=e2e.DEADLINE)
    return done.stdout if done.returncode == 0 else b""


def attributes_at(text_accessible, offset: int) -> str:
    """The text attributes at an offset, as "name:value" pairs without spaces."""
    with e2e._quiet_deprecation():
        attributes, _, _ = text_accessible.queryText().getAttributeRun(offset, False)
    return ";".join(attributes).replace(" ", "")


class DescriptionTest(unittest.TestCase):

    def test_formatted_description_menu_and_copy(self):
        with e2e.Program(self.id()) as program:
            e2e.make_fixture_database(program.database, ["kalem"])
            with contextlib.closing(sqlite3.connect(program.database)) as db:
                db.execute("INSERT INTO t_kavrel_turkce_ingilizce (f_kelime, f_aciklama) "
                           "VALUES ('kitap', ?)", (KITAP,))
                db.commit()
            window, frame = program.start_main_window()

            e2e._xdotool("type", "--delay", "50", "kit")
            program.press_key(window, "Return")
            program.wait_accessible(frame, name="1 adet")
            pane = program.wait_accessible(frame, name="Açıklama")
            e2e.wait_until(lambda: e2e.text_of(pane).replace("\u2029", "\n") == SHOWN,
                           "the description in the pane", check=program.ensure_running)
            self.assertIn("weight:bold", attributes_at(pane, 1),
                          "kitap is bold")
            self.assertNotIn("weight:bold", attributes_at(pane, 8),
                             "the text after kitap is not bold")
            e2e.screenshot(program.name + "-pane")

            # A right click in the pane opens its menu, a window of its own; screen readers
            # learn of menus through events, so it is walked with the keyboard: Up from the
            # top selects its last entry, "Fin&d", which opens the find dialog.
            windows = set(e2e.visible_windows_of(program.process.pid))
            x, y, width, height = e2e.extents_of(pane)
            e2e.click(x + width // 2, y + height - 20, button=3)
            e2e.wait_until(lambda: set(e2e.visible_windows_of(program.process.pid)) - windows,
                           "the pop-up menu", check=program.ensure_running)
            e2e.screenshot(program.name + "-menu")
            e2e._xdotool("key", "Up")
            e2e._xdotool("key", "Return")
            e2e.wait_until(lambda: e2e.visible_windows("Find"), "the find dialog",
                           check=program.ensure_running)

            # The find knows Turkish letters: SATIR finds «satır».
            program.find_with_dialog(pane, "SATIR", "satır")

            program.press_key(window, "ctrl+c")
            e2e.wait_until(lambda: clipboard() == "satır".encode(), "«satır» on the clipboard",
                           check=program.ensure_running)

            # Double-click the first word, copy it, and read the clipboard.
            e2e.move_pointer(x + 8, y + 8)
            e2e.click_here(repeat=2)
            program.press_key(window, "ctrl+c")
            e2e.wait_until(lambda: clipboard() == b"kitap", "kitap on the clipboard",
                           check=program.ensure_running)
            rtf = clipboard("text/rtf")
            self.assertTrue(rtf.startswith(b"{\\rtf1"), rtf[:40])
            self.assertIn(b"\\b", rtf, "the copy keeps the bold")


if __name__ == "__main__":
    unittest.main()
