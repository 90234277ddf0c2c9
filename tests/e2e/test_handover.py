"""End-to-end tests of one running program per user and database: a later
start of the same binary hands its words, or the text selected on the X
display, to the running window and ends; a socket left by a killed program is
taken over; another database folder gets a window of its own; a dictionary
that does not exist is refused on standard error; a window that does not
answer keeps its socket; a start without a display or without a safe runtime
folder says so in one line."""

import os
import resource
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import pyatspi  # noqa: E402

import kavrel_e2e as e2e  # noqa: E402
from test_tray import Trayer, click_icon, is_shown  # noqa: E402

WORD_BOX_NAME = "Kelime"
TEXT_ROLES = (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_EDITBAR)
DIALOG_ROLES = (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
HEADWORDS = ["kitap", "Kitapçı", "defter", "kalem", "kara kedi"]
WORD_LIMIT = 255
NO_ANSWER = "kavrel: çalışan Kavrel isteği karşılamadı\n"
NO_DISPLAY = "ekran yok (DISPLAY ya da WAYLAND_DISPLAY tanımlı değil)"
RUNS_ALONE = "; bu pencere sonraki başlatmaların isteklerini almayacak"
# The uid of a user that is not the one running the tests.
OTHER_USER = 65534


def word_box_text(word_box) -> str:
    """The text in the editable word box's text field."""
    for node in e2e.walk(word_box):
        if e2e.role_of(node) in TEXT_ROLES:
            return e2e.text_of(node)
    return ""


def editable_combo_box(frame):
    """The combo box with a text field: the word box, whatever its name."""
    for node in e2e.walk(frame):
        if e2e.role_of(node) == pyatspi.ROLE_COMBO_BOX and any(
                e2e.role_of(child) in TEXT_ROLES for child in e2e.walk(node, max_depth=1)):
            return node
    return None


def in_word_box(accessible, word_box) -> bool:
    """True for the word box or a text field inside it."""
    return any(node == accessible for node in e2e.walk(word_box))


def main_frame(program):
    """The main window's frame of a program started without start_main_window: first its
    X window, then its frame (the banner pictures bear the program's name too)."""
    program.wait_first_window(["Kavrel"])
    return program.wait_accessible(program.wait_application(), role=pyatspi.ROLE_FRAME,
                                   name="Kavrel")


def sockets() -> set[str]:
    """The program's sockets in the run's private runtime folder."""
    folder = Path(os.environ["XDG_RUNTIME_DIR"])
    return {entry.name for entry in folder.iterdir()
            if entry.name.startswith("kavrel-") and entry.is_socket()}


def without_display() -> dict[str, str]:
    """This environment without a display, as in a terminal over ssh: DISPLAY and
    WAYLAND_DISPLAY unset, the X11 platform that run-e2e.sh chooses still chosen."""
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


class Selection:
    """xclip owning an X selection with the text, until the block ends."""

    def __init__(self, selection: str, text: str):
        self.selection = selection
        self.text = text

    def __enter__(self):
        self.process = subprocess.Popen(["xclip", "-quiet", "-selection", self.selection, "-i"],
                                        stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.process.stdin.write(self.text.encode())
        self.process.stdin.close()
        e2e.wait_until(lambda: self.read() == self.text, f"xclip owning the {self.selection} selection")
        return self

    def read(self) -> str:
        done = subprocess.run(["xclip", "-o", "-selection", self.selection], capture_output=True,
                              timeout=e2e.DEADLINE)
        return done.stdout.decode(errors="replace") if done.returncode == 0 else None

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait(timeout=e2e.DEADLINE)
        return False


class HandOverTest(unittest.TestCase):

    def start(self, program):
        e2e.make_fixture_database(program.database, HEADWORDS)
        window, frame = program.start_main_window()
        word_box = program.wait_accessible(frame, role=pyatspi.ROLE_COMBO_BOX, name=WORD_BOX_NAME)
        return window, frame, word_box

    def hand_over(self, program, *args: str) -> None:
        """A later start with the arguments ends at once with status 0."""
        done = program.run_again(*args)
        self.assertEqual(done.returncode, 0, f"later start {list(args)}: {done.stderr}")
        self.assertEqual(done.stderr, "", f"later start {list(args)} wrote to standard error")

    def wait_rows(self, program, frame, count: int, row: str) -> None:
        program.wait_accessible(frame, name=f"{count} adet")
        program.wait_accessible(frame, name=row)

    def test_later_start_with_words_searches_in_the_running_window(self):
        with e2e.Program(self.id()) as program:
            others = sockets()
            window, frame, word_box = self.start(program)
            self.hand_over(program, "kitap")
            # "Kelime içinde" is checked: kitap and Kitapçı match.
            self.wait_rows(program, frame, 2, "Kitapçı")
            self.assertEqual(word_box_text(word_box), "kitap")
            self.assertEqual(program.running_copies(), [program.process.pid])
            self.assertEqual(e2e.visible_windows("Kavrel"), [window])

            # Words are joined by one space; the window's focus is in the word box.
            self.hand_over(program, "kara", "kedi")
            self.wait_rows(program, frame, 1, "kara kedi")
            self.assertEqual(word_box_text(word_box), "kara kedi")
            e2e.wait_until(lambda: in_word_box(e2e.focused_accessible(frame), word_box),
                           "the focus in the word box", check=program.ensure_running)

            # A plain later start leaves the word box as it is.
            self.hand_over(program)
            self.assertEqual(word_box_text(word_box), "kara kedi")
            self.assertEqual(program.running_copies(), [program.process.pid])
            e2e.screenshot(program.name)

            e2e.request_close(window)
            self.assertEqual(program.wait_exit(), 0, "exit status after closing the window")
            self.assertEqual(sockets(), others, "the socket is removed at the end")

    def test_later_start_brings_the_window_back_from_the_tray(self):
        with Trayer() as tray, e2e.Program(self.id()) as program:
            window, frame, word_box = self.start(program)
            icon = e2e.wait_until(lambda: tray.icon_of(program.process.pid), "the icon in trayer",
                                  check=program.ensure_running)
            click_icon(icon)
            e2e.wait_until(lambda: not is_shown(), "the window hidden to the tray",
                           check=program.ensure_running)

            self.hand_over(program, "defter")
            e2e.wait_until(is_shown, "the window back", check=program.ensure_running)
            self.wait_rows(program, frame, 1, "defter")
            e2e.wait_until(lambda: in_word_box(e2e.focused_accessible(frame), word_box),
                           "the focus in the word box", check=program.ensure_running)

    def test_first_start_with_words_searches_them(self):
        with e2e.Program(self.id()) as program:
            e2e.make_fixture_database(program.database, HEADWORDS)
            program.start(args=("--sozluk", "Türkçe - İngilizce", "kalem"))
            frame = main_frame(program)
            self.wait_rows(program, frame, 1, "kalem")

    def test_stale_socket_is_taken_over(self):
        with e2e.Program(self.id()) as killed:
            others = sockets()
            self.start(killed)
            socket = e2e.wait_until(lambda: sockets() - others, "the program's socket",
                                    check=killed.ensure_running)
            killed.process.send_signal(signal.SIGKILL)
            killed.process.wait(timeout=e2e.DEADLINE)
            self.assertEqual(sockets() - others, socket, "the killed program's socket is left")

            killed.start(args=("kitap",))
            frame = main_frame(killed)
            self.wait_rows(killed, frame, 2, "Kitapçı")
            self.hand_over(killed, "defter")
            self.wait_rows(killed, frame, 1, "defter")
            self.assertEqual(killed.running_copies(), [killed.process.pid])

    def test_other_database_folder_gets_its_own_window(self):
        with e2e.Program(self.id() + "-one") as one, e2e.Program(self.id() + "-two") as two:
            others = sockets()
            _, frame_one, word_box_one = self.start(one)
            e2e.make_fixture_database(two.database, ["defter"])
            two.start(args=("defter",))
            frame_two = e2e.wait_until(
                lambda: e2e.find_accessible(two.wait_application(), role=pyatspi.ROLE_FRAME,
                                            name="Kavrel"),
                "the second window", check=two.ensure_running)
            self.wait_rows(two, frame_two, 1, "defter")
            self.assertEqual(len(e2e.visible_windows("Kavrel")), 2)
            self.assertEqual(word_box_text(word_box_one), "", "the first window was not touched")
            self.assertEqual(len(sockets() - others), 2)
            self.assertEqual(one.running_copies(), [one.process.pid])
            self.assertEqual(two.running_copies(), [two.process.pid])

    def test_two_starts_at_once_open_one_window(self):
        """Of two starts at the same moment one opens the window and the other hands its
        word to it, which is searched after the first one's."""
        rows = {"kitap": "Kitapçı", "defter": "defter"}
        with e2e.Program(self.id()) as program:
            e2e.make_fixture_database(program.database, HEADWORDS)
            starts = {word: subprocess.Popen([str(program.binary), word],
                                             cwd=str(program.working_folder()),
                                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                             stderr=subprocess.PIPE)
                      for word in rows}
            try:
                ended = e2e.wait_until(
                    lambda: [word for word, start in starts.items() if start.poll() is not None],
                    "one of the two starts ended")
                self.assertEqual(len(ended), 1, "both starts ended")
                later = ended[0]
                self.assertEqual(starts[later].returncode, 0, starts[later].stderr.read())
                first = next(word for word in rows if word != later)
                program.process = starts[first]
                frame = main_frame(program)
                program.wait_accessible(frame, name=rows[later])
                # The word box, once it has a history, bears its text as its name.
                word_box = e2e.wait_until(lambda: editable_combo_box(frame), "the word box",
                                          check=program.ensure_running)
                self.assertEqual(word_box_text(word_box), later)
                self.assertEqual(program.running_copies(), [program.process.pid])
                self.assertEqual(len(e2e.visible_windows("Kavrel")), 1)
            finally:
                for start in starts.values():
                    if start.poll() is None:
                        start.terminate()
                    start.wait(timeout=e2e.DEADLINE)
                    start.stderr.close()

    def test_unknown_dictionary_is_refused(self):
        with e2e.Program(self.id()) as program:
            window, frame, word_box = self.start(program)
            done = program.run_again("--sozluk", "Klingonca - Türkçe", "kitap")
            self.assertEqual(done.returncode, 2)
            self.assertEqual(done.stderr, "kavrel: bilinmeyen sözlük: Klingonca - Türkçe\n")
            self.assertEqual(word_box_text(word_box), "")
            self.assertIsNone(e2e.find_accessible(frame, name="Kitapçı"))

            # A known dictionary works the same way.
            self.hand_over(program, "--sozluk", "Türkçe - İngilizce", "kitap")
            self.wait_rows(program, frame, 2, "Kitapçı")

        # Without a running program the start ends the same way and opens no window.
        with e2e.Program(self.id() + "-alone") as program:
            e2e.make_fixture_database(program.database, HEADWORDS)
            done = program.run_again("--sozluk", "Klingonca - Türkçe", "kitap")
            self.assertEqual(done.returncode, 2)
            self.assertEqual(done.stderr.count("\n"), 1)
            self.assertEqual(e2e.visible_windows("Kavrel"), [])

    def test_selection_is_looked_up(self):
        with e2e.Program(self.id()) as program:
            window, frame, word_box = self.start(program)
            with Selection("primary", "  kitap\n"):
                self.hand_over(program, "--secim")
            self.wait_rows(program, frame, 2, "Kitapçı")
            self.assertEqual(word_box_text(word_box), "kitap")

            # An empty primary selection: the clipboard's text.
            with Selection("primary", ""), Selection("clipboard", "defter"):
                self.hand_over(program, "--secim")
                self.wait_rows(program, frame, 1, "defter")

            # Nothing selected anywhere: the word box is emptied.
            with Selection("primary", ""), Selection("clipboard", ""):
                self.hand_over(program, "--secim")
                e2e.wait_until(lambda: word_box_text(word_box) == "", "the word box empty",
                               check=program.ensure_running)
            self.assertTrue(is_shown())

    def test_long_selection_is_cut_at_the_word_box_limit(self):
        with e2e.Program(self.id()) as program:
            window, frame, word_box = self.start(program)
            text = ("kitap okumak\n" * 8000)[:100_000]
            with Selection("primary", text):
                self.hand_over(program, "--secim")
            expected = " ".join(text.split("\n"))[:WORD_LIMIT].strip()
            e2e.wait_until(lambda: word_box_text(word_box) == expected, "the cut text in the word box",
                           check=program.ensure_running)
            program.wait_accessible(frame, name="0 adet")

    def test_request_whose_error_box_stays_open_is_answered(self):
        """A later start whose request raises an error box in the window waits while the box
        is open, however long, and hears that its request is done once the box is closed; the
        window goes on and serves the next start."""
        with e2e.Program(self.id()) as program:
            window, frame, word_box = self.start(program)
            # The database goes bad under the running window: its next search fails.
            with open(program.database, "r+b") as database:
                database.write(e2e.corrupt_database_bytes())
            later = program.start_again("ev")
            try:
                # The box bears the program's name; xdotool finds the main window by that name too.
                box = e2e.wait_until(
                    lambda: next((found for found in e2e.visible_windows(program.binary.name)
                                  if found != window), None),
                    "the error box", check=program.ensure_running)
                app = program.wait_application()
                e2e.wait_until(lambda: any(e2e.role_of(node) in DIALOG_ROLES
                                           and e2e.name_of(node) == program.binary.name
                                           for node in e2e.walk(app, max_depth=1)),
                               "the error box on the accessibility bus",
                               check=program.ensure_running)
                # A measured delay, as the fault needs time to pass: the window dropped a
                # connection whose request was not done after 10 s, inside the box's event loop,
                # and wrote the answer to it once the box closed.
                time.sleep(12)
                program.ensure_running()
                self.assertIsNone(later.poll(), "the later start did not wait for the box")
                program.press_key(box, "Return")
                _, err = later.communicate(timeout=e2e.DEADLINE)
                self.assertEqual((later.returncode, err), (0, ""))
            finally:
                if later.poll() is None:
                    later.kill()
                later.communicate()
            e2e.wait_until(lambda: e2e.visible_windows(program.binary.name) == [window],
                           "the error box closed", check=program.ensure_running)
            self.hand_over(program)
            self.assertEqual(program.running_copies(), [program.process.pid])
            e2e.request_close(window)
            self.assertEqual(program.wait_exit(), 0, "exit status after closing the window")

    def test_stopped_window_keeps_its_socket(self):
        """Later starts that cannot reach a stopped window, more of them at once than a queue of
        16 holds, each give up after their wait with one line on standard error and status 1;
        none removes the window's socket or opens a window. Once the window goes on, the next
        later start reaches it."""
        with e2e.Program(self.id()) as program:
            others = sockets()
            window, frame, word_box = self.start(program)
            socket = e2e.wait_until(lambda: sockets() - others, "the program's socket",
                                    check=program.ensure_running)
            path = Path(os.environ["XDG_RUNTIME_DIR"]) / next(iter(socket))
            inode = path.stat().st_ino
            program.process.send_signal(signal.SIGSTOP)
            starts = []
            try:
                starts = [program.start_again("--bekleme", "3", f"kelime{n}") for n in range(20)]
                ended = [(start.wait(timeout=e2e.DEADLINE), start.communicate()[1])
                         for start in starts]
                self.assertEqual(ended, [(1, NO_ANSWER)] * len(starts))
                self.assertEqual(path.stat().st_ino, inode, "the window's socket was replaced")
                self.assertEqual(program.running_copies(), [program.process.pid])
                self.assertEqual(e2e.visible_windows("Kavrel"), [window])
            finally:
                program.process.send_signal(signal.SIGCONT)
                for start in starts:
                    if start.poll() is None:
                        start.kill()
                    start.communicate()
            self.hand_over(program, "defter")
            self.wait_rows(program, frame, 1, "defter")
            self.assertEqual(word_box_text(word_box), "defter")
            self.assertEqual(program.running_copies(), [program.process.pid])

    def test_window_out_of_descriptors_keeps_its_name(self):
        """A window that has no descriptor left cannot take a later start's connection: the
        start gives up after its wait, no second window opens, and the window listens again;
        once it has descriptors again the next later start reaches it."""
        with e2e.Program(self.id()) as program:
            others = sockets()
            window, frame, word_box = self.start(program)
            socket = e2e.wait_until(lambda: sockets() - others, "the program's socket",
                                    check=program.ensure_running)
            pid = program.process.pid
            limits = resource.prlimit(pid, resource.RLIMIT_NOFILE)
            # Below the lowest free number every descriptor is taken.
            taken = {int(fd) for fd in os.listdir(f"/proc/{pid}/fd")}
            lowest_free = next(fd for fd in range(len(taken) + 1) if fd not in taken)
            resource.prlimit(pid, resource.RLIMIT_NOFILE, (lowest_free, limits[1]))
            try:
                done = program.run_again("--bekleme", "3", "kitap")
                self.assertEqual((done.returncode, done.stderr), (1, NO_ANSWER))
                self.assertEqual(program.running_copies(), [pid])
                self.assertEqual(e2e.visible_windows("Kavrel"), [window])
            finally:
                resource.prlimit(pid, resource.RLIMIT_NOFILE, limits)
            e2e.wait_until(lambda: sockets() - others == socket, "the program's socket again",
                           check=program.ensure_running)
            self.hand_over(program, "defter")
            self.wait_rows(program, frame, 1, "defter")
            self.assertEqual(program.running_copies(), [pid])

    def test_start_without_a_display(self):
        """Without a display a start hands its request to the running window; with none
        running it says in one line that it cannot open one and ends with status 1. --secim
        cannot read the selection without a display."""
        cannot_open = (1, f"kavrel: pencere açılamıyor: {NO_DISPLAY}\n")
        cannot_read = (1, f"kavrel: seçili metin okunamıyor: {NO_DISPLAY}\n")
        with e2e.Program(self.id()) as program:
            for args, expected in (((), cannot_open), (("kitap",), cannot_open),
                                   (("--secim",), cannot_read)):
                with self.subTest(window="none", args=args):
                    done = program.run_again(*args, env=without_display())
                    self.assertEqual((done.returncode, done.stderr), expected)
            self.assertEqual(program.running_copies(), [])

            window, frame, word_box = self.start(program)
            for args, expected in (((), (0, "")), (("kitap",), (0, "")),
                                   (("--secim",), cannot_read)):
                with self.subTest(window="running", args=args):
                    done = program.run_again(*args, env=without_display())
                    self.assertEqual((done.returncode, done.stderr), expected)
            self.wait_rows(program, frame, 2, "Kitapçı")
            self.assertEqual(word_box_text(word_box), "kitap")
            self.assertEqual(program.running_copies(), [program.process.pid])

    def test_help_and_version_answer_without_a_display(self):
        """--help and --version print their answer on standard output and end with status 0
        before anything needs a display; an unknown option is one line and status 2."""
        with e2e.Program(self.id()) as program:
            for args, named in ((("--help",), ["--sozluk <SÖZLÜK>", "--secim", "--version"]),
                                (("kitap", "--version"), ["kavrel "])):
                with self.subTest(args=args):
                    done = program.run_again(*args, env=without_display())
                    self.assertEqual((done.returncode, done.stderr), (0, ""))
                    for name in named:
                        self.assertIn(name, done.stdout)
                    self.assertNotIn("--bekleme", done.stdout)
            done = program.run_again("kitap", "--yok")
            self.assertEqual((done.returncode, done.stdout, done.stderr),
                             (2, "", "kavrel: bilinmeyen seçenek: --yok\n"))
            self.assertEqual(program.running_copies(), [])
            self.assertEqual(e2e.visible_windows("Kavrel"), [])

    def test_unsafe_runtime_folder_is_said_once(self):
        """A runtime folder that another user owns or may write to: the window opens without a
        socket, and says once on standard error why."""
        uid = os.getuid()
        with tempfile.TemporaryDirectory() as scratch:
            cases = {
                "XDG_RUNTIME_DIR open to others": ("session", 0o777, uid,
                                                   "{} klasörüne başkaları da yazabiliyor"),
                "without XDG_RUNTIME_DIR, open to others": ("fallback", 0o777, uid,
                                                            "{} klasörüne başkaları da yazabiliyor"),
                "without XDG_RUNTIME_DIR, another user's": ("fallback", 0o700, OTHER_USER,
                                                            "{} klasörü başka bir kullanıcının"),
            }
            for case, (kind, mode, owner, reason) in cases.items():
                with self.subTest(case), e2e.Program(f"{self.id()}-{kind}-{mode:o}") as program:
                    env = dict(os.environ)
                    temporary = Path(scratch) / f"{kind}-{mode:o}-{owner}"
                    temporary.mkdir()
                    if kind == "session":
                        folder = temporary
                        env["XDG_RUNTIME_DIR"] = str(folder)
                    else:
                        folder = temporary / f"kavrel-runtime-{uid}"
                        folder.mkdir()
                        env.pop("XDG_RUNTIME_DIR")
                        env["TMPDIR"] = str(temporary)
                    folder.chmod(mode)
                    if owner != uid:
                        if uid != 0:
                            self.skipTest("only the superuser can give a folder to another user")
                        os.chown(folder, owner, -1)
                    e2e.make_fixture_database(program.database, HEADWORDS)
                    program.start(args=("kitap",), env=env)
                    frame = main_frame(program)
                    self.wait_rows(program, frame, 2, "Kitapçı")
                    line = "kavrel: " + reason.format(folder) + RUNS_ALONE + "\n"
                    self.assertEqual(program.log_text().count(line), 1, program.log_tail())
                    self.assertEqual([entry.name for entry in folder.iterdir()
                                      if entry.name.startswith("kavrel-")], [])
                    e2e.request_close(e2e.visible_windows("Kavrel")[0])
                    self.assertEqual(program.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
