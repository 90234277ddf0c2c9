"""Pages that hold rows (data, long-value and usage-map pages), long values and usage maps."""
import jetformat as jf

LVAL_OWNER = b"LVAL"


class RowPage:
    """A page of rows: the header, the row offset table from the top, the rows from the bottom.

    Row 0 ends at the end of the page, each later row ends where the one before it starts.
    """

    def __init__(self, fmt, number, owner):
        self.fmt = fmt
        self.number = number
        self.owner = owner if isinstance(owner, bytes) else jf.u32(owner)
        self.rows = []
        self.flags = []

    def used(self):
        return self.fmt.data_header_size + sum(2 + len(row) for row in self.rows)

    def free_space(self):
        return self.fmt.page_size - self.used()

    def fits(self, size):
        return len(self.rows) < jf.MAX_ROWS_PER_PAGE and self.free_space() >= size + 2

    def add(self, data, flags=0):
        """Adds a row, its offset marked with the flags; returns its number on the page."""
        if not self.fits(len(data)):
            raise ValueError(f"a row of {len(data)} bytes does not fit page {self.number}")
        self.rows.append(bytearray(data))
        self.flags.append(flags)
        return len(self.rows) - 1

    def render(self):
        fmt = self.fmt
        page = bytearray(fmt.page_size)
        page[0:2] = bytes((jf.PAGE_DATA, 0x01))
        page[2:4] = jf.u16(self.free_space())
        page[4:8] = self.owner
        page[fmt.row_count_offset : fmt.data_header_size] = jf.u16(len(self.rows))
        end = fmt.page_size
        for index, (row, flags) in enumerate(zip(self.rows, self.flags)):
            start = end - len(row)
            page[start:end] = row
            offset = start | flags
            at = fmt.data_header_size + 2 * index
            page[at : at + 2] = jf.u16(offset)
            end = start
        return bytes(page)


class PageSet:
    """The pages of a file, numbered as they are allocated."""

    def __init__(self, fmt):
        self.fmt = fmt
        self.pages = {}
        self.count = 0

    def allocate(self):
        self.count += 1
        return self.count - 1

    def row_page(self, owner):
        page = RowPage(self.fmt, self.allocate(), owner)
        self.pages[page.number] = page
        return page

    def put(self, number, data):
        self.pages[number] = data

    def render(self):
        out = []
        for number in range(self.count):
            page = self.pages[number]
            out.append(page.render() if isinstance(page, RowPage) else page)
        return out


class RowWriter:
    """Fills pages of one owner with rows, opening a new page when a row does not fit; the first
    page may be one allocated before."""

    def __init__(self, pages, owner, first=None):
        self.pages = pages
        self.owner = owner
        self.current = first
        self.numbers = [first.number] if first else []

    def add(self, data, flags=0, new_page=False):
        """Adds a row and returns (page, row)."""
        if new_page or self.current is None or not self.current.fits(len(data)):
            self.current = self.pages.row_page(self.owner)
            self.numbers.append(self.current.number)
        return self.current.number, self.current.add(data, flags)

    def row(self, page, row):
        return self.pages.pages[page].rows[row]


class LongValueStore:
    """Long values (memo and OLE data) on pages marked LVAL, as one row or a chain of rows."""

    def __init__(self, pages):
        self.fmt = pages.fmt
        self.rows = RowWriter(pages, LVAL_OWNER)

    def single(self, data):
        """Stores the value as one row (the field's flag 0x40); returns its page and row."""
        if len(data) > self.fmt.max_row_size:
            raise ValueError(f"{len(data)} bytes do not fit one long-value row")
        return self.rows.add(data)

    def chained(self, data):
        """Stores the value as rows that each start with the next one's page and row (flag 0x00)."""
        size = self.fmt.max_row_size - jf.LVAL_CHAIN_POINTER_SIZE
        chunks = [data[i : i + size] for i in range(0, len(data), size)] or [b""]
        places = []
        for chunk in chunks:
            places.append(self.rows.add(bytes(jf.LVAL_CHAIN_POINTER_SIZE) + chunk))
        for (page, row), following in zip(places, places[1:]):
            self.rows.row(page, row)[0:4] = jf.u32(jf.page_row(*following))
        return places[0]


def usage_map(pages, numbers, reference):
    """The row of a usage map that lists the given page numbers.

    Type 0 when the pages fit an inline map from the first one (and reference is false): the
    start page, then a bitmap. Otherwise type 1: pointers to new bitmap pages of type 0x05.
    """
    fmt = pages.fmt
    numbers = sorted(numbers)
    start = numbers[0] if numbers else 0
    if not reference and (not numbers or numbers[-1] - start < fmt.map_inline_pages):
        bitmap = bytearray(fmt.map_inline_row_size - 5)
        for number in numbers:
            bit = number - start
            bitmap[bit // 8] |= 1 << (bit % 8)
        return jf.u8(jf.MAP_INLINE) + jf.u32(start) + bytes(bitmap)
    bits = fmt.map_page_bits
    last_map = numbers[-1] // bits if numbers else 0
    pointers = [0] * (last_map + 1)
    for index in sorted({number // bits for number in numbers}):
        page = bytearray(fmt.page_size)
        page[0:4] = bytes((jf.PAGE_USAGE_BITMAP, 0x01, 0x00, 0x00))
        for number in numbers:
            if number // bits == index:
                bit = number % bits
                page[4 + bit // 8] |= 1 << (bit % 8)
        pointers[index] = pages.allocate()
        pages.put(pointers[index], bytes(page))
    return jf.u8(jf.MAP_REFERENCE) + b"".join(jf.u32(p) for p in pointers)
