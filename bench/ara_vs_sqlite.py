#!/usr/bin/env python3
"""A whole kavrel-ara lookup against sqlite3 running the same prefix query, each a new process.

    bench/ara_vs_sqlite.py <kavrel-ara> <database> [rounds]

Interleaved round by round; prints the median and range of each, in ms. "First" starts from an
empty cache of derived data (it derives the headword index and writes it); "warm" from the cache
that an earlier run wrote, as every lookup after the first on an unchanged database does.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TABLE = "t_kavrel_ingilizce_turkce"
WORD = "kit"


def timed(command, env):
    start = time.perf_counter()
    subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=True)
    return (time.perf_counter() - start) * 1000


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    ara, database = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    lookup = [ara, "--sozluk=İngilizce - Türkçe", "--veritabani=" + database,
              "--kelime-icinde=hayır", WORD]
    query = ["sqlite3", database,
             f"SELECT * FROM {TABLE} WHERE f_kelime LIKE '{WORD}%' ORDER BY f_kelime"]
    with tempfile.TemporaryDirectory() as folder:
        warm = dict(os.environ, XDG_CACHE_HOME=os.path.join(folder, "warm"))
        cold_cache = os.path.join(folder, "cold")
        cold = dict(os.environ, XDG_CACHE_HOME=cold_cache)
        timed(lookup, warm)
        kinds = {
            "kavrel-ara, first (writes the cache)": (lookup, cold),
            "kavrel-ara, warm cache": (lookup, warm),
            "sqlite3, the prefix query": (query, os.environ),
        }
        times = {name: [] for name in kinds}
        for _ in range(rounds):
            for name, (command, env) in kinds.items():
                shutil.rmtree(cold_cache, ignore_errors=True)
                times[name].append(timed(command, env))
    for name, values in times.items():
        print(f"{name:38s} median {statistics.median(values):8.1f} ms"
              f"  ({min(values):.1f} .. {max(values):.1f})")


if __name__ == "__main__":
    main()
