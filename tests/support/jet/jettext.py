"""Jet 4.0 text: UCS-2 little-endian, or its "compressed Unicode" form.

The compressed form starts with 0xFF 0xFE and begins in compressed mode, where a character below
U+0100 takes one byte; a 0x00 byte switches between that mode and plain two-byte characters. A
character whose low byte is 0x00 cannot be written in either mode, so a text holding one stays
plain, as does a text that would not get shorter.
"""
import re

COMPRESSED_MARKER = b"\xff\xfe"
# Access compresses a memo only when it is at most this many characters long.
MEMO_COMPRESSION_LIMIT = 1024


def ucs2(text):
    """The text as UTF-16 little-endian code units: characters outside the BMP as surrogate pairs."""
    return text.encode("utf-16-le", "surrogatepass")


_RUNS = re.compile("[\x01-\xff]+|[^\x01-\xff]+")


def compressed(text):
    """The compressed form of the text, or None when the text cannot take it."""
    out = bytearray(COMPRESSED_MARKER)
    single_byte_mode = True
    for run in _RUNS.findall(text):
        if ("\x01" <= run[0] <= "\xff") != single_byte_mode:
            out.append(0)
            single_byte_mode = not single_byte_mode
        if single_byte_mode:
            out += run.encode("latin-1")
            continue
        units = ucs2(run)
        if 0 in units[0::2]:
            return None
        out += units
    return bytes(out)


def encode(text, compress=None, limit=None):
    """The stored bytes of a text value.

    compress: True to demand the compressed form (an error when the text cannot take it), False
    for plain UCS-2, None to compress when that is possible and shorter (and, given a limit, the
    text has at most that many characters), as Access does.
    """
    plain = ucs2(text)
    if compress is False:
        return plain
    packed = compressed(text)
    if compress is True:
        if packed is None:
            raise ValueError(f"text cannot be stored compressed: {text!r}")
        return packed
    if packed is None or len(packed) >= len(plain):
        return plain
    if limit is not None and len(plain) // 2 > limit:
        return plain
    return packed


def decode(data):
    """The text that stored bytes hold, in either form (the inverse of encode, for checks)."""
    if len(data) < 2 or data[:2] != COMPRESSED_MARKER:
        return data.decode("utf-16-le", "surrogatepass")
    units = bytearray()
    single_byte_mode = True
    i = 2
    while i < len(data):
        if data[i] == 0:
            single_byte_mode = not single_byte_mode
            i += 1
        elif single_byte_mode:
            units += bytes((data[i], 0))
            i += 1
        else:
            units += data[i : i + 2]
            i += 2
    return units.decode("utf-16-le", "surrogatepass")
