"""Rows of a table: the column layout and the bytes of one row.

A row holds the column count, the fixed-length columns at their offsets, the data of the
variable-length columns one after the other, then, read from the end: the null mask (a bit per
column, 1 for a value), the count of variable columns, their offsets from the row start (the
first column's nearest the count) and the offset where their data ends. Jet 4.0 writes counts
and offsets in 2 bytes. Jet 3 in 1, with a jump table between the offsets and the count: for
each multiple of 256 that the offsets reach, the first column whose offset reaches it.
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

    def __init__(self, columns, fmt):
        self.columns = columns
        self.fmt = fmt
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


def text_bytes(column, value, fmt):
    """The stored form of a text or memo value: Jet 3 keeps code page 1254, Jet 4.0 Unicode."""
    text = plain(value)
    if fmt is jf.JET3:
        data = text.encode("cp1254")
        if column.type == jf.TYPE_TEXT and len(data) > column.size:
            raise ValueError(f"column {column.name}: {text!r} is longer than {column.size} characters")
        return data
    compress = value.compress if isinstance(value, Value) else None
    if column.type == jf.TYPE_TEXT and len(jettext.ucs2(text)) > 2 * column.size:
        raise ValueError(f"column {column.name}: {text!r} is longer than {column.size} characters")
    limit = jettext.MEMO_COMPRESSION_LIMIT if column.type == jf.TYPE_MEMO else None
    return jettext.encode(text, compress, limit)


def long_value_field(value, data, store, fmt):
    """The 12 bytes a memo or OLE column keeps in the row, followed by the data when inline."""
    storage = value.storage if isinstance(value, Value) else None
    if storage is None:
        if len(data) <= INLINE_LIMIT:
            storage = "inline"
        elif len(data) <= fmt.max_row_size:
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


def var_bytes(column, value, store, fmt):
    kind = column.type
    if kind == jf.TYPE_TEXT:
        return text_bytes(column, value, fmt)
    if kind == jf.TYPE_BINARY:
        data = bytes(plain(value))
        if len(data) > column.size:
            raise ValueError(f"column {column.name}: {len(data)} bytes exceed {column.size}")
        return data
    if kind == jf.TYPE_MEMO:
        return long_value_field(value, text_bytes(column, value, fmt), store, fmt)
    if kind == jf.TYPE_OLE:
        return long_value_field(value, bytes(plain(value)), store, fmt)
    raise ValueError(f"column {column.name}: no variable layout for type {kind}")


def row_bytes(layout, row, store):
    """The bytes of one row; its memo and OLE values that leave the row go to the store."""
    columns = layout.columns
    fmt = layout.fmt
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
    out = bytearray(len(columns).to_bytes(fmt.count_size, "little")) + fixed
    var_columns = layout.var_columns
    if not var_columns:
        return bytes(out + null_mask)
    offsets = []
    for column in var_columns:
        offsets.append(len(out))
        value = row.get(column.name)
        if plain(value) is not None:
            out += var_bytes(column, value, store, fmt)
    offsets.append(len(out))
    if fmt is jf.JET3:
        out += jet3_trailer(offsets, len(null_mask))
    else:
        for offset in [offsets[-1]] + offsets[-2::-1]:
            out += jf.u16(offset)
        out += jf.u16(len(var_columns))
    out += null_mask
    if len(out) > fmt.max_row_size:
        raise ValueError(f"a row of {len(out)} bytes does not fit a page")
    return bytes(out)


def jet3_trailer(offsets, mask_size):
    """The end of the data, the offsets' low bytes, the jump table and the count of a Jet 3 row.

    A reader takes (row length - 1) // 256 bytes for the jump table; when the end of the data
    lies below that many multiples of 256, the entry farthest from the count is a dummy (0xFF).
    """
    end = offsets[-1]
    count = len(offsets) - 1
    jumps = [next(i for i, o in enumerate(offsets) if o >= 256 * (k + 1)) for k in range(end // 256)]
    stored = len(jumps)
    if (end + 1 + count + stored + 1 + mask_size - 1) // 256 > stored:
        stored += 1
    if (end + 1 + count + stored + 1 + mask_size - 1) // 256 != stored:
        raise ValueError("this Jet 3 row cannot have a consistent jump table")
    out = bytearray((end & 0xFF,))
    out += bytes(offset & 0xFF for offset in reversed(offsets[:-1]))
    out += b"\xff" * (stored - len(jumps))
    out += bytes(reversed(jumps))
    out.append(count)
    return bytes(out)
