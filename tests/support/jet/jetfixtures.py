"""Named Jet 4.0 fixtures: files Kavrel must convert ("good"), files it must refuse ("bad"), and
whole Access files of another program that it must refuse as not the old program's ("foreign").

make(name, path, expect_path) writes the fixture and, when asked, the JSON of what a reader must
find in it (see jetmodel.expected); for a bad fixture that is the content before the damage.
"""
import json
import os
import re

import jetcontent
import jetformat as jf
import jetwrite
from jetmodel import DELETED, MOVED, Column, Database, Table, Value, dictionary_columns, expected

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
CATALOGUE_SOURCE = os.path.join(ROOT, "data", "Catalogue.cpp")
ENCODING_KEY = 0x5A3C96E1
PASSWORD = "gizli"


def dictionary_tables():
    """The table names of the program's catalogue, in its order, each once."""
    with open(CATALOGUE_SOURCE, encoding="utf-8") as source:
        names = re.findall(r'"(t_[a-z_]+)"', source.read())
    return list(dict.fromkeys(names))


# Properties as Access keeps them for the dictionary tables and their columns.
TABLE_PROPERTIES = {"OrderByOn": False, "Orientation": 0, "Description": "Kavrel sözlüğü"}
COLUMN_PROPERTIES = {
    "id": {"ColumnHidden": False, "ColumnOrder": 0, "Description": "Kayıt numarası"},
    "f_kelime": {"Required": False, "AllowZeroLength": True, "UnicodeCompression": True,
                 "Description": "Kelime", "ColumnWidth": 2280},
    "f_tur": {"AllowZeroLength": True, "UnicodeCompression": True, "Description": "Türü"},
    "f_aciklama": {"AllowZeroLength": True, "UnicodeCompression": True, "Description": "Açıklama (RTF)"},
    "f_resim": {"Description": "Resim (BMP)"},
}


def dictionary_table(name, rows, id_kind="autonumber"):
    """A dictionary table with its primary key on id and its properties, as the original has."""
    columns = dictionary_columns(id_kind)
    for column in columns:
        column.properties = dict(COLUMN_PROPERTIES[column.name])
    return Table(name, columns, rows, primary_key="id", properties=dict(TABLE_PROPERTIES))


def entry(row_id, word, kind=None, description=None, picture=None, deleted=False, moved=False):
    row = {"id": row_id, "f_kelime": word, "f_tur": kind, "f_aciklama": description, "f_resim": picture}
    if deleted:
        row[DELETED] = True
    if moved:
        row[MOVED] = True
    return row


def long_rtf(words, repeat):
    return jetcontent.rtf("\n".join(f"{i + 1}. {words}" for i in range(repeat)))


def turkish_english_rows():
    """Every way a value can be stored, and Turkish letters in each column."""
    return [
        entry(1, "kitap", "isim", jetcontent.rtf("Okunan şey; book."), jetcontent.bmp(4, 3, 1)),
        entry(2, "kitapçı", "isim",
              Value(long_rtf("Kitap satan kişi ya da dükkân; bookseller.", 25), storage="single"),
              jetcontent.with_graphic_header(jetcontent.bmp(16, 12, 2))),
        entry(3, "İğne", "isim",
              long_rtf("Dikiş dikmeye yarayan ucu sivri, ince çelik araç; ığdır, ŞEHİR, ölçü.", 200),
              Value(jetcontent.bmp(120, 90, 3), storage="chained")),
        entry(4, "ılık", "sıfat", None, None),
        entry(5, "silinmiş", "isim", jetcontent.rtf("Bu kayıt silindi."), None, deleted=True),
        entry(6, "şişe", "", Value("düz metin, sıkıştırılmamış", compress=False),
              Value(jetcontent.bmp(8, 8, 4), storage="single")),
        entry(8, "ÇÖĞÜŞİ çöğüşı", "özel", Value("kısa not", storage="chained"),
              Value(jetcontent.with_graphic_header(jetcontent.bmp(2, 2, 5)), storage="inline")),
        entry(9, "Ağaç", Value("isim", compress=True), Value(jetcontent.rtf("Tree."), storage="single"),
              jetcontent.bmp(40, 40, 6)),
    ]


def own_entries_rows():
    """«Sizin Ekledikleriniz»: words in scripts outside code page 1254; two entries the user edited
    until they moved to another page."""
    return [
        entry(1, "kitab ə Ş", "Azərbaycan", "Azerbaycan Türkçesi: kitab, əlifba, şəhər."),
        entry(2, "βιβλίο", "Ελληνικά", jetcontent.rtf("Yunanca: βιβλίο, αλφάβητο."), moved=True),
        entry(3, "書 本", "中文", "Çince: 書, 本, 图书馆."),
        entry(4, "kitap 📚", "emoji", Value("Bir kitap 📚 ve dünya 🌍.", compress=True), moved=True),
        entry(5, "😀", None, Value("Gülen yüz 😀 düz UCS-2.", compress=False), None),
        entry(6, "Ünlü", "isim", "İ ı Ğ ğ Ş ş Ç ç Ö ö Ü ü Â â Î î Û û"),
    ]


def provinces_rows():
    return [
        entry(34, "İstanbul", "il", "Türkiye'nin en kalabalık şehri.", jetcontent.bmp(24, 16, 34)),
        entry(76, "Iğdır", "il", jetcontent.rtf("Doğu Anadolu'da bir il.")),
        entry(63, "Şanlıurfa", "il", None, None),
        entry(17, "Çanakkale", "il", Value("Boğazın iki yakası.", storage="chained")),
        entry(48, "Muğla", "il", Value("Ege kıyısında.", storage="single")),
    ]


def dictionary():
    """All forty-two tables of the catalogue; a few filled with every kind of value."""
    special = {
        "t_kavrel_turkce_ingilizce": turkish_english_rows(),
        "t_diger": own_entries_rows(),
        "t_cografya_turkiye": provinces_rows(),
        "t_din_kuran": [],
    }
    tables = []
    for name in dictionary_tables():
        if name in special:
            rows = special[name]
        else:
            rows = [entry(1, name.split("_")[-1], "isim", jetcontent.rtf(f"{name} tablosunun bir kaydı."))]
        id_kind = "long" if name == "t_genel" else "autonumber"
        tables.append(dictionary_table(name, rows, id_kind))
    return Database(system_tables() + tables)


def system_tables():
    """System tables that Access keeps beside the catalogue, hidden from the list of tables.
    (mdbtools' tools cut a binary value at its first 0x00 byte, so these have none.)"""
    return [
        Table("MSysACEs", [Column("ACM", "long"), Column("FInheritable", "boolean"),
                           Column("ObjectId", "long"), Column("SID", "binary", 128)],
              [{"ACM": 1048575, "FInheritable": False, "ObjectId": 0x0F000001, "SID": bytes.fromhex("0101")},
               {"ACM": 2, "FInheritable": True, "ObjectId": 2, "SID": bytes(range(1, 17))}],
              system=True),
        Table("MSysQueries", [Column("Attribute", "byte"), Column("Expression", "memo"),
                              Column("Flag", "integer"), Column("Name1", "memo"),
                              Column("ObjectId", "long")], [], system=True),
        Table("MSysRelationships", [Column("ccolumn", "long"), Column("grbit", "long"),
                                    Column("szObject", "text", 64),
                                    Column("szRelationship", "text", 64)], [], system=True),
    ]


def tiny():
    """The smallest useful file: one table, one row."""
    return Database([dictionary_table("t_diger", [entry(1, "kitap", "isim", "okunan şey")])])


SYLLABLES = ["ka", "ğı", "şe", "çö", "lü", "mi", "İz", "ra", "tı", "bo", "ne", "yü", "da", "ço", "şu"]


def word(n):
    parts = []
    while True:
        parts.append(SYLLABLES[n % len(SYLLABLES)])
        n //= len(SYLLABLES)
        if not n:
            return "".join(parts)


def many_rows(count, picture_every, deleted_every, moved_every=None):
    rows = []
    for n in range(1, count + 1):
        headword = f"{word(n)} {n}"
        description = jetcontent.rtf(f"{headword}: " + "açıklama metni, " * (n % 40 + 1))
        picture = jetcontent.bmp(8 + n % 24, 8, n) if n % picture_every == 0 else None
        kind = None if n % 11 == 0 else "isim"
        deleted = n % deleted_every == 0
        moved = bool(moved_every) and n % moved_every == 0 and not deleted
        rows.append(entry(n, headword, kind, description, picture, deleted, moved))
    return rows


def many():
    """A few thousand rows: many data pages, usage maps of the type that lists bitmap pages, one
    row in seven deleted, one in thirteen moved to the pages after the others."""
    rows = many_rows(3000, picture_every=50, deleted_every=7, moved_every=13)
    tables = [dictionary_table("t_kavrel_ingilizce_turkce", rows), dictionary_table("t_diger", [])]
    return Database(tables, reference_maps=True)


def bench(count=40000):
    """The benchmark's file: count entries with RTF descriptions, one in twenty with a picture
    (40,000 entries make 31 MB, with usage maps that list bitmap pages)."""
    rows = many_rows(count, picture_every=20, deleted_every=count + 1)
    return Database([dictionary_table("t_kavrel_turkce_ingilizce", rows)])


def large_values():
    """Values far beyond a page: memos of 105,000 and 140,000 characters (beyond mdbtools' default
    bind size of 16,384 bytes, within mdb-export's 200,000), a picture of about 1 MB."""
    rows = [
        entry(1, "uzun", "isim", long_rtf("Uzun bir açıklamanın satırı; ğüşıöç ĞÜŞİÖÇ.", 1000),
              jetcontent.bmp(600, 560, 7)),
        entry(2, "daha uzun", "isim", "kelime " * 20000,
              jetcontent.with_graphic_header(jetcontent.bmp(300, 200, 8))),
        entry(3, "kısa", "isim", "kısa", jetcontent.bmp(2, 2, 9)),
    ]
    return Database([dictionary_table("t_kavrel_turkce_ingilizce", rows)])


def extra_table():
    """Dictionary tables and one the catalogue does not know, its name with a space."""
    database = tiny()
    database.tables.append(dictionary_table("Eski Notlarım", [entry(1, "not", "isim", "eski")]))
    return database


def forged_row_counts():
    """Tables whose definitions declare other row counts than their pages hold, as Access leaves
    some files: fewer, more, none; a system table's too."""
    tables = system_tables()
    tables[0].row_count = 5
    counts = {"t_kavrel_turkce_ingilizce": (turkish_english_rows(), 4),
              "t_diger": (own_entries_rows(), 9),
              "t_genel": ([entry(1, "genel", "isim", "ilk"), entry(2, "özel", "isim", "ikinci")], 0)}
    for name, (rows, declared) in counts.items():
        table = dictionary_table(name, rows)
        table.row_count = declared
        tables.append(table)
    return Database(tables)


def customers(rows):
    """A table of another program's Access database (its column names in lower case and of types
    that mdb-schema names apart, as the oracles compare them)."""
    columns = [Column("kimlik", "autonumber"), Column("ad", "text", 50), Column("telefon", "text", 20)]
    return Table("Müşteriler", columns, rows, primary_key="kimlik")


def orders(rows):
    columns = [Column("siparis_no", "long"), Column("tarih", "datetime"), Column("notlar", "memo")]
    return Table("Siparişler", columns, rows)


def other_tables():
    """Another program's database: tables of its own, empty, and none of the catalogue's."""
    return Database(system_tables() + [customers([]), orders([])])


def no_tables():
    """A new database that Access saved before any table was made: its system tables only."""
    return Database(system_tables())


def rows_in_unknown_tables():
    """Entries in tables the catalogue does not know: one laid out as a dictionary table."""
    notes = dictionary_table("Eski Notlarım", [entry(1, "not", "isim", "eski bir not"),
                                               entry(2, "başka", "isim", "bir not daha")])
    people = customers([{"kimlik": 1, "ad": "Ayşe Işık", "telefon": "0212 555 00 00"}])
    return Database(system_tables() + [notes, people])


def missing_column():
    """A dictionary table without its picture column."""
    columns = [c for c in dictionary_columns() if c.name != "f_resim"]
    rows = [{k: v for k, v in row.items() if k != "f_resim"} for row in turkish_english_rows()]
    return Database([Table("t_kavrel_turkce_ingilizce", columns, rows, primary_key="id")])


def encrypted():
    database = dictionary()
    database.encoding_key = ENCODING_KEY
    return database


def with_password():
    database = dictionary()
    database.password = PASSWORD
    return database


def jet3():
    """An Access 97 file of the original schema: 2 KB pages, text in code page 1254, rows long
    enough for a jump table, memo and OLE values in the row and on long-value pages."""
    rows = [
        entry(1, "kitap", "isim", jetcontent.rtf("Okunan şey; book."), jetcontent.bmp(4, 3, 1)),
        entry(2, "ağaç", "isim", Value("Dalları ve yaprakları olan bitki. " * 8, storage="inline"),
              Value(jetcontent.with_graphic_header(jetcontent.bmp(24, 24, 2)), storage="chained")),
        entry(3, "İğne ığdır ŞEHİR", None, Value(long_rtf("Dikiş iğnesi.", 20), storage="single"), None),
        entry(4, "silinmiş", "isim", "silindi", None, deleted=True),
        entry(5, "çöğüşı", "", None, Value(jetcontent.bmp(8, 8, 5), storage="single")),
        # Its data ends at byte 252, below 256, yet the row is longer: a dummy jump entry.
        entry(6, "sınır", ("sınır satırı " * 20)[:242], None, None),
    ]
    return Database([Table("t_kavrel_turkce_ingilizce", dictionary_columns(), rows),
                     Table("t_diger", dictionary_columns(), [entry(1, "Ünlü", "isim", "Â â Î î Û û")])],
                    version=3)


def truncated_file(database):
    data = jetwrite.build(database)
    return data[: len(data) * 2 // 3 + 100]


def first_data_page(data, owner_page):
    """The number of the first data page that belongs to the table defined on owner_page."""
    size = jf.JET4.page_size
    for number in range(len(data) // size):
        page = data[number * size : (number + 1) * size]
        if page[0] == jf.PAGE_DATA and int.from_bytes(page[4:8], "little") == owner_page:
            return number
    raise ValueError(f"no data page for the table on page {owner_page}")


DAMAGED_TABLE = "t_kavrel_turkce_ingilizce"


def damaged_page(data, database):
    """The first data page of DAMAGED_TABLE."""
    names = [table.name for table in database.tables]
    # The catalogue's definition comes first, then the tables' in their order.
    return first_data_page(data, jf.CATALOGUE_PAGE + 1 + names.index(DAMAGED_TABLE))


def damaged(database, at, patch):
    """The file with the bytes at an offset of DAMAGED_TABLE's first data page replaced."""
    data = jetwrite.build(database)
    return patched(data, damaged_page(data, database) * jf.JET4.page_size + at, patch)


CATALOGUE_AT = jf.CATALOGUE_PAGE * jf.JET4.page_size


def patched(data, at, patch):
    data = bytearray(data)
    data[at : at + len(patch)] = patch
    return bytes(data)


def row_start(data, page, row):
    at = page * jf.JET4.page_size + jf.JET4.data_header_size + 2 * row
    return page * jf.JET4.page_size + (int.from_bytes(data[at : at + 2], "little") & 0x1FFF)


def cut_chain(database):
    """The file with the chain of DAMAGED_TABLE's third row's description cut after its first
    long-value row: the memo keeps its length, its text ends early."""
    data = bytearray(jetwrite.build(database))
    page = damaged_page(data, database)
    start, end = row_start(data, page, 2), row_start(data, page, 1)
    # From the row's end: the null mask (1 byte for 5 columns), the count of variable columns,
    # then their offsets, the first one's nearest; the description is the third.
    description = start + int.from_bytes(data[end - 1 - 2 - 3 * 2 : end - 1 - 2 - 2 * 2], "little")
    if data[description + 3] != jf.LONG_VALUE_CHAINED:
        raise ValueError("the description is not a chained long value")
    pointer = int.from_bytes(data[description + 4 : description + 8], "little")
    link = row_start(data, pointer >> 8, pointer & 0xFF)
    data[link : link + 4] = bytes(4)
    return bytes(data)


# name: (kind, the database, how its bytes are made from the database)
FIXTURES = {
    "tiny": ("good", tiny, jetwrite.build),
    "dictionary": ("good", dictionary, jetwrite.build),
    "many": ("good", many, jetwrite.build),
    "extra-table": ("good", extra_table, jetwrite.build),
    "large-values": ("good", large_values, jetwrite.build),
    "forged-row-counts": ("good", forged_row_counts, jetwrite.build),
    "jet3": ("bad", jet3, jetwrite.build),
    "encrypted": ("bad", encrypted, jetwrite.build),
    "password": ("bad", with_password, jetwrite.build),
    "truncated": ("bad", dictionary, truncated_file),
    # A data page's type byte is no longer 0x01: mdbtools skips the page with a warning.
    "damaged-page-type": ("bad", dictionary, lambda db: damaged(db, 0, b"\x07")),
    # The first rows' offsets point past the page: mdbtools skips the rows without a word.
    "damaged-offsets": ("bad", dictionary, lambda db: damaged(db, 14, b"\xff\x1f\xff\x1f")),
    # A long value's chain ends before its length: mdbtools warns only for a memo.
    "damaged-long-value": ("bad", dictionary, cut_chain),
    # The catalogue's definition page is no longer one: no reader can list the tables.
    "damaged-catalogue": ("bad", dictionary, lambda db: patched(jetwrite.build(db), CATALOGUE_AT, b"\x01")),
    "missing-column": ("bad", missing_column, jetwrite.build),
    "other-tables": ("foreign", other_tables, jetwrite.build),
    "no-tables": ("foreign", no_tables, jetwrite.build),
    "rows-in-unknown-tables": ("foreign", rows_in_unknown_tables, jetwrite.build),
}


def catalogue():
    return [(name, kind) for name, (kind, _, _) in FIXTURES.items()]


def make(name, path, expect_path=None):
    if name == "bench":
        database, data = bench(), None
    else:
        if name not in FIXTURES:
            raise SystemExit(f"no fixture named {name!r}; jetwrite.py list names them")
        _, describe, render = FIXTURES[name]
        database = describe()
        data = render(database)
    with open(path, "wb") as out:
        out.write(data if data is not None else jetwrite.build(database))
    if expect_path:
        with open(expect_path, "w", encoding="utf-8") as out:
            json.dump(expected(database), out, ensure_ascii=False, indent=1)
    return database
