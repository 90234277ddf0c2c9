#!/usr/bin/env python3
"""Kills the program with SIGKILL at random moments while it converts a Jet «Kavrel.mdb», again
and again, and checks after every kill that the folder holds the untouched original (at
Kavrel.mdb, perhaps kept already as Kavrel.mdb.jet) or the complete converted file with the
original kept beside it; the next start goes on from there. Run by hand, not by the test suite:

    tests/e2e/jet_kill_loop.py KAVREL_BINARY [runs] [entries]

The program runs on Qt's offscreen platform; no X server is needed. Prints the count of runs,
of kills during the conversion and after it, and exits with 1 at the first broken state.
"""
import hashlib
import json
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time
from pathlib import Path

WRITER = Path(__file__).resolve().parent.parent / "support" / "jet" / "jetwrite.py"
TABLE = "t_kavrel_turkce_ingilizce"
COLUMNS = [{"name": "id", "type": "autonumber"},
           {"name": "f_kelime", "type": "text", "size": 50},
           {"name": "f_tur", "type": "text", "size": 255},
           {"name": "f_aciklama", "type": "memo"},
           {"name": "f_resim", "type": "ole"}]


def sha256(path: Path) -> str:
    return hashlib.sha256(path.read_bytes()).hexdigest()


def write_fixture(path: Path, entries: int) -> None:
    rows = [{"id": n, "f_kelime": f"sözcük{n}", "f_tur": "isim" if n % 2 else None,
             "f_aciklama": "{\\rtf1 " + f"{n}. açıklama, ışık ve gölge " * 20 + "}",
             "f_resim": {"hex": ("424d" + "5a" * (n % 900)) } if n % 40 == 0 else None}
            for n in range(1, entries + 1)]
    description = {"tables": [{"name": TABLE, "columns": COLUMNS, "rows": rows}]}
    with tempfile.NamedTemporaryFile("w", suffix=".json", encoding="utf-8") as out:
        json.dump(description, out)
        out.flush()
        subprocess.run([sys.executable, str(WRITER), "build", out.name, str(path)], check=True)


def converted_rows(path: Path) -> int | None:
    """The rows of the converted file, or None when it is not a whole database of Kavrel."""
    if not path.read_bytes()[:16] == b"SQLite format 3\0":
        return None
    try:
        with sqlite3.connect(f"file:{path}?mode=ro", uri=True) as db:
            if db.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
                return None
            return db.execute(f"SELECT count(*) FROM {TABLE}").fetchone()[0]
    except sqlite3.Error:
        return None


def state(folder: Path, original: str, entries: int) -> str:
    """'original' or 'converted'; raises AssertionError on any other state."""
    database = folder / "Kavrel.mdb"
    kept = folder / "Kavrel.mdb.jet"
    names = sorted(p.name for p in folder.iterdir() if p.name.startswith("Kavrel.mdb"))
    allowed = {"Kavrel.mdb", "Kavrel.mdb.jet", "Kavrel.mdb.yeni", "Kavrel.mdb.jet.yeni"}
    assert set(names) <= allowed, f"unexpected files: {names}"
    assert database.exists(), "no Kavrel.mdb at all"
    if kept.exists():
        assert sha256(kept) == original, "Kavrel.mdb.jet is not the original"
    if sha256(database) == original:
        return "original"
    rows = converted_rows(database)
    assert rows == entries, f"Kavrel.mdb is neither the original nor complete (rows: {rows})"
    assert kept.exists(), "the converted file is in place but the original is not kept"
    return "converted"


def start(binary: Path) -> subprocess.Popen:
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen", ASAN_OPTIONS="detect_leaks=0")
    return subprocess.Popen([str(binary)], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, env=environment)


def wait_converted(folder: Path, original: str, entries: int, timeout: float = 120) -> float:
    began = time.monotonic()
    while time.monotonic() - began < timeout:
        if (folder / "Kavrel.mdb").read_bytes()[:16] == b"SQLite format 3\0" and \
                state(folder, original, entries) == "converted":
            return time.monotonic() - began
        time.sleep(0.05)
    raise AssertionError("the conversion did not end")


def main(argv: list[str]) -> int:
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    runs = int(argv[1]) if len(argv) > 1 else 100
    entries = int(argv[2]) if len(argv) > 2 else 20000
    work = Path(tempfile.mkdtemp(prefix="kavrel-kill-"))
    try:
        folder = work / "Sözlük"
        folder.mkdir()
        binary = folder / "kavrel"
        shutil.copy2(argv[0], binary)
        fixture = work / "original.mdb"
        write_fixture(fixture, entries)
        original = sha256(fixture)
        database = folder / "Kavrel.mdb"

        def reset():
            for path in folder.iterdir():
                if path.name.startswith("Kavrel.mdb"):
                    path.unlink()
            shutil.copy2(fixture, database)

        # One whole run measures how long a conversion takes.
        reset()
        program = start(binary)
        took = wait_converted(folder, original, entries)
        program.kill()
        program.wait()
        print(f"{entries} entries; a whole start converts in {took:.2f} s", flush=True)

        rng = random.Random(32)
        counts = {"original": 0, "converted": 0}
        reset()
        for run in range(1, runs + 1):
            program = start(binary)
            time.sleep(rng.uniform(0, took * 1.2))
            program.kill()
            program.wait()
            found = state(folder, original, entries)
            counts[found] += 1
            if found == "converted":
                reset()
        # The last start after a kill goes on to the complete result.
        program = start(binary)
        wait_converted(folder, original, entries)
        program.kill()
        program.wait()
        print(f"{runs} runs killed: {counts['original']} left the original, "
              f"{counts['converted']} the complete result; every next start went on", flush=True)
        return 0
    except AssertionError as error:
        print(f"broken state: {error}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
