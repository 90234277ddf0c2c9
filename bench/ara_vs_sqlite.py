#!/usr/bin/env python3
"""Whole kavrel-ara lookups against sqlite3 running the same query, each a new process.

    bench/ara_vs_sqlite.py <kavrel-ara> <database> [rounds]

Two searches of the English-Turkish table for «kit»: the headword prefix
(`--kelime-icinde=hayır`, against `f_kelime LIKE 'kit%'`) and inside headwords and descriptions
(`--aciklama-icinde`, against sqlite3's raw `LIKE '%kit%'` on f_kelime or f_aciklama, which
matches the stored RTF rather than the shown text). Each kavrel-ara search runs in three states
of the cache of derived data: "no cache" from an empty one (the lookup scans the table, and
derives nothing), "warm" from the cache that `kavrel-ara --hazirla` wrote before the rounds (as
the window writes it for the dictionaries chosen in it), and "after a write" right after another
program (sqlite3) has added and removed a row of another table of the same file. Rounds are
interleaved; prints the median and range of the wall time, in ms, and the median of each
process's peak resident memory (its maximum resident set, as GNU time reports it).

The other table is t_kavrel_turkce_ingilizce; a database without it (the scaled one of
bench_first_search) is given one with a single row before the rounds.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TABLE = "t_kavrel_ingilizce_turkce"
OTHER = "t_kavrel_turkce_ingilizce"
WORD = "kit"


def run(command, env):
    """Wall time in ms and peak resident memory in MB of one process.

    The peak comes from GNU time (Debian's package "time"): a child of this script would count
    the script's own memory in its peak, since the kernel keeps the peak of a process across
    exec, and a Python child starts as a copy of the script."""
    with tempfile.NamedTemporaryFile("r") as peak:
        start = time.perf_counter()
        status = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak.name] + command,
                                env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL).returncode
        elapsed = (time.perf_counter() - start) * 1000
        # kavrel-ara exits with 1 when it finds nothing; that is no failure of the bench.
        if status not in (0, 1):
            sys.exit(f"{command[0]} failed with {status}")
        return elapsed, int(peak.read().split()[-1]) / 1024


def sqlite3(database, sql):
    subprocess.run(["sqlite3", database, sql], check=True, stdout=subprocess.DEVNULL)


def ensure_other_table(database):
    tables = subprocess.run(["sqlite3", database, ".tables"], check=True, capture_output=True,
                            text=True).stdout.split()
    if OTHER not in tables:
        sqlite3(database, f"CREATE TABLE {OTHER} (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                          "f_kelime VARCHAR(50), f_tur VARCHAR(255), f_aciklama TEXT, "
                          f"f_resim BLOB); INSERT INTO {OTHER} (f_kelime) VALUES ('kitap')")


def write_other_table(database):
    # A row added and taken away again: an update that changes no value may leave the file as it
    # was.
    sqlite3(database, f"INSERT INTO {OTHER} (f_kelime) VALUES ('ara_vs_sqlite'); "
                      f"DELETE FROM {OTHER} WHERE rowid = last_insert_rowid()")


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    ara, database = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    ensure_other_table(database)
    base = [ara, "--sozluk=İngilizce - Türkçe", "--veritabani=" + database]
    searches = {
        "prefix": (base + ["--kelime-icinde=hayır", WORD],
                   f"SELECT * FROM {TABLE} WHERE f_kelime LIKE '{WORD}%' ORDER BY f_kelime"),
        "descriptions": (base + ["--aciklama-icinde", WORD],
                         f"SELECT * FROM {TABLE} WHERE f_kelime LIKE '%{WORD}%' "
                         f"OR f_aciklama LIKE '%{WORD}%' ORDER BY f_kelime"),
    }
    results = {}
    with tempfile.TemporaryDirectory() as folder:
        cold_cache = os.path.join(folder, "cold")
        cold = dict(os.environ, XDG_CACHE_HOME=cold_cache)
        warm = {name: dict(os.environ, XDG_CACHE_HOME=os.path.join(folder, name))
                for name in searches}
        for name in searches:
            prepare = base + ["--hazirla"]
            if name == "descriptions":
                prepare.append("--aciklama-icinde")
            run(prepare, warm[name])
        for _ in range(rounds):
            for name, (lookup, sql) in searches.items():
                for state, command, env in (
                        ("kavrel-ara, no cache", lookup, cold),
                        ("kavrel-ara, warm", lookup, warm[name]),
                        ("sqlite3", ["sqlite3", database, sql], os.environ)):
                    shutil.rmtree(cold_cache, ignore_errors=True)
                    results.setdefault((name, state), []).append(run(command, env))
            # One write to another table, then each search on the cache as it was.
            write_other_table(database)
            for name, (lookup, _) in searches.items():
                results.setdefault((name, "kavrel-ara, after a write"), []).append(
                    run(lookup, warm[name]))
    order = ["kavrel-ara, no cache", "kavrel-ara, warm", "kavrel-ara, after a write", "sqlite3"]
    for name in searches:
        for state in order:
            times = [t for t, _ in results[(name, state)]]
            peaks = [m for _, m in results[(name, state)]]
            print(f"{name:12s} {state:26s} median {statistics.median(times):9.1f} ms"
                  f" ({min(times):.1f} .. {max(times):.1f})"
                  f"  peak {statistics.median(peaks):6.1f} MB")


if __name__ == "__main__":
    main()
