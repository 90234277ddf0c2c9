"""The database definition page (page 0) and the page encoding of an encrypted file.

Page 0 names the engine and the format version; 128 bytes from offset 0x18 are scrambled with
RC4 under a fixed key. Inside them lie the code page, the encoding key (0 for a file whose pages
are not encoded), the database password (40 bytes, masked with the creation date) and the
creation date itself.
"""
import struct

from jetformat import PAGE_DATABASE, u16, u32

VERSION_JET3 = 0x00
VERSION_JET4 = 0x01

ENGINE_NAME = b"Standard Jet DB\x00"
SCRAMBLED_START = 0x18
SCRAMBLED_SIZE = {VERSION_JET3: 126, VERSION_JET4: 128}
HEADER_KEY = 0x6B39DAC7

CODE_PAGE_OFFSET = 0x3C
ENCODING_KEY_OFFSET = 0x3E
PASSWORD_OFFSET = 0x42
PASSWORD_SIZE = {VERSION_JET3: 20, VERSION_JET4: 40}
SORT_ORDER_OFFSET = {VERSION_JET3: 0x3A, VERSION_JET4: 0x6E}
CREATION_DATE_OFFSET = 0x72

TURKISH_CODE_PAGE = 1254
GENERAL_SORT_ORDER = 0x0409
# 15 March 2004, noon, as days since 30 December 1899.
DEFAULT_CREATION_DATE = 38061.5


def rc4(key, data):
    """RC4 over data with the given key bytes (the same call encodes and decodes)."""
    state = list(range(256))
    j = 0
    for i in range(256):
        j = (j + state[i] + key[i % len(key)]) & 0xFF
        state[i], state[j] = state[j], state[i]
    out = bytearray(data)
    i = j = 0
    for n in range(len(out)):
        i = (i + 1) & 0xFF
        j = (j + state[i]) & 0xFF
        state[i], state[j] = state[j], state[i]
        out[n] ^= state[(state[i] + state[j]) & 0xFF]
    return bytes(out)


def password_mask(creation_date):
    """Jet 4.0 masks the password with the whole days of the creation date, repeated."""
    day = struct.pack("<i", int(creation_date // 1))
    return (day * 10)[: PASSWORD_SIZE[VERSION_JET4]]


def password_field(version, password, creation_date):
    """The password area as it lies, unscrambled, on page 0."""
    size = PASSWORD_SIZE[version]
    if version == VERSION_JET3:
        raw = password.encode("cp1254")
    else:
        raw = password.encode("utf-16-le")
    if len(raw) > size:
        raise ValueError(f"password longer than {size} bytes")
    raw = raw.ljust(size, b"\x00")
    if version == VERSION_JET4:
        raw = bytes(a ^ b for a, b in zip(raw, password_mask(creation_date)))
    return raw


def definition_page(page_size, version=VERSION_JET4, encoding_key=0, password="",
                    creation_date=DEFAULT_CREATION_DATE):
    """Page 0 of a database of the given version."""
    page = bytearray(page_size)
    page[0:4] = bytes((PAGE_DATABASE, 0x01, 0x00, 0x00))
    page[4 : 4 + len(ENGINE_NAME)] = ENGINE_NAME
    page[0x14:0x18] = u32(version)
    page[CODE_PAGE_OFFSET : CODE_PAGE_OFFSET + 2] = u16(TURKISH_CODE_PAGE)
    page[ENCODING_KEY_OFFSET : ENCODING_KEY_OFFSET + 4] = u32(encoding_key)
    field = password_field(version, password, creation_date)
    page[PASSWORD_OFFSET : PASSWORD_OFFSET + len(field)] = field
    sort = SORT_ORDER_OFFSET[version]
    page[sort : sort + 2] = u16(GENERAL_SORT_ORDER)
    if version == VERSION_JET4:
        page[CREATION_DATE_OFFSET : CREATION_DATE_OFFSET + 8] = struct.pack("<d", creation_date)
    end = SCRAMBLED_START + SCRAMBLED_SIZE[version]
    page[SCRAMBLED_START:end] = rc4(u32(HEADER_KEY), page[SCRAMBLED_START:end])
    return bytes(page)


def encode_page(page, number, encoding_key):
    """A page of an encrypted file: RC4 under the encoding key xor the page number."""
    return rc4(u32(encoding_key ^ number), page)
