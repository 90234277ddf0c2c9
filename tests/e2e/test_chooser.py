"""End-to-end test of the dictionary chooser: real clicks open it and pick a dictionary, and the
word search then runs on that dictionary's table."""

import contextlib
import sqlite3
import struct
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import pyatspi  # noqa: E402

import kavrel_e2e as e2e  # noqa: E402

CHOOSER_NAME = "Sözlük"
WORD_BOX_NAME = "Kelime"
TABLE_TARVENIK = e2e.TABLE_TURKCE_INGILIZCE.replace("t_kavrel_turkce_ingilizce", "t_tarih_tarvenik")
TABLE_TURKCE_INGILIZCE_AS = e2e.TABLE_TURKCE_INGILIZCE.replace("t_kavrel_turkce_ingilizce", "{table}")


def add_tarvenik(path: Path, headwords) -> None:
    with contextlib.closing(sqlite3.connect(path)) as db:
        db.execute(TABLE_TARVENIK)
        db.executemany("INSERT INTO t_tarih_tarvenik (f_kelime, f_aciklama) VALUES (?, ?)",
                       [(word, "{\\rtf1 " + word + "}") for word in headwords])
        db.commit()


def add_element(path: Path, headword: str, description: str, picture: bytes) -> None:
    with contextlib.closing(sqlite3.connect(path)) as db:
        db.execute(TABLE_TURKCE_INGILIZCE_AS.format(table="t_bilim_element"))
        db.execute("INSERT INTO t_bilim_element (f_kelime, f_aciklama, f_resim) VALUES (?, ?, ?)",
                   (headword, "{\\rtf1 " + description + "}", picture))
        db.commit()


def bmp(width: int, height: int) -> bytes:
    """A 24-bit Windows bitmap file of one grey."""
    row = b"\x80" * (3 * width)
    row += b"\0" * (-len(row) % 4)
    pixels = row * height
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


def is_showing(accessible) -> bool:
    states = e2e.states_of(accessible)
    return states is not None and states.contains(pyatspi.STATE_SHOWING)


def is_selected(accessible) -> bool:
    states = e2e.states_of(accessible)
    return states is not None and states.contains(pyatspi.STATE_SELECTED)


def shown_popup(app):
    """The chooser's popup tree while it is on the screen."""
    for node in e2e.walk(app):
        if (e2e.role_of(node) == pyatspi.ROLE_TREE and e2e.name_of(node) == CHOOSER_NAME
                and is_showing(node)):
            return node
    return None


def rows_of(tree):
    return [tree.getChildAtIndex(i) for i in range(tree.childCount)]


class ChooserTest(unittest.TestCase):

    def test_pick_tarvenik_then_search(self):
        with e2e.Program(self.id()) as program:
            e2e.make_fixture_database(program.database, ["osmanlıca", "kitap"])
            add_tarvenik(program.database, ["Osman Gazi", "Osmanlı Devleti", "Orhan Gazi"])
            window, frame = program.start_main_window()
            app = program.wait_application()
            chooser = program.wait_accessible(frame, role=pyatspi.ROLE_COMBO_BOX, name=CHOOSER_NAME)
            self.assertEqual(e2e.text_of(chooser), "Türkçe - İngilizce")

            # A press on the arrow button at the field's right end opens the popup below the field.
            x, y, width, height = e2e.extents_of(chooser)
            self.assertEqual((width, height), (405, 21))
            e2e.click(x + width - 10, y + height // 2)
            popup = e2e.wait_until(lambda: shown_popup(app), "the chooser's popup",
                                   check=program.ensure_running)
            shot = e2e.screenshot(program.name + "-open")
            px, py, pwidth, pheight = e2e.extents_of(popup)
            self.assertEqual((px, py, pwidth), (x, y + height, width),
                             f"popup at {px},{py} {pwidth}x{pheight}, field at {x},{y}")
            self.assertGreater(pheight, 21 * 16)

            rows = rows_of(popup)
            names = [e2e.name_of(row) for row in rows]
            self.assertEqual(len(rows), 21, f"rows shown: {names}")
            self.assertEqual(names[:4], ["TÜM KAVRELLER", "KAVRELLER", "Türkçe - İngilizce",
                                         "İngilizce - Türkçe"])
            self.assertEqual([e2e.name_of(row) for row in rows if is_selected(row)],
                             ["Türkçe - İngilizce"])
            # The highlighted row is painted in the highlight colour although the popup has no focus.
            hx, hy, _, hheight = e2e.extents_of(rows[2])
            label = e2e.region_pixels(shot, hx + 80, hy + 1, 20, hheight - 2)
            background = e2e.region_pixels(shot, hx + 300, hy + 1, 20, hheight - 2)
            self.assertNotEqual(set(label) - set(background), set(),
                                f"the highlighted row looks like the background in {shot}")
            self.assertEqual(e2e.focused_window(), window, "the popup took the keyboard focus")

            tarvenik = next(row for row in rows if e2e.name_of(row) == "Tarvenik")
            e2e.click_accessible(tarvenik)
            e2e.wait_until(lambda: e2e.text_of(chooser) == "Tarvenik", "the caption Tarvenik",
                           check=program.ensure_running)
            e2e.wait_until(lambda: shown_popup(app) is None, "the popup to close",
                           check=program.ensure_running)
            e2e.screenshot(program.name + "-chosen")

            word_box = program.wait_accessible(frame, role=pyatspi.ROLE_COMBO_BOX, name=WORD_BOX_NAME)
            e2e.click_accessible(word_box)
            e2e._xdotool("type", "--delay", "20", "osman")
            program.press_key(window, "Return")
            # "Kelime içinde" is checked: "Osman Gazi" and "Osmanlı Devleti" of Tarvenik match.
            program.wait_accessible(frame, name="2 adet")
            program.wait_accessible(frame, name="Osman Gazi")
            e2e.screenshot(program.name + "-searched")

            e2e.request_close(window)
            self.assertEqual(program.wait_exit(), 0, "exit status after closing the window")

    def test_group_bilim_finds_the_element(self):
        """In the opened chooser, «B» and Enter choose the group BİLİM; «Hidrojen» then finds the
        entry of Elementler with its picture, not the Turkish-English one."""
        with e2e.Program(self.id()) as program:
            e2e.make_fixture_database(program.database, ["hidrojen", "helyum"])
            add_element(program.database, "Hidrojen", "Simgesi H, atom numarası 1.", bmp(30, 20))
            window, frame = program.start_main_window()
            chooser = program.wait_accessible(frame, role=pyatspi.ROLE_COMBO_BOX, name=CHOOSER_NAME)
            word_box = program.wait_accessible(frame, role=pyatspi.ROLE_COMBO_BOX, name=WORD_BOX_NAME)

            app = program.wait_application()
            e2e.click_accessible(chooser)
            e2e.wait_until(lambda: shown_popup(app), "the chooser's popup",
                           check=program.ensure_running)
            e2e._xdotool("type", "--delay", "50", "B")
            program.press_key(window, "Return")
            e2e.wait_until(lambda: e2e.text_of(chooser) == "BİLİM", "the caption BİLİM",
                           check=program.ensure_running)
            e2e.wait_until(lambda: shown_popup(app) is None, "the popup to close",
                           check=program.ensure_running)

            e2e.click_accessible(word_box)
            e2e._xdotool("type", "--delay", "20", "Hidrojen")
            program.press_key(window, "Return")
            program.wait_accessible(frame, name="1 adet")
            results = program.wait_accessible(frame, role=pyatspi.ROLE_LIST, name="Kelimeler")
            row = program.wait_accessible(results, role=pyatspi.ROLE_LIST_ITEM, name="Hidrojen")
            self.assertEqual(row.description, "Elementler")
            pane = program.wait_accessible(frame, name="Açıklama")
            e2e.wait_until(lambda: "atom numarası 1" in e2e.text_of(pane),
                           "the description of the element", check=program.ensure_running)
            picture = program.wait_accessible(frame, role=pyatspi.ROLE_IMAGE, name="Resim")
            e2e.wait_until(lambda: "30 × 20" in picture.description, "the element's picture",
                           check=program.ensure_running)
            e2e.screenshot(program.name + "-found")

            e2e.request_close(window)
            self.assertEqual(program.wait_exit(), 0, "exit status after closing the window")


if __name__ == "__main__":
    unittest.main(verbosity=2)
