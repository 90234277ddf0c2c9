"""End-to-end test of the picture pane with the X clipboard: copy the row's
picture out, paste another in, move to the next row (which saves it), restart
the program and see the new picture, read from the file."""

import contextlib
import sqlite3
import struct
import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import pyatspi  # noqa: E402

import kavrel_e2e as e2e  # noqa: E402

RED = (220, 30, 30)
BLUE = (30, 60, 200)


def bmp(width: int, height: int, rgb: tuple[int, int, int]) -> bytes:
    """A 24-bit Windows bitmap file of one colour."""
    row = bytes((rgb[2], rgb[1], rgb[0])) * width
    row += b"\0" * (-len(row) % 4)
    pixels = row * height
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


def clipboard_targets() -> list[str]:
    done = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"],
                          capture_output=True, text=True, timeout=e2e.DEADLINE)
    return done.stdout.split() if done.returncode == 0 else []


def clipboard_png_colour(folder: Path) -> tuple[int, int, int] | None:
    """The colour of the middle pixel of the PNG on the clipboard, if there is one."""
    png = folder / "copied.png"
    with open(png, "wb") as out:
        done = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "image/png"],
                              stdout=out, timeout=e2e.DEADLINE)
    if done.returncode != 0 or png.stat().st_size == 0:
        return None
    return e2e.region_pixels(png, 5, 5, 1, 1)[0]


def close_to(colour, expected, slack: int = 8) -> bool:
    return colour is not None and all(abs(a - b) <= slack for a, b in zip(colour, expected))


class PictureTest(unittest.TestCase):

    def search(self, program, window, frame):
        """Searches «k», which lists kedi then köpek, and waits for kedi to be current."""
        program.focus_window(window)
        e2e._xdotool("type", "--delay", "50", "k")
        program.press_key(window, "Return")
        return program.wait_accessible(frame, role=pyatspi.ROLE_LABEL, name="kedi")

    def test_copy_paste_move_and_restart(self):
        with e2e.Program(self.id()) as program:
            e2e.make_fixture_database(program.database, [])
            with contextlib.closing(sqlite3.connect(program.database)) as db:
                db.executemany("INSERT INTO t_kavrel_turkce_ingilizce (f_kelime, f_aciklama, f_resim) "
                               "VALUES (?, ?, ?)",
                               [("kedi", "{\\rtf1 cat}", bmp(40, 30, RED)),
                                ("köpek", "{\\rtf1 dog}", bmp(40, 30, RED))])
                db.commit()
            program.start()
            _, window = program.wait_first_window(["Kavrel"])
            app = program.wait_application()
            frame = program.wait_accessible(app, name="Kavrel")
            self.search(program, window, frame)
            pane = program.wait_accessible(frame, role=pyatspi.ROLE_IMAGE, name="Resim")
            e2e.wait_until(lambda: "40 × 30" in pane.description, "the picture in its pane",
                           check=program.ensure_running)

            # Copy the picture out.
            e2e.click_accessible(pane)
            program.press_key(window, "ctrl+c")
            folder = program.working_folder()
            e2e.wait_until(lambda: close_to(clipboard_png_colour(folder), RED),
                           "the red picture on the clipboard", check=program.ensure_running)

            # Paste a blue one in; moving to the next row saves it.
            blue = folder / "blue.bmp"
            blue.write_bytes(bmp(24, 24, BLUE))
            png = folder / "blue.png"
            subprocess.run(["convert", str(blue), str(png)], check=True, timeout=e2e.DEADLINE)
            subprocess.Popen(["xclip", "-selection", "clipboard", "-t", "image/png", "-i", str(png)])
            e2e.wait_until(lambda: "image/png" in clipboard_targets(), "our picture offered",
                           check=program.ensure_running)
            e2e.click_accessible(pane)
            program.press_key(window, "ctrl+v")
            e2e.wait_until(lambda: "24 × 24" in pane.description, "the pasted picture",
                           check=program.ensure_running)
            result_list = program.wait_accessible(frame, role=pyatspi.ROLE_LIST, name="Kelimeler")
            x, y, width, height = e2e.extents_of(pane)
            shot = e2e.screenshot(program.name + "-pasted")
            self.assertTrue(close_to(e2e.region_pixels(shot, x + width // 2, y + height // 2, 1, 1)[0],
                                     BLUE), "the pasted picture is drawn")
            # A click on the list takes the focus (the picture goes into the row) and Down moves
            # to köpek, which saves it.
            e2e.click_accessible(result_list.getChildAtIndex(0))
            program.press_key(window, "Down")
            program.wait_accessible(frame, role=pyatspi.ROLE_LABEL, name="köpek")
            e2e.request_close(window)
            self.assertEqual(program.wait_exit(), 0, "exit status after the close box")

            with contextlib.closing(sqlite3.connect(program.database)) as db:
                stored = db.execute("SELECT f_resim FROM t_kavrel_turkce_ingilizce "
                                    "WHERE f_kelime = 'kedi'").fetchone()[0]
            self.assertTrue(stored.startswith(b"BM"), "saved as a plain bitmap file")

            # Start again: the new picture is read from the file.
            program.start()
            _, window = program.wait_first_window(["Kavrel"])
            app = program.wait_application()
            frame = program.wait_accessible(app, name="Kavrel")
            self.search(program, window, frame)
            pane = program.wait_accessible(frame, role=pyatspi.ROLE_IMAGE, name="Resim")
            e2e.wait_until(lambda: "24 × 24" in pane.description, "the saved picture",
                           check=program.ensure_running)
            x, y, width, height = e2e.extents_of(pane)
            shot = e2e.screenshot(program.name + "-restarted")
            self.assertTrue(close_to(e2e.region_pixels(shot, x + width // 2, y + height // 2, 1, 1)[0],
                                     BLUE), "the saved picture is drawn after a restart")


if __name__ == "__main__":
    unittest.main()
