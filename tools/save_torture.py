#!/usr/bin/env python3
"""Kills picture saves at random moments and checks what they leave, then fills the disk.

    tools/save_torture.py BUILD_DIR [RUNS]

BUILD_DIR holds tools/kavrel-save-torture (any build type). Each run starts the saving loop on a
dictionary of 40 rows, lets it save for a random time between 10 and 400 ms and kills it with
SIGKILL; the file must then pass SQLite's integrity check, every row must keep its headword, and
every picture must be one whole picture of the loop (never a mix, never on another row). Then the
loop runs on a small tmpfs that is nearly full: its saves must be refused with a clear message,
and after the kill the file must still be whole. Prints the counts; exits 1 on any failure.
Run by hand, as root (the tmpfs is mounted for the run).
"""

import os
import random
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def run_check(tool: Path, database: Path) -> tuple[int, str]:
    done = subprocess.run([str(tool), "check", str(database)], capture_output=True, text=True,
                          timeout=120)
    return done.returncode, (done.stdout + done.stderr).strip()


def kill_loop(tool: Path, database: Path, seconds: float) -> str:
    loop = subprocess.Popen([str(tool), "loop", str(database)], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    time.sleep(seconds)
    loop.send_signal(signal.SIGKILL)
    output, _ = loop.communicate(timeout=60)
    return output


def torture(tool: Path, runs: int) -> bool:
    rng = random.Random(1254)
    failures = {"integrity": 0, "wrong values": 0}
    saves = 0
    with tempfile.TemporaryDirectory() as folder:
        database = Path(folder) / "Kavrel.mdb"
        subprocess.run([str(tool), "make", str(database), "40"], check=True, timeout=60)
        for _ in range(runs):
            output = kill_loop(tool, database, rng.uniform(0.01, 0.4))
            saves += output.count("saved ")
            status, report = run_check(tool, database)
            if status == 1:
                failures["integrity"] += 1
                print("integrity failure:", report)
            elif status != 0:
                failures["wrong values"] += 1
                print("wrong values:", report)
    print(f"kill -9 runs: {runs}, saves made: {saves}, integrity failures: "
          f"{failures['integrity']}, wrong values: {failures['wrong values']}")
    return not any(failures.values())


def full_disk(tool: Path) -> bool:
    with tempfile.TemporaryDirectory() as mount:
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4m", "tmpfs", mount], check=True)
        try:
            database = Path(mount) / "Kavrel.mdb"
            subprocess.run([str(tool), "make", str(database), "40"], check=True, timeout=60)
            # Fill what is left but a few pages: the file can still be read, not grown.
            filler = os.open(Path(mount) / "filler", os.O_WRONLY | os.O_CREAT)
            try:
                while os.write(filler, b"\0" * 4096) > 0:
                    pass
            except OSError:
                pass
            finally:
                os.close(filler)
            output = kill_loop(tool, database, 2.0)
            refused = [line for line in output.splitlines() if line.startswith("refused: ")]
            saved = sum(1 for line in output.splitlines() if line.startswith("saved "))
            status, report = run_check(tool, database)
            print(f"full disk: saves refused {len(refused)}, saves made {saved}, "
                  f"message {refused[0][9:] if refused else '(none)'!r}, check: {report}")
            return bool(refused) and status == 0
        finally:
            subprocess.run(["umount", mount], check=False)


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    tool = Path(sys.argv[1]) / "tools" / "kavrel-save-torture"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    ok = torture(tool, runs)
    if os.geteuid() == 0:
        ok = full_disk(tool) and ok
    else:
        print("full disk: skipped (mounting a tmpfs needs root)")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
