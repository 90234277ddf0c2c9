"""Helpers for the end-to-end tests: run the real program binary under the
X server and accessibility bus that run-e2e.sh sets up, drive it with xdotool
and read it through AT-SPI (pyatspi).

Every wait has a deadline and fails fast, with the program's exit status and
log, when the program has already exited.
"""

import contextlib
import ctypes
import os
import random
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time
import warnings
from pathlib import Path

if not os.environ.get("DISPLAY") or not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
    sys.exit("kavrel_e2e: no X display or D-Bus session; run the test through tests/e2e/run-e2e.sh")

import pyatspi  # noqa: E402  (needs the session bus checked above)
from gi.repository import Atspi  # noqa: E402

# Deadline for every wait. Generous: the binary is built with AddressSanitizer
# and the machine may be busy.
DEADLINE = float(os.environ.get("KAVREL_E2E_DEADLINE", "60"))
POLL_INTERVAL = 0.1

APP_NAME = "kavrel"
DATABASE_NAME = "Kavrel.mdb"
# The binary is run from a folder whose name has spaces and Turkish letters.
BINARY_FOLDER_NAME = "Sözlük Klasörü"
WORKING_FOLDER_NAME = "Çalışma Klasörü"

TABLE_TURKCE_INGILIZCE = (
    "CREATE TABLE t_kavrel_turkce_ingilizce (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "f_kelime VARCHAR(50), f_tur VARCHAR(255), f_aciklama TEXT, f_resim BLOB)"
)

SANITIZER_MARKERS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")


class E2EFailure(AssertionError):
    pass


# ---------------------------------------------------------------- artifacts

_artifacts = None


def artifacts_dir() -> Path:
    """Folder for screenshots, program logs and accessibility tree dumps."""
    global _artifacts
    if _artifacts is None:
        configured = os.environ.get("KAVREL_E2E_ARTIFACTS")
        if configured:
            _artifacts = Path(configured)
            _artifacts.mkdir(parents=True, exist_ok=True)
        else:
            _artifacts = Path(tempfile.mkdtemp(prefix="kavrel-e2e-artifacts-"))
            print(f"kavrel_e2e: artifacts in {_artifacts}", file=sys.stderr)
    return _artifacts


def screenshot(name: str) -> Path:
    """Saves the whole X screen as <artifacts>/<name>.png."""
    path = artifacts_dir() / f"{name}.png"
    subprocess.run(["import", "-window", "root", str(path)], check=True, timeout=DEADLINE,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return path


def region_pixels(png: Path, x: int, y: int, width: int, height: int) -> list[tuple[int, int, int]]:
    """The RGB values of a rectangle of a screenshot, row by row."""
    if width <= 0 or height <= 0:
        raise E2EFailure(f"empty region {width}x{height}+{x}+{y} of {png}")
    done = subprocess.run(["convert", str(png), "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                           "-depth", "8", "rgb:-"], capture_output=True, check=True, timeout=DEADLINE)
    data = done.stdout
    return [tuple(data[i:i + 3]) for i in range(0, len(data) - 2, 3)]


# -------------------------------------------------------------------- waits

def wait_until(condition, what: str, timeout: float = DEADLINE, check=None):
    """Calls condition() until it returns a truthy value and returns that value.

    check(), when given, is called on every round and raises to end the wait
    early (for example when the program has exited). Raises E2EFailure naming
    `what` when the deadline passes.
    """
    deadline = time.monotonic() + timeout
    while True:
        if check is not None:
            check()
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise E2EFailure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(POLL_INTERVAL)


# ----------------------------------------------------------------- fixtures

def make_fixture_database(path: Path, headwords=()) -> None:
    """Writes an SQLite database with the Turkish-English table holding the
    headwords, each with a one-line RTF description."""
    with contextlib.closing(sqlite3.connect(path)) as db:
        db.execute(TABLE_TURKCE_INGILIZCE)
        db.executemany("INSERT INTO t_kavrel_turkce_ingilizce (f_kelime, f_aciklama) VALUES (?, ?)",
                       [(word, "{\\rtf1 " + word + "}") for word in headwords])
        db.commit()


def corrupt_database_bytes(size: int = 8192) -> bytes:
    """Bytes that are not an SQLite database; the same on every run."""
    data = bytes(random.Random(1254).getrandbits(8) for _ in range(size))
    assert not data.startswith(b"SQLite format 3\0")
    return data


def without_file_overrides() -> list[str]:
    """A command prefix under which file permissions bind the program even when the tests run as
    root (who may write into any folder otherwise): setpriv drops the capabilities that override
    them, as FilePermissionsEnforced does for the widget tests. Empty for another user."""
    if os.geteuid() != 0:
        return []
    overrides = "-dac_override,-dac_read_search,-fowner"
    return ["setpriv", f"--inh-caps={overrides}", f"--bounding-set={overrides}"]


# ---------------------------------------------------------------- X windows

_ERE_SPECIAL = re.compile(r"([.\[\]()*+?{}|^$\\])")


def _xdotool(*args: str, check: bool = True) -> subprocess.CompletedProcess:
    done = subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=DEADLINE)
    if "Can't open display" in done.stderr:
        raise E2EFailure(f"xdotool cannot open the display {os.environ.get('DISPLAY')}")
    if check and done.returncode != 0:
        raise E2EFailure(f"xdotool {' '.join(args)} failed ({done.returncode}): {done.stderr.strip()}")
    return done


def visible_windows(title: str) -> list[int]:
    """Ids of the mapped top-level X windows whose title is exactly `title`."""
    pattern = "^" + _ERE_SPECIAL.sub(r"\\\1", title) + "$"
    # Exit status 1 means "nothing found".
    done = _xdotool("search", "--onlyvisible", "--name", pattern, check=False)
    return [int(line) for line in done.stdout.split() if line.isdigit()]


def window_geometry(window: int) -> tuple[int, int, int, int]:
    """A window's position and size on the screen: x, y, width, height."""
    done = _xdotool("getwindowgeometry", "--shell", str(window))
    values = dict(line.split("=", 1) for line in done.stdout.split() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def visible_windows_of(pid: int) -> list[int]:
    """Ids of the mapped X windows of a process: its windows, menus and popups."""
    done = _xdotool("search", "--onlyvisible", "--pid", str(pid), check=False)
    return [int(line) for line in done.stdout.split() if line.isdigit()]


def focused_window() -> int:
    """Id of the X window that has the keyboard input focus."""
    done = _xdotool("getwindowfocus", check=False)
    return int(done.stdout) if done.stdout.strip().isdigit() else 0


def focus_window(window: int, check=None) -> None:
    """Gives the window the keyboard input focus, as a window manager does for
    a newly shown window (Xvfb runs none), and waits until it has it."""
    if focused_window() != window:
        _xdotool("windowfocus", str(window))
    wait_until(lambda: focused_window() == window, f"X input focus on window {window}", check=check)


def pointer_position() -> tuple[int, int]:
    """Where the pointer is on the screen."""
    done = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True,
                          text=True, check=True, timeout=DEADLINE)
    values = dict(line.split("=", 1) for line in done.stdout.split())
    return int(values["X"]), int(values["Y"])


def window_under_pointer() -> int:
    """Id of the top-level X window that takes the pointer's input where the pointer is: a
    window that lets input through is not it."""
    done = _xdotool("getmouselocation", "--shell")
    values = dict(line.split("=", 1) for line in done.stdout.split() if "=" in line)
    return int(values["WINDOW"])


def move_pointer(x: int, y: int) -> None:
    """Moves the pointer to a screen position. xdotool's --sync waits for the pointer to
    move, which it never does when it is already there, so that case is left alone."""
    if pointer_position() != (x, y):
        _xdotool("mousemove", "--sync", str(x), str(y))


def click_here(button: int = 1, repeat: int = 1) -> None:
    """Clicks where the pointer is; repeat 2 is a double-click."""
    _xdotool("click", "--repeat", str(repeat), "--delay", "80", str(button))


def click(x: int, y: int, button: int = 1) -> None:
    """Moves the pointer to a screen position and clicks there."""
    move_pointer(x, y)
    click_here(button)


def click_accessible(accessible, button: int = 1) -> None:
    """Clicks the middle of an accessible's extents on the screen."""
    x, y, width, height = extents_of(accessible)
    click(x + width // 2, y + height // 2, button)


def press_key(window: int, key: str, check=None) -> None:
    """Focuses the window, then presses and releases the key through XTEST.

    `xdotool key --window` is not used: it sends the press through XTEST when
    the window has the focus but the release through XSendEvent, which fails
    when the key press has closed the window, and the key then stays down on
    the X server and repeats into the next test's windows."""
    focus_window(window, check)
    _xdotool("key", key)


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def request_close(window: int) -> None:
    """Asks the window to close the way a window manager's close button does:
    a WM_DELETE_WINDOW client message (Xvfb runs no window manager, so Alt+F4
    does nothing there)."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_XEvent)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = xlib.XOpenDisplay(None)
    if not display:
        raise E2EFailure("cannot open the X display to close a window")
    try:
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        if not xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
            raise E2EFailure(f"XSendEvent of WM_DELETE_WINDOW to window {window} failed")
        xlib.XFlush(display)
    finally:
        xlib.XCloseDisplay(display)


# --------------------------------------------------------- accessibility bus

def walk(accessible, max_depth: int = 40):
    """The accessible and all its descendants, depth first. Objects that vanish
    while being read are skipped."""
    stack = [(accessible, 0)]
    while stack:
        node, depth = stack.pop()
        yield node
        if depth >= max_depth:
            continue
        try:
            children = [node.getChildAtIndex(i) for i in range(node.childCount)]
        except Exception:
            continue
        stack.extend((child, depth + 1) for child in reversed(children) if child is not None)


def role_of(accessible):
    try:
        return accessible.getRole()
    except Exception:
        return None


def name_of(accessible) -> str:
    try:
        return accessible.name or ""
    except Exception:
        return ""


@contextlib.contextmanager
def _quiet_deprecation():
    """pyatspi's queryText() and queryComponent() go through deprecated
    libatspi calls; their warnings say nothing about the program under test."""
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        yield


def selected_text(text_accessible) -> str:
    """The text selected in an accessible text, or "" when nothing is."""
    with _quiet_deprecation():
        text = text_accessible.queryText()
        if text.getNSelections() < 1:
            return ""
        start, end = text.getSelection(0)
        return text.getText(start, end)


def text_of(accessible) -> str:
    """The text an accessible shows: its Text interface, else its name."""
    with _quiet_deprecation():
        try:
            return accessible.queryText().getText(0, -1)
        except Exception:
            return name_of(accessible)


def states_of(accessible):
    try:
        accessible.clear_cache()
        return accessible.getState()
    except Exception:
        return None


def selected_row(list_accessible) -> str | None:
    """The name of the selected row of a list, None when no row is selected."""
    for index in range(list_accessible.childCount):
        row = list_accessible.getChildAtIndex(index)
        states = states_of(row) if row is not None else None
        if states is not None and states.contains(pyatspi.STATE_SELECTED):
            return name_of(row)
    return None


def extents_of(accessible) -> tuple[int, int, int, int]:
    """(x, y, width, height) of the accessible on the screen."""
    with _quiet_deprecation():
        box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def describe(accessible) -> str:
    if accessible is None:
        return "nothing"
    try:
        role = accessible.getRoleName()
    except Exception:
        role = "?"
    text = text_of(accessible)
    shown = f" text={text!r}" if text and text != name_of(accessible) else ""
    return f"[{role}] name={name_of(accessible)!r}{shown}"


def dump_tree(root) -> str:
    lines = []

    def visit(node, depth):
        states = states_of(node)
        flags = []
        if states is not None:
            for state, label in ((pyatspi.STATE_FOCUSED, "focused"), (pyatspi.STATE_SHOWING, "showing")):
                if states.contains(state):
                    flags.append(label)
        lines.append("  " * depth + describe(node) + (f" ({', '.join(flags)})" if flags else ""))
        if depth < 40:
            try:
                for i in range(node.childCount):
                    child = node.getChildAtIndex(i)
                    if child is not None:
                        visit(child, depth + 1)
            except Exception as error:
                lines.append("  " * (depth + 1) + f"<unreadable: {error}>")

    visit(root, 0)
    return "\n".join(lines)


def find_accessible(root, role=None, name=None, text=None):
    """First accessible under root (root included) with the given role, name
    and shown text (each optional)."""
    for node in walk(root):
        if role is not None and role_of(node) != role:
            continue
        if name is not None and name_of(node) != name:
            continue
        if text is not None and text_of(node).strip() != text:
            continue
        return node
    return None


def focused_accessible(root):
    """The deepest accessible under root that has the focused state."""
    found = None
    for node in walk(root):
        states = states_of(node)
        if states is not None and states.contains(pyatspi.STATE_FOCUSED):
            found = node
    return found


def applications_on_bus() -> list[tuple[str, int]]:
    """(name, process id) of every application on the accessibility bus."""
    found = []
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None:
                found.append((name_of(app), app.get_process_id()))
    except Exception:
        pass
    return found


def application_for(pid: int):
    """The AT-SPI application of the program with that process id."""
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        count = desktop.childCount
    except Exception:
        return None
    for i in range(count):
        try:
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == pid and name_of(app) == APP_NAME:
                return app
        except Exception:
            continue
    return None


# ------------------------------------------------------------------ program

def _slug(text: str) -> str:
    return re.sub(r"[^A-Za-z0-9_.-]+", "-", text).strip("-")


class Program:
    """One run of the program binary, copied into a fresh temporary folder
    named BINARY_FOLDER_NAME.

    Use as a context manager: on an exception inside the block it saves a
    screenshot, the accessibility tree and the program log as artifacts; on
    leaving it stops the program and removes the folder.
    """

    def __init__(self, name: str, binary: str | None = None):
        binary = binary or os.environ.get("KAVREL_BIN")
        if not binary or not Path(binary).is_file():
            raise E2EFailure(f"program binary not found: KAVREL_BIN={binary!r}")
        self.name = _slug(name.removeprefix("__main__."))
        self.root = Path(tempfile.mkdtemp(prefix="kavrel-e2e-"))
        self.folder = self.root / BINARY_FOLDER_NAME
        self.folder.mkdir()
        self.binary = self.folder / Path(binary).name
        shutil.copy2(binary, self.binary)
        self.database = self.folder / DATABASE_NAME
        self.log_path = artifacts_dir() / f"{self.name}.log"
        self.process = None
        self._log = None

    # -- life cycle

    def __enter__(self):
        return self

    def __exit__(self, exc_type, exc, tb):
        if exc_type is not None and not issubclass(exc_type, (KeyboardInterrupt, SystemExit)):
            self.save_failure_evidence()
        self.close()
        return False

    def working_folder(self) -> Path:
        """A separate folder, beside the binary's, to use as working directory."""
        path = self.root / WORKING_FOLDER_NAME
        path.mkdir(exist_ok=True)
        return path

    def start(self, cwd: Path | None = None, args: tuple[str, ...] = (),
              env: dict[str, str] | None = None,
              environment: dict[str, str] | None = None, prefix: list[str] | None = None) -> None:
        """Starts the binary with the arguments (none unless given); the working
        directory is an empty separate folder unless cwd is given. `env` replaces
        the test's variables, `environment` adds to them; `prefix` is a command
        that runs the binary (see without_file_overrides)."""
        if self._log is not None:
            self._log.close()
        self._log = open(self.log_path, "wb")
        self.process = subprocess.Popen([*(prefix or []), str(self.binary), *args],
                                        cwd=str(cwd or self.working_folder()),
                                        env={**(os.environ if env is None else env),
                                             **(environment or {})},
                                        stdin=subprocess.DEVNULL, stdout=self._log,
                                        stderr=subprocess.STDOUT)

    def start_again(self, *args: str, env: dict[str, str] | None = None) -> subprocess.Popen:
        """Starts the same binary once more with the arguments, as a later start,
        without waiting for it; its output is in text pipes."""
        return subprocess.Popen([str(self.binary), *args], cwd=str(self.working_folder()),
                                env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)

    def run_again(self, *args: str, timeout: float = DEADLINE,
                  env: dict[str, str] | None = None) -> subprocess.CompletedProcess:
        """Runs the same binary once more with the arguments, as a later start
        from a terminal or a key binding, and waits for it to end; fails on a
        sanitizer report in its output."""
        try:
            done = subprocess.run([str(self.binary), *args], cwd=str(self.working_folder()),
                                  env=env, stdin=subprocess.DEVNULL, capture_output=True,
                                  text=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise E2EFailure(f"the later start {list(args)} did not end within {timeout:.0f} s")
        if any(marker in done.stdout + done.stderr for marker in SANITIZER_MARKERS):
            raise E2EFailure(f"sanitizer report in the later start's output:\n{done.stderr}")
        return done

    def running_copies(self) -> list[int]:
        """Process ids of every running process of this folder's binary."""
        found = []
        for entry in Path("/proc").iterdir():
            if not entry.name.isdigit():
                continue
            try:
                if Path(os.readlink(entry / "exe")) == self.binary:
                    found.append(int(entry.name))
            except OSError:
                continue
        return found

    def close(self) -> None:
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self._log is not None:
            self._log.close()
            self._log = None
        shutil.rmtree(self.root, ignore_errors=True)

    # -- state

    def log_text(self) -> str:
        try:
            return self.log_path.read_text(errors="replace")
        except OSError:
            return ""

    def log_tail(self, lines: int = 40) -> str:
        tail = self.log_text().splitlines()[-lines:]
        return "\n".join(tail) if tail else "(empty)"

    def ensure_running(self) -> None:
        """Raises at once when the program has already exited."""
        code = self.process.poll()
        if code is not None:
            raise E2EFailure(f"the program exited early with status {code}; its output:\n{self.log_tail()}")

    def wait_exit(self, timeout: float = DEADLINE) -> int:
        """Waits for the program to end and returns its exit status; fails on
        a sanitizer report in its output."""
        try:
            code = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise E2EFailure(f"the program did not exit within {timeout:.0f} s; its output:\n{self.log_tail()}")
        self._log.flush()
        text = self.log_text()
        if any(marker in text for marker in SANITIZER_MARKERS):
            raise E2EFailure(f"sanitizer report in the program's output (exit status {code}):\n{self.log_tail(80)}")
        return code

    # -- windows

    def find_with_dialog(self, text_accessible, word: str, found: str) -> None:
        """In the open find dialog: types the word, finds it with Enter, waits until the text
        selected is `found`, takes a screenshot and closes the dialog with Escape."""
        _xdotool("type", "--delay", "50", word)
        _xdotool("key", "Return")
        wait_until(lambda: selected_text(text_accessible) == found, f"«{found}» selected",
                   check=self.ensure_running)
        screenshot(self.name + "-find")
        _xdotool("key", "Escape")
        wait_until(lambda: not visible_windows("Find"), "the find dialog closed",
                   check=self.ensure_running)

    def start_main_window(self) -> tuple[int, object]:
        """Starts the program and waits for its main window, which it focuses, and for the
        window's frame on the accessibility bus; returns the X window and the frame."""
        self.start()
        _, window = self.wait_first_window(["Kavrel"])
        self.focus_window(window)
        frame = self.wait_accessible(self.wait_application(), name="Kavrel")
        return window, frame

    def wait_first_window(self, titles: list[str], timeout: float = DEADLINE) -> tuple[str, int]:
        """Waits until a visible window with one of the titles exists and
        returns (title, window id) of the first one seen."""
        def seen():
            for title in titles:
                ids = visible_windows(title)
                if ids:
                    return title, ids[0]
            return None
        return wait_until(seen, f"a window titled one of {titles}", timeout, self.ensure_running)

    def focus_window(self, window: int) -> None:
        focus_window(window, self.ensure_running)

    def press_key(self, window: int, key: str) -> None:
        press_key(window, key, self.ensure_running)

    # -- accessibility

    def wait_application(self, timeout: float = DEADLINE):
        """The program's application on the accessibility bus."""
        try:
            return wait_until(lambda: application_for(self.process.pid),
                              f"the application {APP_NAME!r} (pid {self.process.pid}) on the accessibility bus",
                              timeout, self.ensure_running)
        except E2EFailure as error:
            raise E2EFailure(f"{error}; applications on the bus: {applications_on_bus()}") from None

    def wait_accessible(self, root, role=None, name=None, text=None, timeout: float = DEADLINE):
        wanted = ", ".join(f"{k}={v!r}" for k, v in (("role", role and Atspi.role_get_name(role)),
                                                        ("name", name), ("text", text)) if v is not None)
        return wait_until(lambda: find_accessible(root, role, name, text),
                          f"an accessible with {wanted}", timeout, self.ensure_running)

    def save_failure_evidence(self) -> None:
        """Screenshot, accessibility tree and log tail for a failed check."""
        notes = []
        try:
            notes.append(f"screenshot: {screenshot(self.name + '-failure')}")
        except Exception as error:
            notes.append(f"no screenshot: {error}")
        if self.process is not None and self.process.poll() is None:
            app = application_for(self.process.pid)
            if app is not None:
                path = artifacts_dir() / f"{self.name}-failure.a11y.txt"
                try:
                    path.write_text(dump_tree(app) + "\n")
                    notes.append(f"accessibility tree: {path}")
                except Exception as error:
                    notes.append(f"no accessibility tree: {error}")
        notes.append(f"program log: {self.log_path}")
        print(f"\nkavrel_e2e: {self.name} failed; " + "; ".join(notes), file=sys.stderr)
