"""The table definition page: counts, usage map pointers, column entries and column names."""
import jetformat as jf
import jettext


def column_entry(column, number, layout):
    entry = bytearray(jf.TDEF_COLUMN_ENTRY_SIZE)
    entry[0] = column.type
    entry[5:7] = jf.u16(number)
    entry[7:9] = jf.u16(0 if column.fixed else layout.var_index[column.name])
    entry[9:11] = jf.u16(number)
    if column.type in jf.TEXT_TYPES:
        entry[11:13] = jf.u16(jf.SORT_GENERAL)
        entry[16] = jf.COLUMN_COMPRESSED_UNICODE
    flags = jf.COLUMN_UPDATABLE
    if column.fixed:
        flags |= jf.COLUMN_FIXED
    if column.autonumber:
        flags |= jf.COLUMN_AUTO_LONG
    entry[15] = flags
    entry[21:23] = jf.u16(layout.fixed_offset.get(column.name, 0))
    if column.fixed:
        size = jf.FIXED_SIZES[column.type]
    elif column.type == jf.TYPE_TEXT:
        size = 2 * column.size
    elif column.type == jf.TYPE_BINARY:
        size = column.size
    else:
        size = 0
    entry[23:25] = jf.u16(size)
    return bytes(entry)


def definition_page(table, layout, usage_map, free_map, autonumber):
    """The page of a table's definition, given the page-and-row pointers of its two maps."""
    columns = table.columns
    var_count = len(layout.var_columns)
    body = bytearray()
    body += jf.u32(0)  # length of the definition, filled in below
    body += jf.u32(0)
    body += jf.u32(len(table.live_rows()))
    body += jf.u32(autonumber)
    body += jf.u8(1 if any(c.autonumber for c in columns) else 0) + bytes(3)
    body += jf.u32(0) + bytes(8)
    body += jf.u8(jf.TABLE_SYSTEM if table.system else jf.TABLE_USER)
    body += jf.u16(len(columns)) + jf.u16(var_count) + jf.u16(len(columns))
    body += jf.u32(0) + jf.u32(0)  # logical and real indexes
    body += jf.u32(usage_map) + jf.u32(free_map)
    for number, column in enumerate(columns):
        body += column_entry(column, number, layout)
    for column in columns:
        name = jettext.ucs2(column.name)
        body += jf.u16(len(name)) + name
    body += jf.u16(0xFFFF)
    page = bytearray(jf.PAGE_SIZE)
    used = 8 + len(body)
    if used > jf.PAGE_SIZE:
        raise ValueError(f"the definition of {table.name} does not fit one page")
    body[0:4] = jf.u32(len(body))
    page[0:2] = bytes((jf.PAGE_TABLE_DEFINITION, 0x01))
    page[2:4] = jf.u16(jf.PAGE_SIZE - used - 8 if used + 8 <= jf.PAGE_SIZE else 0)
    page[8:used] = body
    return bytes(page)
