"""A primary key index on a Long column (Jet 4.0): leaf pages of sorted entries under, when one
leaf is not enough, an intermediate page with an entry per leaf.

An index page has a 0x1E0-byte header: type (0x04 leaf, 0x03 intermediate), 0x01, free space,
the table's definition page, the previous, next and tail pages, the prefix length, and from 0x1B
a bitmap with a bit set where each entry ends (the first starts at 0x1E0). A leaf entry is 0x7F,
the key (big-endian, sign bit flipped, so that bytes sort as numbers), then the row's page (3
bytes, big-endian) and row number; an intermediate entry adds the child page (4 bytes,
big-endian) and repeats its child's last entry.
"""
import struct

import jetformat as jf

PAGE_LEAF = 0x04
PAGE_INTERMEDIATE = 0x03
MASK_START = 0x1B
ENTRIES_START = 0x1E0
KEY_FLAG_ASCENDING = 0x7F
NAME = "PrimaryKey"
# Unique, and no null keys.
FLAGS = 0x01 | 0x08


def key_bytes(value):
    return struct.pack(">I", (value & 0xFFFFFFFF) ^ 0x80000000)


def leaf_entry(value, page, row):
    return bytes((KEY_FLAG_ASCENDING,)) + key_bytes(value) + page.to_bytes(3, "big") + bytes((row,))


def index_page(kind, tdef_page, entries, previous=0, following=0):
    page = bytearray(jf.JET4.page_size)
    page[0:2] = bytes((kind, 0x01))
    page[4:8] = jf.u32(tdef_page)
    page[8:12] = jf.u32(previous)
    page[12:16] = jf.u32(following)
    end = 0
    for entry in entries:
        end += len(entry)
        page[MASK_START + end // 8] |= 1 << (end % 8)
    data = b"".join(entries)
    page[ENTRIES_START : ENTRIES_START + len(data)] = data
    page[2:4] = jf.u16(jf.JET4.page_size - ENTRIES_START - len(data))
    return bytes(page)


def write(pages, tdef_page, keys):
    """Writes the index pages for (value, page, row) keys; returns the root page and the pages."""
    entries = [leaf_entry(*key) for key in sorted(keys)]
    room = (jf.JET4.page_size - ENTRIES_START) // len(leaf_entry(0, 0, 0))
    groups = [entries[i : i + room] for i in range(0, len(entries), room)] or [[]]
    numbers = [pages.allocate() for _ in groups]
    for i, (number, group) in enumerate(zip(numbers, groups)):
        previous = numbers[i - 1] if i else 0
        following = numbers[i + 1] if i + 1 < len(numbers) else 0
        pages.put(number, index_page(PAGE_LEAF, tdef_page, group, previous, following))
    if len(numbers) == 1:
        return numbers[0], numbers
    tops = [group[-1] + struct.pack(">I", number) for number, group in zip(numbers, groups)]
    if len(tops) * len(tops[0]) > jf.JET4.page_size - ENTRIES_START:
        raise ValueError("an index this large needs more than two levels")
    root = pages.allocate()
    pages.put(root, index_page(PAGE_INTERMEDIATE, tdef_page, tops))
    return root, numbers + [root]


def definitions(column_number, row_count, usage_map, root):
    """The index's parts of the table definition: the 12 bytes after the fixed header, the
    52-byte index description (after the column names), the 28-byte logical index entry and
    the name."""
    counts = jf.u32(0) + jf.u32(row_count) + jf.u32(0)
    columns = jf.u16(column_number) + b"\x01" + (b"\xff\xff\x00" * 9)
    real = bytearray(jf.u32(0) + columns + jf.u32(usage_map) + jf.u32(root) + bytes(10))
    # Readers disagree on where the flags lie: right after the first page, or 4 bytes later.
    real[42] = real[46] = FLAGS
    # Index number 0 on real index 0, no foreign key (-1, page 0, no cascades), a primary key.
    logical = jf.u32(0) + jf.u32(0) + jf.u32(0) + b"\x00" + jf.i32(-1) + jf.u32(0) + b"\x00\x00"
    logical += b"\x01" + bytes(4)
    name = NAME.encode("utf-16-le")
    return counts, bytes(real), logical, jf.u16(len(name)) + name
