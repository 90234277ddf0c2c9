"""The Jet writer's own parts: text forms, row pages, usage maps, page 0, the catalogue names."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "jet"))

import jetfixtures  # noqa: E402
import jetformat as jf  # noqa: E402
import jetheader  # noqa: E402
import jetindex  # noqa: E402
import jetpages  # noqa: E402
import jetrows  # noqa: E402
import jettext  # noqa: E402
import jetwrite  # noqa: E402
import jetmodel  # noqa: E402
from jetmodel import Column  # noqa: E402


class TextTest(unittest.TestCase):
    def test_stored_forms(self):
        cases = [
            # text, compress, stored bytes
            ("kitap", None, "fffe6b69746170"),
            ("kitap", False, "6b006900740061007000"),
            ("kitapçı", None, "fffe6b69746170e7003101"),
            ("ıı", True, "fffe0031013101"),  # ends in two-byte mode
            ("ab", None, "61006200"),  # compressing would not make it shorter
            ("Ā", None, "0001"),  # a low byte of 0 cannot be compressed
            ("a😀", None, "61003dd800de"),  # nor can this emoji's low surrogate, 0xDE00
            ("a📚b", None, "61003dd8dadc6200"),  # compressed it would take 10 bytes
            ("kitap 📚 ve", None, "fffe6b697461702000" "3dd8dadc" "00207665"),
            ("", None, ""),
        ]
        for text, compress, stored in cases:
            with self.subTest(text=text, compress=compress):
                self.assertEqual(jettext.encode(text, compress).hex(), stored)
                self.assertEqual(jettext.decode(bytes.fromhex(stored)), text)

    def test_uncompressible_text_refuses_to_compress(self):
        for text in ("Ā", "a😀", "x\x00y"):
            with self.subTest(text=text):
                with self.assertRaises(ValueError):
                    jettext.encode(text, True)

    def test_long_memos_stay_plain(self):
        limit = jettext.MEMO_COMPRESSION_LIMIT
        self.assertTrue(jettext.encode("a" * limit, None, limit).startswith(jettext.COMPRESSED_MARKER))
        self.assertEqual(jettext.encode("a" * (limit + 1), None, limit), b"a\x00" * (limit + 1))


class RowTest(unittest.TestCase):
    def test_row_layout(self):
        layout = jetrows.Layout([Column("id", "long"), Column("a", "text", 10), Column("b", "text", 10)], jf.JET4)
        row = jetrows.row_bytes(layout, {"id": 7, "a": None, "b": "kitap"}, None)
        expected = (
            "0300" "07000000"  # column count, id
            "fffe6b69746170"  # b's data: a is null and takes no bytes
            "0d00" "0600" "0600"  # end of data, b's offset, a's offset
            "0200" "05"  # two variable columns; null mask: id and b present
        )
        self.assertEqual(row.hex(), expected)

    def test_text_longer_than_its_column_is_refused(self):
        layout = jetrows.Layout([Column("a", "text", 3)], jf.JET4)
        with self.assertRaises(ValueError):
            jetrows.row_bytes(layout, {"a": "kitap"}, None)


class PageTest(unittest.TestCase):
    def test_rows_fill_the_page_from_its_end(self):
        page = jetpages.RowPage(jf.JET4, 5, 3)
        page.add(b"abc")
        page.add(b"de", flags=jf.ROW_DELETED_FLAGS)
        data = page.render()
        self.assertEqual(data[0:2], b"\x01\x01")
        self.assertEqual(data[4:8], jf.u32(3))
        self.assertEqual(int.from_bytes(data[12:14], "little"), 2)
        self.assertEqual(int.from_bytes(data[14:16], "little"), jf.JET4.page_size - 3)
        self.assertEqual(int.from_bytes(data[16:18], "little"), (jf.JET4.page_size - 5) | 0xC000)
        self.assertEqual(data[-5:], b"deabc")
        self.assertEqual(int.from_bytes(data[2:4], "little"), jf.JET4.page_size - 5 - 18)

    def test_a_full_page_takes_no_more_rows(self):
        page = jetpages.RowPage(jf.JET4, 1, 0)
        page.add(bytes(jf.JET4.max_row_size))
        self.assertFalse(page.fits(0))
        with self.assertRaises(ValueError):
            page.add(b"x")

    def test_chained_value_links_its_rows(self):
        pages = jetpages.PageSet(jf.JET4)
        store = jetpages.LongValueStore(pages)
        data = bytes(range(256)) * 40  # three rows
        page, row = store.chained(data)
        joined = b""
        while True:
            stored = pages.pages[page].rows[row]
            joined += stored[4:]
            pointer = int.from_bytes(stored[:4], "little")
            if not pointer:
                break
            page, row = pointer >> 8, pointer & 0xFF
        self.assertEqual(joined, data)


class UsageMapTest(unittest.TestCase):
    def bits(self, bitmap, base):
        return [base + i for i in range(len(bitmap) * 8) if bitmap[i // 8] >> (i % 8) & 1]

    def test_inline_map(self):
        row = jetpages.usage_map(jetpages.PageSet(jf.JET4), [9, 12, 300], reference=False)
        self.assertEqual(len(row), jf.JET4.map_inline_row_size)
        self.assertEqual(row[0], jf.MAP_INLINE)
        self.assertEqual(self.bits(row[5:], int.from_bytes(row[1:5], "little")), [9, 12, 300])

    def test_reference_map(self):
        pages = jetpages.PageSet(jf.JET4)
        numbers = [9, 12, jf.JET4.map_page_bits + 4]
        row = jetpages.usage_map(pages, numbers, reference=False)
        self.assertEqual(row[0], jf.MAP_REFERENCE)
        found = []
        for index in range((len(row) - 1) // 4):
            pointer = int.from_bytes(row[1 + 4 * index : 5 + 4 * index], "little")
            bitmap_page = pages.pages[pointer]
            self.assertEqual(bitmap_page[0], jf.PAGE_USAGE_BITMAP)
            found += self.bits(bitmap_page[4:], index * jf.JET4.map_page_bits)
        self.assertEqual(found, numbers)


class IndexTest(unittest.TestCase):
    def entries(self, page):
        """The entries of an index page, cut where its bitmap marks their ends."""
        bits = page[jetindex.MASK_START : jetindex.ENTRIES_START]
        ends = [i for i in range(1, len(bits) * 8) if bits[i // 8] >> (i % 8) & 1]
        starts = [0] + ends[:-1]
        return [page[jetindex.ENTRIES_START + a : jetindex.ENTRIES_START + b] for a, b in zip(starts, ends)]

    def test_leaves_hold_the_sorted_keys_and_their_rows(self):
        pages = jetpages.PageSet(jf.JET4)
        keys = [(n * 7 % 1000, 100 + n // 50, n % 50) for n in range(1000)]
        root, numbers = jetindex.write(pages, 3, keys)
        leaves = [n for n in numbers if pages.pages[n][0] == jetindex.PAGE_LEAF]
        self.assertEqual(pages.pages[root][0], jetindex.PAGE_INTERMEDIATE)
        found = []
        for leaf in leaves:
            for entry in self.entries(pages.pages[leaf]):
                self.assertEqual(entry[0], jetindex.KEY_FLAG_ASCENDING)
                value = int.from_bytes(entry[1:5], "big") ^ 0x80000000
                found.append((value, int.from_bytes(entry[5:8], "big"), entry[8]))
        self.assertEqual(found, sorted(keys))
        children = [int.from_bytes(e[-4:], "big") for e in self.entries(pages.pages[root])]
        self.assertEqual(children, leaves)
        # The leaves are chained in key order.
        following = [int.from_bytes(pages.pages[n][12:16], "little") for n in leaves]
        self.assertEqual(following, leaves[1:] + [0])


class HeaderTest(unittest.TestCase):
    def plain(self, page, version=jetheader.VERSION_JET4):
        end = jetheader.SCRAMBLED_START + jetheader.SCRAMBLED_SIZE[version]
        data = bytearray(page)
        data[jetheader.SCRAMBLED_START : end] = jetheader.rc4(
            jf.u32(jetheader.HEADER_KEY), data[jetheader.SCRAMBLED_START : end])
        return data

    def test_fields(self):
        cases = [
            # encoding key, password, stored password (unmasked)
            (0, "", b""),
            (0x12345678, "gizli", "gizli".encode("utf-16-le")),
        ]
        for key, password, stored in cases:
            with self.subTest(key=key, password=password):
                page = self.plain(
                    jetheader.definition_page(jf.JET4.page_size, encoding_key=key, password=password))
                self.assertEqual(page[0x14], jetheader.VERSION_JET4)
                self.assertEqual(page[4:19], b"Standard Jet DB")
                self.assertEqual(int.from_bytes(page[0x3E:0x42], "little"), key)
                mask = jetheader.password_mask(jetheader.DEFAULT_CREATION_DATE)
                unmasked = bytes(a ^ b for a, b in zip(page[0x42:0x6A], mask))
                self.assertEqual(unmasked, stored.ljust(40, b"\x00"))

    def test_rc4_matches_a_published_vector(self):
        self.assertEqual(jetheader.rc4(b"Key", b"Plaintext").hex(), "bbf316e8d940af0ad3")


class TableDefinitionTest(unittest.TestCase):
    def test_counts_live_rows_and_the_last_autonumber(self):
        rows = [{"id": 1}, {"id": 9, "$deleted": True}, {"id": 4, "$moved": True}]
        table = jetmodel.Table("t", [Column("id", "autonumber"), Column("a", "text", 5)], rows)
        data = jetwrite.build(jetmodel.Database([table]))
        page = data[3 * jf.JET4.page_size : 4 * jf.JET4.page_size]  # after the catalogue's
        self.assertEqual(page[0], jf.PAGE_TABLE_DEFINITION)
        self.assertEqual(int.from_bytes(page[16:20], "little"), 2)
        self.assertEqual(int.from_bytes(page[20:24], "little"), 9)


class DescriptionTest(unittest.TestCase):
    def test_json_description_gives_what_a_reader_must_find(self):
        description = {"tables": [{
            "name": "t_diger", "primary_key": "id", "properties": {"Description": "d"},
            "columns": [{"name": "id", "type": "autonumber"},
                        {"name": "f_resim", "type": "ole", "properties": {"Required": True}}],
            "rows": [{"id": 3, "$moved": True, "f_resim": {"hex": "0102", "storage": "chained"}},
                     {"id": 1, "f_resim": None},
                     {"id": 2, "$deleted": True}]}]}
        database = jetmodel.from_json(description)
        self.assertEqual(database.tables[0].rows[0]["f_resim"], jetmodel.Value(b"\x01\x02", "chained"))
        table = jetmodel.expected(database)["tables"][0]
        self.assertEqual(table["rows"], [[1, None], [3, {"hex": "0102"}]])
        self.assertEqual(table["properties"], {"": {"Description": "d"}, "f_resim": {"Required": True}})
        self.assertEqual(table["primary_key"], "id")


class FixtureTest(unittest.TestCase):
    def test_dictionary_has_the_catalogue_tables(self):
        names = jetfixtures.dictionary_tables()
        self.assertEqual(len(names), 42)
        self.assertIn("t_diger", names)
        tables = jetfixtures.dictionary().tables
        self.assertEqual([t.name for t in tables if not t.system], names)


if __name__ == "__main__":
    unittest.main()
