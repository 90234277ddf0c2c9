"""End-to-end test of the old program's Jet database as «Kavrel.mdb»: the first start converts
it with a progress window and then finds «kitap» with its description and picture; the second
start opens the converted file as it is."""

import hashlib
import json
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import pyatspi  # noqa: E402

import kavrel_e2e as e2e  # noqa: E402

WRITER = Path(__file__).resolve().parent.parent / "support" / "jet" / "jetwrite.py"
KITAP = "{\\rtf1\\ansi\\ansicpg1254 {\\b kitap}: book, volume\\par}"
SHOWN = "kitap: book, volume"
# Enough entries in a second dictionary for the progress window to stay up a while.
FILLER_ENTRIES = 60000

COLUMNS = [{"name": "id", "type": "autonumber"},
           {"name": "f_kelime", "type": "text", "size": 50},
           {"name": "f_tur", "type": "text", "size": 255},
           {"name": "f_aciklama", "type": "memo"},
           {"name": "f_resim", "type": "ole"}]


def bmp(width: int, height: int, rgb: tuple[int, int, int]) -> bytes:
    """A 24-bit Windows bitmap file of one colour."""
    row = bytes((rgb[2], rgb[1], rgb[0])) * width
    row += b"\0" * (-len(row) % 4)
    pixels = row * height
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


def write_jet(path: Path) -> None:
    english = [{"id": 1, "f_kelime": "kitap", "f_tur": "isim", "f_aciklama": KITAP,
                "f_resim": {"hex": bmp(40, 30, (200, 40, 40)).hex()}},
               {"id": 2, "f_kelime": "kalem", "f_tur": None, "f_aciklama": "{\\rtf1 pen}",
                "f_resim": None}]
    filler = [{"id": n, "f_kelime": f"sözcük{n}", "f_tur": None,
               "f_aciklama": f"{{\\rtf1 {n}. açıklama}}", "f_resim": None}
              for n in range(1, FILLER_ENTRIES + 1)]
    description = {"tables": [
        {"name": "t_kavrel_turkce_ingilizce", "columns": COLUMNS, "rows": english},
        {"name": "t_kavrel_ingilizce_turkce", "columns": COLUMNS, "rows": filler}]}
    with tempfile.NamedTemporaryFile("w", suffix=".json", encoding="utf-8") as out:
        json.dump(description, out)
        out.flush()
        subprocess.run([sys.executable, str(WRITER), "build", out.name, str(path)], check=True,
                       timeout=e2e.DEADLINE)


def sha256(path: Path) -> str:
    return hashlib.sha256(path.read_bytes()).hexdigest()


class JetTest(unittest.TestCase):

    def search_kitap(self, program, window, frame):
        program.focus_window(window)
        # Typed once the word box holds the keyboard focus, and searched once it holds the word:
        # keys sent while the window that replaced the progress window is still settling are lost.
        word_box = program.wait_accessible(frame, role=pyatspi.ROLE_COMBO_BOX, name="Kelime")
        e2e.click_accessible(word_box)
        e2e._xdotool("type", "--delay", "50", "kitap")
        e2e.wait_until(lambda: e2e.text_of(word_box) == "kitap", "«kitap» in the word box",
                       check=program.ensure_running)
        program.press_key(window, "Return")
        program.wait_accessible(frame, name="1 adet")
        pane = program.wait_accessible(frame, name="Açıklama")
        e2e.wait_until(lambda: e2e.text_of(pane).replace("\u2029", "\n").strip() == SHOWN,
                       "kitap's description in the pane", check=program.ensure_running)
        picture = program.wait_accessible(frame, role=pyatspi.ROLE_IMAGE, name="Resim")
        e2e.wait_until(lambda: "40 × 30" in picture.description, "kitap's picture in its pane",
                       check=program.ensure_running)

    def test_converted_once_then_opened(self):
        with e2e.Program(self.id()) as program:
            write_jet(program.database)
            original = sha256(program.database)
            kept = program.database.with_name(program.database.name + ".jet")

            # The progress window comes first: the main window is shown only after the
            # conversion, and is wider.
            program.start()
            _, first = program.wait_first_window(["Kavrel"])
            e2e.screenshot(program.name + "-progress")
            width = e2e.window_geometry(first)[2]
            self.assertLess(width, 480, "the first window is the narrow progress window")

            window = e2e.wait_until(
                lambda: next((w for w in e2e.visible_windows("Kavrel")
                              if e2e.window_geometry(w)[2] >= 480), None),
                "the main window", check=program.ensure_running)
            frame = program.wait_accessible(program.wait_application(), name="Kavrel",
                                            role=pyatspi.ROLE_FRAME)
            self.search_kitap(program, window, frame)
            e2e.request_close(window)
            self.assertEqual(program.wait_exit(), 0, "exit status after the close box")

            self.assertTrue(program.database.read_bytes().startswith(b"SQLite format 3\0"),
                            "Kavrel.mdb is the converted file")
            self.assertEqual(sha256(kept), original, "the original is kept as Kavrel.mdb.jet")
            converted = sha256(program.database)
            converted_at = program.database.stat().st_mtime_ns

            # The second start opens the converted file: no conversion, the file as it was.
            window, frame = program.start_main_window()
            self.search_kitap(program, window, frame)
            e2e.request_close(window)
            self.assertEqual(program.wait_exit(), 0, "exit status after the second close")
            self.assertEqual(sha256(program.database), converted)
            self.assertEqual(program.database.stat().st_mtime_ns, converted_at)
            self.assertEqual(sha256(kept), original)
            self.assertEqual(sorted(p.name for p in program.folder.iterdir()
                                    if p.name.startswith("Kavrel.mdb")),
                             ["Kavrel.mdb", "Kavrel.mdb.jet"])


if __name__ == "__main__":
    unittest.main()
