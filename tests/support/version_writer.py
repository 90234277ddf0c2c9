#!/usr/bin/env python3
"""Another program that writes a dictionary while Kavrel searches it.

It commits small versions of the table in a loop. Each deletes the oldest of the entries that the
searches find, adds a new one, and rewrites the descriptions of the others, so that another set of
them matches inside the descriptions. In the same transaction it records, in the table
kavrel_answers, what each kind of search for the word «kitap» answers in that version: its rows
as "headword<TAB>description" lines, in order, as stock SQLite finds them. The data is lowercase
ASCII, on which SQLite's LIKE and ORDER BY agree with Kavrel's Turkish rules.

    version_writer.py python DATABASE   writes through Python's sqlite3 module
    version_writer.py sql               prints the same transactions for the sqlite3 program

Version 0 (filler rows that no search finds, and the first entries) comes first. It writes until
SIGTERM, then ends after the transaction that it is in.
"""

import signal
import sqlite3
import sys
import time

TABLE = "t_kavrel_turkce_ingilizce"
# Rows that no search finds, which make each search read a table of some size.
FILLER = 3000
# The entries of each version: those numbered version to version + LIVE - 1.
LIVE = 12
# Keys of the entries: FIRST_ENTRY + their number.
FIRST_ENTRY = 1000000
# Each kind of search, as the rows that it selects.
KINDS = {
    "prefix": "f_kelime LIKE 'kitap%'",
    "inside": "f_kelime LIKE '%kitap%'",
    "description": "f_kelime LIKE 'kitap%' OR f_aciklama LIKE '%kitap%'",
}

stopping = False


def stop(_signal, _frame):
    global stopping
    stopping = True


def entry_headword(column):
    """An entry's headword by its number: found from its start, inside it, or not at all."""
    return (f"(CASE {column} % 3 WHEN 0 THEN 'kitap' WHEN 1 THEN 'ekitap' ELSE 'defter' END"
            f" || printf('%06d', {column}))")


def version_sql(version):
    """The statements of one version, after those of the one before it."""
    statements = []
    if version == 0:
        statements += [
            "CREATE TABLE kavrel_answers (version INTEGER, kind TEXT, answer TEXT, "
            "PRIMARY KEY (version, kind))",
            f"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {FILLER}) "
            f"INSERT INTO {TABLE} (id, f_kelime, f_aciklama) "
            "SELECT i, printf('dolgu%06d', i), 'sabit metin' FROM n",
            f"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < {LIVE - 1}) "
            f"INSERT INTO {TABLE} (id, f_kelime) SELECT {FIRST_ENTRY} + i, {entry_headword('i')} "
            "FROM n",
        ]
    else:
        number = version + LIVE - 1
        statements += [
            f"DELETE FROM {TABLE} WHERE id = {FIRST_ENTRY + version - 1}",
            f"INSERT INTO {TABLE} (id, f_kelime) VALUES ({FIRST_ENTRY + number}, "
            f"{entry_headword(number)})",
        ]
    statements.append(
        f"UPDATE {TABLE} SET f_aciklama = printf('v%d %s', {version}, "
        f"CASE WHEN (id - {FIRST_ENTRY} + {version}) % 2 = 0 THEN 'kitap okur' "
        "ELSE 'defter yazar' END) "
        f"WHERE id >= {FIRST_ENTRY}")
    for kind, condition in KINDS.items():
        statements.append(
            f"INSERT INTO kavrel_answers (version, kind, answer) "
            f"SELECT {version}, '{kind}', ifnull(group_concat(line, char(10)), '') FROM "
            f"(SELECT f_kelime || char(9) || f_aciklama AS line FROM {TABLE} "
            f"WHERE {condition} ORDER BY f_kelime, id)")
    return "BEGIN IMMEDIATE;\n" + ";\n".join(statements) + ";\nCOMMIT;\n"


def versions(write):
    version = 0
    while not stopping:
        write(version_sql(version))
        version += 1
        # A pause between commits, in which the searches take their locks.
        time.sleep(0.002)


def main():
    signal.signal(signal.SIGTERM, stop)
    if sys.argv[1:2] == ["python"] and len(sys.argv) == 3:
        # Autocommit mode: the transactions are the script's own.
        connection = sqlite3.connect(sys.argv[2], timeout=60, isolation_level=None)
        connection.execute("PRAGMA synchronous = OFF")
        versions(connection.executescript)
        connection.close()
    elif sys.argv[1:] == ["sql"]:
        print(".bail on\n.timeout 60000\nPRAGMA synchronous = OFF;", flush=True)

        def write(sql):
            print(sql, end="", flush=True)

        versions(write)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
