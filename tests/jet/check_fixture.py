#!/usr/bin/env python3
"""Checks a fixture of the Jet writer with an independent reader.

    check_fixture.py mdbtools NAME    mdb-tables, mdb-schema and mdb-export find every table,
                                      column and value the fixture was written with
    check_fixture.py mdbreader NAME   so does the npm package mdb-reader
    check_fixture.py defect NAME      a bad fixture has the defect it is named for

Text is compared character for character and binary values byte for byte. Known limits of
mdbtools' tools, not of the files: they print an empty text as they print a null, and turn each
half of a UTF-16 surrogate pair (a character outside the BMP, such as an emoji) into "?".
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "support", "jet"))

import jetfixtures  # noqa: E402
import readers  # noqa: E402
from jetmodel import expected  # noqa: E402
from jettext import ucs2  # noqa: E402


class Mismatch(Exception):
    pass


def mdbtools_text(value):
    if value == "":
        return None
    if not isinstance(value, str):
        return value
    units = ucs2(value)
    out = []
    for i in range(0, len(units), 2):
        unit = int.from_bytes(units[i : i + 2], "little")
        out.append("?" if 0xD800 <= unit <= 0xDFFF else chr(unit))
    return "".join(out)


def mdbtools_property(value):
    if isinstance(value, bool):
        return "yes" if value else "no"
    return str(value)


def as_mdbtools_sees(want):
    for table in want["tables"]:
        table["rows"] = [[mdbtools_text(v) for v in row] for row in table["rows"]]
        for column in table["columns"]:
            if column["type"] not in ("text", "binary"):
                column["size"] = 0
    return want


MDBREADER_TYPES = {"autonumber": "long"}
MDBREADER_SIZES = {"long": 4, "autonumber": 4, "integer": 2, "byte": 1, "boolean": 0, "memo": 0,
                   "ole": 0, "datetime": 8}


def as_mdbreader_sees(want):
    for table in want["tables"]:
        for column in table["columns"]:
            kind = column["type"]
            column["autoLong"] = kind == "autonumber"
            column["size"] = 2 * column["size"] if kind == "text" else MDBREADER_SIZES.get(kind, column["size"])
            column["type"] = MDBREADER_TYPES.get(kind, kind)
    return want


def split(want):
    """The user tables and the system tables of what a reader must find."""
    tables = want["tables"]
    return [t for t in tables if not t["system"]], [t for t in tables if t["system"]]


def compare(want, got, kind="tables"):
    names = [t["name"] for t in want]
    found = [t["name"] for t in got]
    if names != found:
        raise Mismatch(f"{kind}: want {names}, found {found}")
    for table, seen in zip(want, got):
        where = f"table {table['name']!r}"
        if table["columns"] != seen["columns"]:
            raise Mismatch(f"{where}: want columns {table['columns']}, found {seen['columns']}")
        if len(table["rows"]) != len(seen["rows"]):
            raise Mismatch(f"{where}: want {len(table['rows'])} rows, found {len(seen['rows'])}")
        for number, (row, seen_row) in enumerate(zip(table["rows"], seen["rows"])):
            for column, value, seen_value in zip(table["columns"], row, seen_row):
                if value != seen_value:
                    raise Mismatch(f"{where}, row {number}, column {column['name']}: "
                                   f"want {value!r}, found {seen_value!r}")


def check_mdbtools(path, database):
    got = readers.mdbtools_read(path)
    tables, system = split(as_mdbtools_sees(expected(database)))
    # mdb-schema leaves system tables out: their rows are read with the written column types.
    system_seen = []
    for table in system:
        rows, warnings = readers.mdbtools_rows(path, table["name"], [c["type"] for c in table["columns"]])
        got["warnings"] += warnings
        system_seen.append({"name": table["name"], "columns": table["columns"], "rows": rows})
    if got["warnings"]:
        raise Mismatch(f"mdbtools warned: {got['warnings']}")
    compare(tables, got["tables"])
    keys = readers.mdbtools_primary_keys(path)
    for table in tables:
        if keys.get(table["name"].lower()) != table["primary_key"]:
            raise Mismatch(f"table {table['name']!r}: want primary key {table['primary_key']}, "
                           f"found {keys.get(table['name'].lower())}")
    for table in tables:
        want_properties = {block: {key: mdbtools_property(value) for key, value in properties.items()}
                           for block, properties in table["properties"].items() if properties}
        found = readers.mdbtools_properties(path, table["name"])
        if found != want_properties:
            raise Mismatch(f"table {table['name']!r}: want properties {want_properties}, found {found}")
    if [t["name"] for t in system] != got["system"]:
        raise Mismatch(f"system tables: want {[t['name'] for t in system]}, found {got['system']}")
    compare(system, system_seen, "system tables")


def check_mdbreader(path, database):
    got = readers.mdbreader_read(path)
    want = as_mdbreader_sees(expected(database))
    if got["password"] != want["password"]:
        raise Mismatch(f"password: want {want['password']!r}, found {got['password']!r}")
    tables, system = split(want)
    compare(tables, got["tables"])
    compare(system, got["system"], "system tables")
    for table, seen in zip(tables + system, got["tables"] + got["system"]):
        if table["row_count"] != seen["rowCount"]:
            raise Mismatch(f"table {table['name']!r}: want a declared row count of "
                           f"{table['row_count']}, found {seen['rowCount']}")


def main(argv):
    if len(argv) != 2 or argv[0] not in ("mdbtools", "mdbreader", "defect"):
        print(__doc__, file=sys.stderr)
        return 2
    reader, name = argv
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, f"{name}.mdb")
        database = jetfixtures.make(name, path)
        try:
            if reader == "mdbtools":
                check_mdbtools(path, database)
            elif reader == "mdbreader":
                check_mdbreader(path, database)
            else:
                import defects

                defects.check(name, path, database)
        except (Mismatch, readers.ReaderError) as failure:
            print(f"{reader} on fixture {name}: {failure}", file=sys.stderr)
            return 1
    print(f"{reader} on fixture {name}: " + ("has its defect" if reader == "defect" else "as written"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
