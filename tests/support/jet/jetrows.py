"""Rows of a Jet 4.0 table: the column layout and the bytes of one row.

A row holds the column count (2 bytes), the fixed-length columns at their offsets, the data of
the variable-length columns one after the other, then, read from the end: the null mask (a bit
per column, 1 for a value), the count of variable columns (2 bytes), their offsets from the row
start (the first column's nearest the count) and the offset where their data ends.
"""
import datetime
import struct
import uuid

import jetformat as jf
import jettext
from jetmodel import Value, plain

# Access keeps a memo or OLE value in the row up to this many bytes, on a page of its own
# beyond, and in a chain of pages when it outgrows one.
INLINE_LIMIT = 1024
EPOCH = datetime.datetime(1899, 12, 30)


class Layout:
    """Where each column of a table lies in its rows."""

    def __init__(self, columns):
        self.columns = columns
        self.fixed_offset = {}
        self.var_index = {}
        offset = 0
        for column in columns:
            if column.fixed:
                self.fixed_offset[column.name] = offset
                offset += jf.FIXED_SIZES[column.type]
            else:
                self.var_index[column.name] = len(self.var_index)
        self.fixed_size = offset

    @property
    def var_columns(self):
        return [c for c in self.columns if not c.fixed]


def _days(value):
    if isinstance(value, datetime.datetime):
        return (value - EPOCH).total_seconds() / 86400
    return float(value)


def fixed_bytes(column, value):
    kind = column.type
    if kind == jf.TYPE_BYTE:
        return struct.pack("<B", value)
    if kind == jf.TYPE_INTEGER:
        return struct.pack("<h", value)
    if kind == jf.TYPE_LONG:
        return struct.pack("<i", value)
    if kind == jf.TYPE_CURRENCY:
        return struct.pack("<q", round(value * 10000))
    if kind == jf.TYPE_SINGLE:
        return struct.pack("<f", value)
    if kind in (jf.TYPE_DOUBLE, jf.TYPE_DATETIME):
        return struct.pack("<d", _days(value))
    if kind == jf.TYPE_GUID:
        return uuid.UUID(value).bytes_le
    raise ValueError(f"column {column.name}: no fixed layout for type {kind}")


def text_bytes(column, value):
    """The stored form of a text or memo value."""
    text = plain(value)
    compress = value.compress if isinstance(value, Value) else None
    if column.type == jf.TYPE_TEXT and len(jettext.ucs2(text)) > 2 * column.size:
        raise ValueError(f"column {column.name}: {text!r} is longer than {column.size} characters")
    limit = jettext.MEMO_COMPRESSION_LIMIT if column.type == jf.TYPE_MEMO else None
    return jettext.encode(text, compress, limit)


def long_value_field(value, data, store):
    """The 12 bytes a memo or OLE column keeps in the row, followed by the data when inline."""
    storage = value.storage if isinstance(value, Value) else None
    if storage is None:
        if len(data) <= INLINE_LIMIT:
            storage = "inline"
        elif len(data) <= jf.MAX_ROW_SIZE:
            storage = "single"
        else:
            storage = "chained"
    if storage == "inline":
        flag, pointer = jf.LONG_VALUE_INLINE, 0
    elif storage == "single":
        flag, pointer = jf.LONG_VALUE_SINGLE_PAGE, jf.page_row(*store.single(data))
    else:
        flag, pointer = jf.LONG_VALUE_CHAINED, jf.page_row(*store.chained(data))
    if len(data) >= 1 << 24:
        raise ValueError("a long value is limited to 16 MB here")
    head = jf.u32(len(data) | (flag << 24)) + jf.u32(pointer) + bytes(4)
    return head + (data if storage == "inline" else b"")


def var_bytes(column, value, store):
    kind = column.type
    if kind == jf.TYPE_TEXT:
        return text_bytes(column, value)
    if kind == jf.TYPE_BINARY:
        data = bytes(plain(value))
        if len(data) > column.size:
            raise ValueError(f"column {column.name}: {len(data)} bytes exceed {column.size}")
        return data
    if kind == jf.TYPE_MEMO:
        return long_value_field(value, text_bytes(column, value), store)
    if kind == jf.TYPE_OLE:
        return long_value_field(value, bytes(plain(value)), store)
    raise ValueError(f"column {column.name}: no variable layout for type {kind}")


def row_bytes(layout, row, store):
    """The bytes of one row; its memo and OLE values that leave the row go to the store."""
    columns = layout.columns
    null_mask = bytearray((len(columns) + 7) // 8)
    fixed = bytearray(layout.fixed_size)
    for number, column in enumerate(columns):
        value = row.get(column.name)
        if column.type == jf.TYPE_BOOLEAN:
            present = bool(plain(value))
        else:
            present = plain(value) is not None
        if present:
            null_mask[number // 8] |= 1 << (number % 8)
        if column.fixed and present and column.type != jf.TYPE_BOOLEAN:
            at = layout.fixed_offset[column.name]
            data = fixed_bytes(column, plain(value))
            fixed[at : at + len(data)] = data
    out = bytearray(jf.u16(len(columns))) + fixed
    var_columns = layout.var_columns
    if not var_columns:
        return bytes(out + null_mask)
    offsets = []
    for column in var_columns:
        offsets.append(len(out))
        value = row.get(column.name)
        if plain(value) is not None:
            out += var_bytes(column, value, store)
    offsets.append(len(out))
    out += jf.u16(offsets[-1])
    for offset in reversed(offsets[:-1]):
        out += jf.u16(offset)
    out += jf.u16(len(var_columns)) + null_mask
    if len(out) > jf.MAX_ROW_SIZE:
        raise ValueError(f"a row of {len(out)} bytes does not fit a page")
    return bytes(out)
