"""The table definition page: counts, usage map pointers, column entries and column names."""
import jetformat as jf
import jettext

# Jet 3 text columns name their code page: 1254, Turkish.
TURKISH_CODE_PAGE = 1254


def column_size(column, fmt):
    if column.fixed:
        return jf.FIXED_SIZES[column.type]
    if column.type == jf.TYPE_TEXT:
        return column.size if fmt is jf.JET3 else 2 * column.size
    if column.type == jf.TYPE_BINARY:
        return column.size
    return 0


def column_flags(column):
    flags = jf.COLUMN_UPDATABLE
    if column.fixed:
        flags |= jf.COLUMN_FIXED
    if column.autonumber:
        flags |= jf.COLUMN_AUTO_LONG
    return flags


def column_entry(column, number, layout):
    """Jet 4.0's 25 bytes: type, 4 unknown, number, variable index, number, sort order and its
    version, flags, more flags, 4 unknown, fixed offset, size."""
    entry = bytearray(25)
    entry[0] = column.type
    entry[5:7] = jf.u16(number)
    entry[7:9] = jf.u16(0 if column.fixed else layout.var_index[column.name])
    entry[9:11] = jf.u16(number)
    if column.type in jf.TEXT_TYPES:
        entry[11:13] = jf.u16(jf.SORT_GENERAL)
        entry[16] = jf.COLUMN_COMPRESSED_UNICODE
    entry[15] = column_flags(column)
    entry[21:23] = jf.u16(layout.fixed_offset.get(column.name, 0))
    entry[23:25] = jf.u16(column_size(column, jf.JET4))
    return bytes(entry)


def column_entry3(column, number, layout):
    """Jet 3's 18 bytes: type, number, variable index, number, sort order, code page,
    2 unknown, flags, fixed offset, size."""
    entry = bytearray(18)
    entry[0] = column.type
    entry[1:3] = jf.u16(number)
    entry[3:5] = jf.u16(0 if column.fixed else layout.var_index[column.name])
    entry[5:7] = jf.u16(number)
    if column.type in jf.TEXT_TYPES:
        entry[7:9] = jf.u16(jf.SORT_GENERAL)
        entry[9:11] = jf.u16(TURKISH_CODE_PAGE)
    entry[13] = column_flags(column)
    entry[14:16] = jf.u16(layout.fixed_offset.get(column.name, 0))
    entry[16:18] = jf.u16(column_size(column, jf.JET3))
    return bytes(entry)


def definition_page(table, layout, usage_map, free_map, autonumber, index=None):
    """The page of a table's definition, given the page-and-row pointers of its two maps and the
    parts of its index (see jetindex.definitions), if it has one."""
    fmt = layout.fmt
    columns = table.columns
    body = bytearray(jf.u32(0))  # length of the definition, filled in below
    if fmt is jf.JET4:
        body += jf.u32(0)
    body += jf.u32(table.declared_rows())
    body += jf.u32(autonumber)
    if fmt is jf.JET4:
        body += jf.u8(1 if any(c.autonumber for c in columns) else 0) + bytes(3)
        body += jf.u32(0) + bytes(8)
    body += jf.u8(jf.TABLE_SYSTEM if table.system else jf.TABLE_USER)
    body += jf.u16(len(columns)) + jf.u16(len(layout.var_columns)) + jf.u16(len(columns))
    indexes = 1 if index else 0
    body += jf.u32(indexes) + jf.u32(indexes)  # logical and real indexes
    body += jf.u32(usage_map) + jf.u32(free_map)
    if index:
        body += index[0]
    entry = column_entry if fmt is jf.JET4 else column_entry3
    for number, column in enumerate(columns):
        body += entry(column, number, layout)
    for column in columns:
        if fmt is jf.JET4:
            name = jettext.ucs2(column.name)
            body += jf.u16(len(name)) + name
        else:
            name = column.name.encode("cp1254")
            body += jf.u8(len(name)) + name
    if index:
        body += b"".join(index[1:])
    body += jf.u16(0xFFFF)
    used = 8 + len(body)
    if used > fmt.page_size:
        raise ValueError(f"the definition of {table.name} does not fit one page")
    body[0:4] = jf.u32(len(body))
    page = bytearray(fmt.page_size)
    page[0:2] = bytes((jf.PAGE_TABLE_DEFINITION, 0x01))
    if fmt is jf.JET4:
        page[2:4] = jf.u16(max(fmt.page_size - used - 8, 0))
    else:
        page[2:4] = b"VC"
    page[8:used] = body
    return bytes(page)
