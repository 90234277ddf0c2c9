"""Two independent readers of Jet files, each giving what it finds in the shape of
jetmodel.expected(): mdbtools' command-line tools and the npm package mdb-reader."""
import csv
import io
import json
import os
import re
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ORACLES = os.path.join(ROOT, "tests", "oracles")
# Pictures and memos of a megabyte come out of mdb-export as single fields.
csv.field_size_limit(sys.maxsize)

# mdb-schema's PostgreSQL types for the writer's column types.
POSTGRES_TYPES = {
    "SERIAL": "autonumber",
    "INTEGER": "long",
    "SMALLINT": "integer",
    "VARCHAR": "text",
    "TEXT": "memo",
    "BYTEA": "ole",
    "TIMESTAMP WITHOUT TIME ZONE": "datetime",
}


class ReaderError(Exception):
    pass


def run(command):
    try:
        done = subprocess.run(command, capture_output=True)
    except FileNotFoundError:
        package = "nodejs" if command[0] == "node" else "mdbtools"
        raise ReaderError(f"{command[0]} is missing (Debian package {package})") from None
    if done.returncode != 0:
        error = done.stderr.decode(errors="replace")
        raise ReaderError(f"{' '.join(command)} failed ({done.returncode}): {error}")
    return done.stdout.decode("utf-8"), done.stderr.decode("utf-8", errors="replace")


def mdbtools_schema(path):
    """Per table, its columns as (name, type, size) from mdb-schema's PostgreSQL output, which
    writes table names in lower case."""
    out, _ = run(["mdb-schema", "--indexes", "--no-relations", path, "postgres"])
    tables = {}
    for name, body in re.findall(r'CREATE TABLE IF NOT EXISTS "(.*?)"\n \((.*?)\n\);', out, re.S):
        columns = []
        for column, kind in re.findall(r'^\t"(.*?)"\t+(.*?),? ?$', body, re.M):
            size = re.match(r"(.*?) \((\d+)\)$", kind)
            if size:
                kind, size = size.group(1), int(size.group(2))
            else:
                size = 0
            columns.append({"name": column, "type": POSTGRES_TYPES.get(kind, kind), "size": size})
        tables[name] = columns
    return tables


def mdbtools_primary_keys(path):
    """Per table (in lower case), the column of its primary key, from mdb-schema."""
    out, _ = run(["mdb-schema", "--indexes", "--no-relations", path, "postgres"])
    return dict(re.findall(r'ALTER TABLE "(.*?)" ADD CONSTRAINT ".*?" PRIMARY KEY \("(.*?)"\);', out))


def mdbtools_properties(path, table):
    """The properties mdb-prop prints for a table: per block (the table's is named ""), each
    property's value as text."""
    out, warnings = run(["mdb-prop", path, table])
    blocks = {}
    if out.strip() == "No properties.":
        return blocks
    for text in out.split("\n\n"):
        lines = [line for line in text.split("\n") if line]
        if not lines:
            continue
        name = lines[0].removeprefix("name: ")
        pairs = (line.strip().split(": ", 1) for line in lines[1:])
        blocks["" if name == "(none)" else name] = {key: value for key, value in pairs}
    return blocks


def mdbtools_rows(path, table, types):
    """The table's rows from mdb-export: numbers as int, binary values as bytes in {"hex": ...}."""
    out, warnings = run(["mdb-export", "-H", "-b", "hex", path, table])
    rows = []
    for record in csv.reader(io.StringIO(out, newline="")):
        row = []
        for kind, field in zip(types, record):
            if field == "":
                row.append(None)
            elif kind in ("long", "autonumber", "integer", "byte", "boolean"):
                row.append(int(field))
            elif kind in ("ole", "binary"):
                row.append({"hex": field.lower()})
            else:
                row.append(field)
        rows.append(row)
    if warnings:
        warnings = f"{table}: {warnings}"
    return rows, warnings


def mdbtools_read(path):
    """What mdbtools finds: user table names from mdb-tables, their columns from mdb-schema and
    rows from mdb-export, the names of the system tables besides the catalogue, and every warning
    the tools printed."""
    out, warnings = run(["mdb-tables", "-1", path])
    names = [line for line in out.split("\n") if line]
    out, _ = run(["mdb-tables", "-S", "-1", path])
    system = [line for line in out.split("\n") if line and line not in names and line != "MSysObjects"]
    schema = mdbtools_schema(path)
    tables = []
    for name in names:
        columns = schema.get(name.lower(), [])
        rows, more = mdbtools_rows(path, name, [c["type"] for c in columns])
        warnings += more
        tables.append({"name": name, "columns": columns, "rows": rows})
    return {"tables": tables, "system": system, "warnings": warnings}


def mdbreader_installed():
    return os.path.isdir(os.path.join(ORACLES, "node_modules", "mdb-reader"))


def mdbreader_read(path):
    """What mdb-reader finds (tests/oracles/read_mdb.mjs); column types in its own names."""
    if not mdbreader_installed():
        raise ReaderError("mdb-reader is not installed: run `npm ci` in tests/oracles "
                          "(scripts/test.sh does)")
    out, _ = run(["node", os.path.join(ORACLES, "read_mdb.mjs"), path])
    return json.loads(out)
