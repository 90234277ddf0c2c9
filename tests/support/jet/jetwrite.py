#!/usr/bin/env python3
"""Writes Jet 4.0 (Access 2000) database files for tests, and Jet 3 (Access 97) ones.

    jetwrite.py build DESCRIPTION.json OUT.mdb     a database from a description (see jetmodel)
    jetwrite.py fixture NAME OUT.mdb [EXPECT.json] a named fixture, and what a reader must find
    jetwrite.py list                               the named fixtures, one a line: name, good|bad|foreign
    jetwrite.py bench OUT.mdb [ENTRIES]            the benchmark's file (40,000 entries by default)

The file holds page 0, the usage maps, the system catalogue MSysObjects on page 2 (enough for
mdbtools and mdb-reader to list the tables, and the tables' properties), then each table's
definition, data pages, long-value pages and the pages of its primary key index, if it has one.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import jetformat as jf  # noqa: E402
import jetheader  # noqa: E402
import jetindex  # noqa: E402
import jetpages  # noqa: E402
import jetprops  # noqa: E402
import jetrows  # noqa: E402
import jettdef  # noqa: E402
from jetmodel import DELETED, MOVED, Column, Table, plain  # noqa: E402

# Catalogue entries: object types and flags, and the identifier of the container of tables.
OBJECT_TABLE = 1
OBJECT_CONTAINER = 3
FLAG_SYSTEM = 0x80000002 - (1 << 32)  # stored as a signed 32-bit number
FLAG_CONTAINER = 0x80000000 - (1 << 32)
TABLES_CONTAINER_ID = 0x0F000001
ROOT_ID = 0x0F000000
CATALOGUE_NAME = "MSysObjects"


def catalogue_table(tables, tdef_pages, created):
    columns = [
        Column("Id", "long"),
        Column("ParentId", "long"),
        Column("Name", "text", 128),
        Column("Type", "integer"),
        Column("DateCreate", "datetime"),
        Column("DateUpdate", "datetime"),
        Column("Flags", "long"),
        Column("ForeignName", "text", 128),
        Column("Database", "memo"),
        Column("Connect", "memo"),
        Column("LvProp", "ole"),
    ]

    def entry(object_id, parent, name, kind, flags, properties=None):
        return {"Id": object_id, "ParentId": parent, "Name": name, "Type": kind,
                "DateCreate": created, "DateUpdate": created, "Flags": flags, "LvProp": properties}

    rows = [
        entry(TABLES_CONTAINER_ID, ROOT_ID, "Tables", OBJECT_CONTAINER, FLAG_CONTAINER),
        entry(jf.CATALOGUE_PAGE, TABLES_CONTAINER_ID, CATALOGUE_NAME, OBJECT_TABLE, FLAG_SYSTEM),
    ]
    for table, page in zip(tables, tdef_pages):
        flags = FLAG_SYSTEM if table.system else 0
        rows.append(entry(page, TABLES_CONTAINER_ID, table.name, OBJECT_TABLE, flags, jetprops.blob(table)))
    return Table(CATALOGUE_NAME, columns, rows, system=True)


def last_autonumber(table):
    """The largest value of the table's AutoNumber column, deleted rows included: Access does
    not give a number twice."""
    values = [plain(row.get(c.name)) for row in table.rows for c in table.columns if c.autonumber]
    return max((value for value in values if value is not None), default=0)


def write_table(pages, table, tdef_page):
    """Writes the table's rows and index; returns the row layout, the data pages and the index
    (root page, pages) or None."""
    layout = jetrows.Layout(table.columns, pages.fmt)
    data = jetpages.RowWriter(pages, tdef_page)
    store = jetpages.LongValueStore(pages)
    moved = []
    keys = []
    for row in table.rows:
        stored = jetrows.row_bytes(layout, row, store)
        if row.get(DELETED):
            data.add(stored, jf.ROW_DELETED_FLAGS)
            continue
        if row.get(MOVED):
            place = data.add(bytes(4), jf.ROW_MOVED_POINTER)
            moved.append((place, stored))
        else:
            place = data.add(stored)
        if table.primary_key:
            keys.append((plain(row[table.primary_key]),) + place)
    for number, ((page, row), stored) in enumerate(moved):
        target = data.add(stored, jf.ROW_MOVED_DATA, new_page=number == 0)
        data.row(page, row)[0:4] = jf.u32(jf.page_row(*target))
    index = None
    if table.primary_key:
        if pages.fmt is not jf.JET4:
            raise ValueError("indexes are written for Jet 4.0 files only")
        if len({key[0] for key in keys}) != len(keys):
            raise ValueError(f"{table.name}: the primary key {table.primary_key} repeats a value")
        index = jetindex.write(pages, tdef_page, keys)
    return layout, data, index


def free_pages(data):
    """The data pages that still have room for a row of a few hundred bytes."""
    return [n for n in data.numbers if data.pages.pages[n].free_space() >= 512]


def build(database, created=jetheader.DEFAULT_CREATION_DATE):
    """The bytes of the database file."""
    fmt = jf.FORMATS[database.version]
    pages = jetpages.PageSet(fmt)
    header = pages.allocate()
    first_map_page = pages.row_page(0)
    catalogue_page = pages.allocate()
    assert catalogue_page == jf.CATALOGUE_PAGE
    tdef_pages = [pages.allocate() for _ in database.tables]
    catalogue = catalogue_table(database.tables, tdef_pages, created)
    tables = [(catalogue, catalogue_page)] + list(zip(database.tables, tdef_pages))
    written = [(table, page) + write_table(pages, table, page) for table, page in tables]

    maps = jetpages.RowWriter(pages, 0, first_map_page)
    for table, tdef_page, layout, data, index in written:
        used = jetpages.usage_map(pages, data.numbers, database.reference_maps)
        free = jetpages.usage_map(pages, free_pages(data), database.reference_maps)
        used_at = jf.page_row(*maps.add(used))
        free_at = jf.page_row(*maps.add(free))
        parts = None
        if index:
            root, index_pages = index
            index_map = jf.page_row(*maps.add(jetpages.usage_map(pages, index_pages, database.reference_maps)))
            number = [c.name for c in table.columns].index(table.primary_key)
            parts = jetindex.definitions(number, len(table.live_rows()), index_map, root)
        pages.put(tdef_page, jettdef.definition_page(table, layout, used_at, free_at, last_autonumber(table),
                                                     parts))

    pages.put(header, jetheader.definition_page(
        fmt.page_size, fmt.version, database.encoding_key, database.password, created))
    rendered = pages.render()
    if database.encoding_key:
        rendered = [rendered[0]] + [
            jetheader.encode_page(page, number, database.encoding_key)
            for number, page in enumerate(rendered) if number
        ]
    return b"".join(rendered)


def write(database, path):
    with open(path, "wb") as out:
        out.write(build(database))


def main(argv):
    import jetmodel

    if len(argv) == 3 and argv[0] == "build":
        with open(argv[1], encoding="utf-8") as source:
            write(jetmodel.from_json(json.load(source)), argv[2])
        return 0
    import jetfixtures

    if len(argv) in (3, 4) and argv[0] == "fixture":
        jetfixtures.make(argv[1], argv[2], argv[3] if len(argv) == 4 else None)
        return 0
    if len(argv) in (2, 3) and argv[0] == "bench":
        write(jetfixtures.bench(*(int(n) for n in argv[2:])), argv[1])
        return 0
    if argv == ["list"]:
        for name, kind in jetfixtures.catalogue():
            print(name, kind)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
