"""The properties of a table and its columns, as the catalogue keeps them in its LvProp column.

The value starts with "MR2\\0" (Jet 4.0), then chunks of a 4-byte length (the chunk's own
included) and a 2-byte type. The chunk of type 0x80 lists the property names (2-byte length,
UCS-2); one chunk of type 0x00 holds the table's properties and one of type 0x01 each column's:
a 4-byte length, the column's name (2-byte length, UCS-2; none for the table), then per property
a 2-byte length (its own included), a flag byte, the value's column type, the name's number in
the list, the value's length (2 bytes) and the value.
"""
import struct

import jetformat as jf
import jettext

TABLE_CHUNK = 0x00
COLUMN_CHUNK = 0x01
NAMES_CHUNK = 0x80


def typed(value):
    """The column type and bytes of a property value: a yes/no, a 16-bit number or a text."""
    if isinstance(value, bool):
        return jf.TYPE_BOOLEAN, b"\xff" if value else b"\x00"
    if isinstance(value, int):
        return jf.TYPE_INTEGER, struct.pack("<h", value)
    return jf.TYPE_TEXT, jettext.ucs2(value)


def chunk(kind, data):
    return jf.u32(6 + len(data)) + jf.u16(kind) + data


def block(name, properties, numbers):
    named = jettext.ucs2(name)
    entries = b""
    for key, value in properties.items():
        kind, data = typed(value)
        entries += jf.u16(8 + len(data)) + bytes((0, kind)) + jf.u16(numbers[key]) + jf.u16(len(data)) + data
    body = jf.u16(len(named)) + named + entries
    return jf.u32(4 + len(body)) + body


def blob(table):
    """The LvProp value of a table, or None when neither it nor a column has properties."""
    columns = [c for c in table.columns if c.properties]
    if not table.properties and not columns:
        return None
    names = []
    for properties in [table.properties] + [c.properties for c in columns]:
        names += [key for key in properties if key not in names]
    numbers = {name: number for number, name in enumerate(names)}
    listed = b"".join(jf.u16(len(jettext.ucs2(n))) + jettext.ucs2(n) for n in names)
    out = b"MR2\x00" + chunk(NAMES_CHUNK, listed)
    out += chunk(TABLE_CHUNK, block("", table.properties, numbers))
    for column in columns:
        out += chunk(COLUMN_CHUNK, block(column.name, column.properties, numbers))
    return out
