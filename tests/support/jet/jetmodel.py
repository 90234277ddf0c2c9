"""What a Jet database to write holds: tables, their columns and rows.

A description can be Python objects or JSON:

    {"tables": [{"name": "t_diger", "system": false, "primary_key": "id", "row_count": 7,
                 "properties": {"Description": "Sizin Ekledikleriniz"},
                 "columns": [{"name": "id", "type": "autonumber"},
                             {"name": "f_kelime", "type": "text", "size": 50,
                              "properties": {"Required": true}}],
                 "rows": [{"id": 1, "f_kelime": "kitap"},
                          {"$deleted": true, "id": 2, "f_kelime": "silinen"},
                          {"$moved": true, "id": 3, "f_kelime": "taşınan"}]}],
     "encoding_key": 0, "password": "", "version": 4}

The table definition counts the live rows unless "row_count" says what it declares instead, as
Access leaves some files: the count of an older state of the table. A deleted row stays in its
page, marked deleted. A moved row is written as Access leaves a row
that outgrew its page: a pointer in its place, the row itself on a page after the table's other
rows, where the readers find it.

A value is null (None), a number, a string (text and memo columns), bytes (binary and OLE
columns; {"hex": "..."} in JSON), or a Value that also says how to store it:
{"text": "...", "storage": "inline" | "single" | "chained", "compress": true | false} in JSON.
"""
from dataclasses import dataclass, field

import jetformat as jf

DELETED = "$deleted"
MOVED = "$moved"

COLUMN_TYPES = {
    "boolean": jf.TYPE_BOOLEAN,
    "byte": jf.TYPE_BYTE,
    "integer": jf.TYPE_INTEGER,
    "long": jf.TYPE_LONG,
    "autonumber": jf.TYPE_LONG,
    "currency": jf.TYPE_CURRENCY,
    "single": jf.TYPE_SINGLE,
    "double": jf.TYPE_DOUBLE,
    "datetime": jf.TYPE_DATETIME,
    "binary": jf.TYPE_BINARY,
    "text": jf.TYPE_TEXT,
    "ole": jf.TYPE_OLE,
    "memo": jf.TYPE_MEMO,
    "guid": jf.TYPE_GUID,
}
STORAGES = ("inline", "single", "chained")


@dataclass
class Value:
    """A value with the way to store it: None for each means what Access would choose."""

    data: object
    storage: str = None
    compress: bool = None

    def __post_init__(self):
        if self.storage not in (None,) + STORAGES:
            raise ValueError(f"unknown storage {self.storage!r}")


@dataclass
class Column:
    name: str
    kind: str
    size: int = 0  # characters of a text column, bytes of a binary one
    # Properties Access keeps for the column (Description, Required...): a yes/no, a 16-bit
    # number or a text each.
    properties: dict = field(default_factory=dict)

    @property
    def type(self):
        return COLUMN_TYPES[self.kind]

    @property
    def fixed(self):
        return self.type in jf.FIXED_SIZES

    @property
    def autonumber(self):
        return self.kind == "autonumber"

    def __post_init__(self):
        if self.kind not in COLUMN_TYPES:
            raise ValueError(f"column {self.name}: unknown type {self.kind!r}")
        if self.kind == "text" and not 0 < self.size <= 255:
            raise ValueError(f"column {self.name}: a text column holds 1 to 255 characters")
        if self.kind == "binary" and not 0 < self.size <= 255:
            raise ValueError(f"column {self.name}: a binary column holds 1 to 255 bytes")


@dataclass
class Table:
    name: str
    columns: list
    rows: list = field(default_factory=list)
    system: bool = False
    # The Long column that the table's primary key index covers (Jet 4.0 only), or None.
    primary_key: str = None
    # The table's own properties, like its columns'.
    properties: dict = field(default_factory=dict)
    # The row count the table definition declares; None for the count of the live rows.
    row_count: int = None

    def declared_rows(self):
        return len(self.live_rows()) if self.row_count is None else self.row_count

    def live_rows(self):
        """The rows that are not deleted, in the order they lie in the file."""
        live = [row for row in self.rows if not row.get(DELETED)]
        return [row for row in live if not row.get(MOVED)] + [row for row in live if row.get(MOVED)]


@dataclass
class Database:
    tables: list
    encoding_key: int = 0
    password: str = ""
    # Usage maps of type 1 (lists of bitmap pages) for every table, not only the large ones.
    reference_maps: bool = False
    # 4 for Jet 4.0 (Access 2000), 3 for Jet 3 (Access 97: code page 1254, no Unicode).
    version: int = 4


def dictionary_columns(id_kind="autonumber"):
    """The five columns of every dictionary table."""
    return [
        Column("id", id_kind),
        Column("f_kelime", "text", 50),
        Column("f_tur", "text", 255),
        Column("f_aciklama", "memo"),
        Column("f_resim", "ole"),
    ]


def plain(value):
    """The value itself, without the way to store it."""
    return value.data if isinstance(value, Value) else value


def _value_from_json(value):
    if isinstance(value, dict):
        storage, compress = value.get("storage"), value.get("compress")
        if "hex" in value:
            return Value(bytes.fromhex(value["hex"]), storage, compress)
        return Value(value["text"], storage, compress)
    return value


def from_json(description):
    """A Database from its JSON description."""
    tables = []
    for described in description["tables"]:
        columns = [Column(c["name"], c["type"], c.get("size", 0), c.get("properties", {}))
                   for c in described["columns"]]
        rows = [
            {key: (value if key in (DELETED, MOVED) else _value_from_json(value)) for key, value in row.items()}
            for row in described.get("rows", [])
        ]
        tables.append(Table(described["name"], columns, rows, described.get("system", False),
                            described.get("primary_key"), described.get("properties", {}),
                            described.get("row_count")))
    return Database(
        tables,
        encoding_key=description.get("encoding_key", 0),
        password=description.get("password", ""),
        reference_maps=description.get("reference_maps", False),
        version=description.get("version", 4),
    )


def _value_to_json(value):
    value = plain(value)
    if isinstance(value, (bytes, bytearray)):
        return {"hex": bytes(value).hex()}
    return value


def expected(database):
    """What a reader must find: per table its columns, the row count its definition declares and
    its live rows, bytes as {"hex": ...}."""
    return {
        "password": database.password,
        "tables": [
            {
                "name": table.name,
                "system": table.system,
                "primary_key": table.primary_key,
                "properties": {"": table.properties,
                               **{c.name: c.properties for c in table.columns if c.properties}},
                "columns": [{"name": c.name, "type": c.kind, "size": c.size} for c in table.columns],
                "row_count": table.declared_rows(),
                "rows": [[_value_to_json(row.get(c.name)) for c in table.columns] for row in table.live_rows()],
            }
            for table in database.tables
        ],
    }
