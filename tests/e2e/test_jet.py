"""End-to-end test of the old program's Jet database as «Kavrel.mdb»: the first start converts
it with a progress window and then finds «kitap» with its description and picture; the second
start opens the converted file as it is. In a folder that cannot be written, the converted copy
in the temporary folder goes with the program, however it is ended, and a later start clears the
copy of one that was killed."""

import hashlib
import json
import os
import signal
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


DIALOG_ROLES = (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
NOT_KEPT = "sonuç saklanamadı"


def copies(folder: Path) -> list[str]:
    """The names of the files in the temporary folder, sorted."""
    return sorted(path.name for path in folder.iterdir())


def wide_window(title: str, width: int) -> int | None:
    """A visible window of the title at least `width` wide; a window that closes between the
    search and the query of its size (the progress window) is passed over."""
    for window in e2e.visible_windows(title):
        try:
            if e2e.window_geometry(window)[2] >= width:
                return window
        except e2e.E2EFailure:
            continue
    return None


class ReadOnlyStart:
    """A Jet «Kavrel.mdb» in a folder the program cannot write, started with a temporary folder
    of the test's own: converted into a copy there for the run."""

    def __init__(self, program, temporary: Path):
        self.program = program
        self.temporary = temporary
        subprocess.run([sys.executable, str(WRITER), "fixture", "tiny", str(program.database)],
                       check=True, timeout=e2e.DEADLINE)
        self.files = {path.name: sha256(path) for path in program.folder.iterdir()}
        program.folder.chmod(0o555)

    def restore(self):
        self.program.folder.chmod(0o755)

    def start_until_note(self) -> int:
        """Starts the program and waits for the note that the result could not be kept, shown
        before the main window; returns the note's X window."""
        program = self.program
        program.start(environment={"TMPDIR": str(self.temporary)}, prefix=e2e.without_file_overrides())
        app = program.wait_application()
        e2e.wait_until(
            lambda: any(e2e.role_of(node) in DIALOG_ROLES
                        and any(NOT_KEPT in e2e.text_of(part) for part in e2e.walk(node))
                        for node in e2e.walk(app)),
            "the note that the result could not be kept", check=program.ensure_running)
        # The program's only window on the screen.
        return e2e.wait_until(lambda: e2e.visible_windows_of(program.process.pid),
                              "the note's window", check=program.ensure_running)[0]

    def start_main_window(self):
        """Starts the program, answers the note and waits for the main window's frame."""
        self.program.press_key(self.start_until_note(), "Return")
        return self.program.wait_accessible(self.program.wait_application(),
                                            role=pyatspi.ROLE_FRAME, name="Kavrel")

    def folder_unchanged(self) -> bool:
        return {path.name: sha256(path) for path in self.program.folder.iterdir()} == self.files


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

            window = e2e.wait_until(lambda: wide_window("Kavrel", 480), "the main window",
                                    check=program.ensure_running)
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

    def test_temporary_copy_removed_when_ended_by_a_signal(self):
        # The signal, and whether it comes while the main window is up or while the note before
        # it is, before the program's event loop runs.
        cases = (("SIGTERM", True), ("SIGHUP", True), ("SIGINT", True), ("SIGTERM", False))
        for name, main_window in cases:
            number = getattr(signal, name)
            moment = "main-window" if main_window else "note"
            with self.subTest(signal=name, at=moment), \
                    e2e.Program(f"{self.id()}-{name}-{moment}") as program, \
                    tempfile.TemporaryDirectory() as temporary:
                start = ReadOnlyStart(program, Path(temporary))
                try:
                    if main_window:
                        start.start_main_window()
                    else:
                        start.start_until_note()
                    self.assertEqual(len(copies(start.temporary)), 1,
                                     f"the converted copy: {copies(start.temporary)}")
                    os.kill(program.process.pid, number)
                    status = program.wait_exit()
                    self.assertEqual(copies(start.temporary), [],
                                     f"the temporary folder after {name}")
                    self.assertEqual(status, 128 + number, f"exit status after {name}")
                    self.assertTrue(start.folder_unchanged(), "the database's folder changed")
                finally:
                    start.restore()

    def test_copy_of_a_killed_start_cleared_at_the_next(self):
        with e2e.Program(self.id() + "-running") as running, \
                e2e.Program(self.id() + "-killed") as killed, \
                tempfile.TemporaryDirectory() as folder:
            temporary = Path(folder)
            first, second = ReadOnlyStart(running, temporary), ReadOnlyStart(killed, temporary)
            try:
                first.start_main_window()
                held = copies(temporary)
                self.assertEqual(len(held), 1, f"the running window's copy: {held}")

                second.start_main_window()
                left = [name for name in copies(temporary) if name not in held]
                self.assertEqual(len(left), 1, f"the second window's copy: {copies(temporary)}")
                killed.process.kill()
                killed.wait_exit()
                self.assertEqual(copies(temporary), sorted(held + left),
                                 "a killed window leaves its copy")

                # The next start clears the killed one's copy and keeps the one still in use.
                second.start_main_window()
                now = copies(temporary)
                self.assertNotIn(left[0], now, "the killed window's copy was not cleared")
                self.assertIn(held[0], now, "the running window's copy was removed")
                self.assertEqual(len(now), 2, f"the temporary folder: {now}")

                for program in (running, killed):
                    os.kill(program.process.pid, signal.SIGTERM)
                    program.wait_exit()
                self.assertEqual(copies(temporary), [], "the temporary folder at the end")
                self.assertTrue(first.folder_unchanged() and second.folder_unchanged(),
                                "a database's folder changed")
            finally:
                first.restore()
                second.restore()


if __name__ == "__main__":
    unittest.main()
