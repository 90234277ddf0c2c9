"""Each bad fixture has the defect it is named for, as the independent readers see it.

The files that are whole but refused by Kavrel (Jet 3, encrypted, with a password, a missing
column) must read back in full; the damaged ones must show their damage. mdbtools often shows
it only as fewer rows than the table definition counts, or a shorter value than its stored
length, with or without a warning on stderr: a reader built on it has to compare the two.
"""
import os

import check_fixture as checks
import jetfixtures
import jetformat as jf
import jetheader
import readers
from jetmodel import expected

DAMAGED_TABLE = jetfixtures.DAMAGED_TABLE


class Defect(checks.Mismatch):
    pass


def header(path):
    """The file's bytes, and its page 0 with the scrambled part made plain."""
    with open(path, "rb") as source:
        data = source.read()
    plain = bytearray(data[: jf.JET3.page_size])
    end = jetheader.SCRAMBLED_START + jetheader.SCRAMBLED_SIZE[plain[0x14]]
    plain[jetheader.SCRAMBLED_START : end] = jetheader.rc4(
        jf.u32(jetheader.HEADER_KEY), plain[jetheader.SCRAMBLED_START : end])
    return data, plain


def mdbreader_fails(path, *words):
    """mdb-reader stops with an error that says one of the words."""
    try:
        readers.mdbreader_read(path)
    except readers.ReaderError as failure:
        if not any(word in str(failure) for word in words):
            raise Defect(f"mdb-reader failed otherwise than with {words}: {failure}")
        return
    raise Defect("mdb-reader read the file without an error")


def rows_lost(path, database, table):
    """mdbtools reads fewer rows of the table than were written, and says why, if at all."""
    want = next(t for t in expected(database)["tables"] if t["name"] == table)
    types = [c["type"] for c in want["columns"]]
    rows, warnings = readers.mdbtools_rows(path, table, types)
    if len(rows) >= len(want["rows"]):
        raise Defect(f"mdbtools read {len(rows)} rows of {table}, {len(want['rows'])} written")
    return warnings


def jet3(path, database):
    _, plain = header(path)
    if plain[0x14] != jetheader.VERSION_JET3:
        raise Defect(f"version byte {plain[0x14]}, not Jet 3's 0")
    out, _ = readers.run(["mdb-ver", path])
    if out.strip() != "JET3":
        raise Defect(f"mdb-ver says {out.strip()!r}")
    # A whole Access 97 file, which mdbtools reads in the code page its header names. (mdb-reader
    # reads Jet 3 text as code page 1252, so it cannot check the Turkish letters.)
    checks.check_mdbtools(path, database)


def encrypted(path, database):
    data, plain = header(path)
    key = int.from_bytes(plain[jetheader.ENCODING_KEY_OFFSET : jetheader.ENCODING_KEY_OFFSET + 4], "little")
    if key == 0:
        raise Defect("the header's encoding key is 0")
    if data[jf.CATALOGUE_PAGE * jf.JET4.page_size] == jf.PAGE_TABLE_DEFINITION:
        raise Defect("the catalogue page lies on disk as it is, not encoded")
    checks.check_mdbtools(path, database)
    checks.check_mdbreader(path, database)


def whole(path, database):
    checks.check_mdbtools(path, database)
    checks.check_mdbreader(path, database)


def missing_column(path, database):
    names = [c["name"] for c in readers.mdbtools_schema(path)[DAMAGED_TABLE]]
    if "f_resim" in names or "f_kelime" not in names:
        raise Defect(f"columns {names}")
    whole(path, database)


def truncated(path, database):
    if os.path.getsize(path) % jf.JET4.page_size == 0:
        raise Defect("the file ends on a page boundary")
    lost = []
    for table in expected(database)["tables"]:
        types = [c["type"] for c in table["columns"]]
        try:
            rows, warnings = readers.mdbtools_rows(path, table["name"], types)
        except readers.ReaderError:
            lost.append(table["name"])
            continue
        if warnings or len(rows) != len(table["rows"]):
            lost.append(table["name"])
    if not lost:
        raise Defect("mdbtools read every table in full")
    # A page past the end, or a row that runs past the end of the file.
    mdbreader_fails(path, "does not exist", "out of range")


def damaged_page_type(path, database):
    warnings = rows_lost(path, database, DAMAGED_TABLE)
    if "doesn't match" not in warnings:
        raise Defect(f"mdbtools did not warn of the page: {warnings!r}")
    mdbreader_fails(path, "Wrong page type")


def damaged_offsets(path, database):
    rows_lost(path, database, DAMAGED_TABLE)
    mdbreader_fails(path, "out of range")


def damaged_long_value(path, database):
    want = next(t for t in expected(database)["tables"] if t["name"] == DAMAGED_TABLE)
    written = want["rows"][2][3]
    rows, warnings = readers.mdbtools_rows(path, DAMAGED_TABLE, [c["type"] for c in want["columns"]])
    found = rows[2][3]
    if len(found) >= len(written) or not written.startswith(found):
        raise Defect(f"mdbtools read {len(found)} of the description's {len(written)} characters")
    if "incorrect memo length" not in warnings:
        raise Defect(f"mdbtools did not warn of the memo: {warnings!r}")
    seen = next(t for t in readers.mdbreader_read(path)["tables"] if t["name"] == DAMAGED_TABLE)
    if seen["rows"][2][3] != found:
        raise Defect("mdb-reader read the cut description otherwise than mdbtools")


def damaged_catalogue(path, database):
    try:
        readers.run(["mdb-tables", "-1", path])
    except readers.ReaderError as failure:
        if "not a valid table definition page" not in str(failure):
            raise Defect(f"mdb-tables failed otherwise: {failure}")
    else:
        raise Defect("mdb-tables listed the tables")
    mdbreader_fails(path, "Wrong page type")


CHECKS = {
    "jet3": jet3,
    "encrypted": encrypted,
    "password": whole,
    "truncated": truncated,
    "damaged-page-type": damaged_page_type,
    "damaged-offsets": damaged_offsets,
    "damaged-long-value": damaged_long_value,
    "damaged-catalogue": damaged_catalogue,
    "missing-column": missing_column,
}


def check(name, path, database):
    if name not in CHECKS:
        raise Defect(f"no defect check for fixture {name!r}")
    CHECKS[name](path, database)
