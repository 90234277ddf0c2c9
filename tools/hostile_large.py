#!/usr/bin/env python3
"""Runs the real main window on files too large for the test suite, by hand.

    tools/hostile_large.py BUILD_DIR

BUILD_DIR is a build with benchmarks (bench/bench_description_pane). Dictionaries are made in
a temporary folder, each as "Kavrel.mdb":
  - a Turkish-English table whose entry «kitap» has a 50 MB RTF description;
  - a small table in a file stretched past 2 GB with a sparse tail;
  - «kitap» with a description of one paragraph past the pane's bound of 1,000,000 characters:
    2,000,000 characters of plain text, and 140,000,000 as plain text and as RTF without \\par.
For each, the benchmark starts the main window, searches and shows the largest description; the
script prints its figures, its exit status and its peak memory.
"""

import os
import sqlite3
import subprocess
import sys
import tempfile
from pathlib import Path

TABLE = ("CREATE TABLE t_kavrel_turkce_ingilizce (id INTEGER PRIMARY KEY AUTOINCREMENT, "
         "f_kelime VARCHAR(50), f_tur VARCHAR(255), f_aciklama TEXT, f_resim BLOB)")


def make(path: Path, description: str, words=("kalem", "kitap")) -> None:
    with sqlite3.connect(path) as db:
        db.execute(TABLE)
        db.execute("CREATE INDEX t_kavrel_turkce_ingilizce_f_kelime "
                   "ON t_kavrel_turkce_ingilizce (f_kelime)")
        for word in words:
            db.execute("INSERT INTO t_kavrel_turkce_ingilizce (f_kelime, f_aciklama) VALUES (?, ?)",
                       (word, description if word == "kitap" else "{\\rtf1 kısa}"))


def one_paragraph(characters: int) -> str:
    """Turkish words without a paragraph break, exactly `characters` long."""
    words = "kitap öğretmen çiçek ışık İstanbul söz güneş ağaç "
    return (words * (characters // len(words) + 1))[:characters]


def run(bench: Path, folder: Path) -> None:
    done = subprocess.run(["/usr/bin/time", "-f", "peak %M KB", str(bench), str(folder), "3"],
                          capture_output=True, text=True, timeout=1800,
                          env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
    for line in (done.stdout + done.stderr).splitlines():
        if not line.startswith(("QStandardPaths", "qt.")):
            print("   ", line)
    print(f"    exit status {done.returncode}")


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    bench = Path(sys.argv[1]) / "bench" / "bench_description_pane"
    with tempfile.TemporaryDirectory() as root:
        big = Path(root) / "big"
        big.mkdir()
        line = "\\par {\\b kitap} bir okuma arac\\'fd; " + "s\\'f6zc\\'fck " * 20
        body = line * (50 * 1024 * 1024 // len(line) + 1)
        make(big / "Kavrel.mdb", "{\\rtf1\\ansi\\ansicpg1254 " + body + "}")
        print(f"50 MB description ({os.path.getsize(big / 'Kavrel.mdb'):,} bytes of file):")
        run(bench, big)

        for name, characters, rtf in (("2 M", 2_000_000, False), ("140 M", 140_000_000, False),
                                      ("140 M RTF", 140_000_000, True)):
            folder = Path(root) / name.replace(" ", "_")
            folder.mkdir()
            text = one_paragraph(characters)
            if rtf:
                text = "{\\rtf1\\ansi " + text + "}"
            make(folder / "Kavrel.mdb", text)
            del text
            print(f"one paragraph of {characters:,} characters{' in RTF' if rtf else ''}:")
            run(bench, folder)
            (folder / "Kavrel.mdb").unlink()

        sparse = Path(root) / "sparse"
        sparse.mkdir()
        make(sparse / "Kavrel.mdb", "{\\rtf1 kitap}")
        os.truncate(sparse / "Kavrel.mdb", 2_500_000_000)
        print(f"file past 2 GB ({os.path.getsize(sparse / 'Kavrel.mdb'):,} bytes, sparse):")
        run(bench, sparse)
    return 0


if __name__ == "__main__":
    sys.exit(main())
