"""Constants of the Jet 4.0 and Jet 3 file formats and little-endian packing helpers.

The layout follows the format notes that ship with mdbtools (HACKING.md) and its headers.
"""
import struct
from dataclasses import dataclass


@dataclass(frozen=True)
class Format:
    """What differs between Jet 3 (Access 97) and Jet 4.0 (Access 2000) in the pages written here."""

    version: int  # the version byte of page 0
    page_size: int
    row_count_offset: int  # where a data page keeps its row count; the row offsets follow
    count_size: int  # bytes of a row's column count and of its variable-column count
    map_inline_row_size: int  # a usage map of type 0, start page and bitmap included

    @property
    def data_header_size(self):
        return self.row_count_offset + 2

    @property
    def max_row_size(self):
        """The largest row a page can hold: everything but the header and one offset."""
        return self.page_size - self.data_header_size - 2

    @property
    def map_inline_pages(self):
        return (self.map_inline_row_size - 5) * 8

    @property
    def map_page_bits(self):
        """Pages that one usage bitmap page (type 0x05) maps."""
        return (self.page_size - 4) * 8


JET4 = Format(version=0x01, page_size=4096, row_count_offset=12, count_size=2, map_inline_row_size=64)
JET3 = Format(version=0x00, page_size=2048, row_count_offset=8, count_size=1, map_inline_row_size=128)
FORMATS = {3: JET3, 4: JET4}

# First byte of every page.
PAGE_DATABASE = 0x00
PAGE_DATA = 0x01
PAGE_TABLE_DEFINITION = 0x02
PAGE_USAGE_BITMAP = 0x05

# Data and long-value pages: type, 0x01, free space, owner, (Jet 4.0: 4 unknown bytes), row
# count, row offsets.
# Flags in the high bits of a row offset. A row that grew too big for its page on an update moved
# to another page: its old place keeps a 4-byte pointer (row number, then the 3-byte page) marked
# 0x4000, its new place is marked 0x8000. A deleted row has both. Scanning pages, mdbtools and
# mdb-reader skip rows marked 0x4000 and Jackcess (which follows the pointers) rows marked 0x8000,
# so each reader finds a moved row once.
ROW_DELETED_FLAGS = 0xC000
ROW_MOVED_POINTER = 0x4000
ROW_MOVED_DATA = 0x8000
MAX_ROWS_PER_PAGE = 255

# A long-value row chained to the next one starts with the next row's page and row.
LVAL_CHAIN_POINTER_SIZE = 4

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

# The system catalogue's definition is always page 2.
CATALOGUE_PAGE = 2

# Usage maps: type 0 holds a start page and a bitmap in the map row itself; type 1 lists pages
# of type 0x05, each a bitmap of (page size - 4) * 8 pages.
MAP_INLINE = 0x00
MAP_REFERENCE = 0x01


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
