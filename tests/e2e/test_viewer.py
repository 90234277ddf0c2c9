"""End-to-end test of the viewer window: a double-click on a row opens the
description in a window with the headword as caption that lies exactly over
the main window; Ctrl+F finds a word with Turkish letters; Esc closes it."""

import contextlib
import sqlite3
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import pyatspi  # noqa: E402

import kavrel_e2e as e2e  # noqa: E402

SENSES = "".join(f"{n}. anlam{n} \\'fc\\'e7\\'fcnc\\'fc sat\\'fdr\\par " for n in range(1, 40))
KITAP = ("{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fnil\\fcharset162 Tahoma;}}"
         "\\pard\\f0\\fs16 {\\b kitap} isim.\\par " + SENSES + "SONUN \\'ddZ\\'dd\\par}")


class ViewerTest(unittest.TestCase):

    def test_double_click_find_and_escape(self):
        with e2e.Program(self.id()) as program:
            e2e.make_fixture_database(program.database, ["kalem"])
            with contextlib.closing(sqlite3.connect(program.database)) as db:
                db.execute("INSERT INTO t_kavrel_turkce_ingilizce (f_kelime, f_aciklama) "
                           "VALUES ('kitap', ?)", (KITAP,))
                db.commit()
            window, frame = program.start_main_window()
            app = program.wait_application()

            e2e._xdotool("type", "--delay", "50", "kitap")
            program.press_key(window, "Return")
            program.wait_accessible(frame, name="1 adet")
            result_list = program.wait_accessible(frame, role=pyatspi.ROLE_LIST, name="Kelimeler")
            x, y, width, height = e2e.extents_of(result_list.getChildAtIndex(0))
            e2e.move_pointer(x + 20, y + height // 2)
            e2e.click_here(repeat=2)

            viewers = e2e.wait_until(lambda: e2e.visible_windows("kitap"), "the viewer window",
                                     check=program.ensure_running)
            viewer = viewers[0]
            self.assertEqual(e2e.window_geometry(viewer), e2e.window_geometry(window),
                             "the viewer lies exactly over the main window")
            text = program.wait_accessible(app, role=pyatspi.ROLE_TEXT, name="kitap")
            e2e.wait_until(lambda: e2e.text_of(text).startswith("kitap isim."),
                           "the description in the viewer", check=program.ensure_running)
            e2e.screenshot(program.name + "-viewer")

            # Ctrl+F opens the find dialog; «izi» finds the capitals İZİ.
            program.press_key(viewer, "ctrl+f")
            e2e.wait_until(lambda: e2e.visible_windows("Find"), "the find dialog",
                           check=program.ensure_running)
            program.find_with_dialog(text, "izi", "İZİ")

            # Esc closes the viewer; the main window takes input again.
            program.press_key(viewer, "Escape")
            e2e.wait_until(lambda: not e2e.visible_windows("kitap"), "the viewer closed",
                           check=program.ensure_running)
            program.focus_window(window)
            word_box = program.wait_accessible(frame, role=pyatspi.ROLE_COMBO_BOX, name="kitap")
            e2e.click_accessible(word_box)
            e2e._xdotool("key", "ctrl+a")
            e2e._xdotool("type", "--delay", "50", "kalem")
            program.press_key(window, "Return")
            program.wait_accessible(frame, role=pyatspi.ROLE_LABEL, name="kalem")


if __name__ == "__main__":
    unittest.main()
