"""Constants of the Jet 4.0 file format and little-endian packing helpers.

The layout follows the format notes that ship with mdbtools (HACKING.md) and its headers.
"""
import struct

PAGE_SIZE = 4096

# First byte of every page.
PAGE_DATABASE = 0x00
PAGE_DATA = 0x01
PAGE_TABLE_DEFINITION = 0x02
PAGE_USAGE_BITMAP = 0x05

# Data and long-value pages: type, 0x01, free space, owner, 4 unknown bytes, row count, offsets.
DATA_ROW_COUNT_OFFSET = 12
DATA_HEADER_SIZE = 14
# A row offset with both high bits set marks a deleted row: mdbtools and mdb-reader skip rows
# with 0x4000, Jackcess reads 0x8000 as the deleted flag.
ROW_DELETED_FLAGS = 0xC000
MAX_ROWS_PER_PAGE = 255

# A long-value row chained to the next one starts with the next row's page and row.
LVAL_CHAIN_POINTER_SIZE = 4
# The largest row a page can hold: everything but the header and one offset.
MAX_ROW_SIZE = PAGE_SIZE - DATA_HEADER_SIZE - 2

# The 12-byte field that a memo or OLE column keeps in the row: length (24 bits), storage flag,
# page and row of the long value, 4 unused bytes.
LONG_VALUE_FIELD_SIZE = 12
LONG_VALUE_INLINE = 0x80
LONG_VALUE_SINGLE_PAGE = 0x40
LONG_VALUE_CHAINED = 0x00

# Column types.
TYPE_BOOLEAN = 0x01
TYPE_BYTE = 0x02
TYPE_INTEGER = 0x03
TYPE_LONG = 0x04
TYPE_CURRENCY = 0x05
TYPE_SINGLE = 0x06
TYPE_DOUBLE = 0x07
TYPE_DATETIME = 0x08
TYPE_BINARY = 0x09
TYPE_TEXT = 0x0A
TYPE_OLE = 0x0B
TYPE_MEMO = 0x0C
TYPE_GUID = 0x0F

# Bytes a fixed-length column takes in a row (booleans live in the null mask).
FIXED_SIZES = {
    TYPE_BOOLEAN: 0,
    TYPE_BYTE: 1,
    TYPE_INTEGER: 2,
    TYPE_LONG: 4,
    TYPE_CURRENCY: 8,
    TYPE_SINGLE: 4,
    TYPE_DOUBLE: 8,
    TYPE_DATETIME: 8,
    TYPE_GUID: 16,
}
LONG_VALUE_TYPES = (TYPE_MEMO, TYPE_OLE)
TEXT_TYPES = (TYPE_TEXT, TYPE_MEMO)

# Column flags.
COLUMN_FIXED = 0x01
COLUMN_UPDATABLE = 0x02
COLUMN_AUTO_LONG = 0x04
# Column flag byte after the flags: the text column stores compressed Unicode.
COLUMN_COMPRESSED_UNICODE = 0x01

# Sort order of text columns: "General".
SORT_GENERAL = 0x0409

# Table definition page.
TABLE_USER = 0x4E
TABLE_SYSTEM = 0x53
TDEF_COLUMNS_START = 63
TDEF_COLUMN_ENTRY_SIZE = 25
TDEF_USAGE_MAP_OFFSET = 55
TDEF_FREE_MAP_OFFSET = 59

# The system catalogue's definition is always page 2.
CATALOGUE_PAGE = 2

# Usage maps: type 0 holds a start page and a bitmap in the map row itself (64 bytes in all);
# type 1 lists pages of type 0x05, each a bitmap of (page size - 4) * 8 pages.
MAP_INLINE = 0x00
MAP_REFERENCE = 0x01
MAP_INLINE_ROW_SIZE = 64
MAP_INLINE_PAGES = (MAP_INLINE_ROW_SIZE - 5) * 8
MAP_PAGE_BITS = (PAGE_SIZE - 4) * 8


def u8(value):
    return struct.pack("<B", value)


def u16(value):
    return struct.pack("<H", value)


def u32(value):
    return struct.pack("<I", value)


def i32(value):
    return struct.pack("<i", value)


def page_row(page, row):
    """The 32-bit pointer to a row: page number in the upper 24 bits, row in the lowest 8."""
    return (page << 8) | row
