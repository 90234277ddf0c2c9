"""Values like the old dictionaries' own: RTF descriptions and BMP pictures, with or without
the 8-byte graphic header."""
import functools
import re
import struct


def bmp(width, height, seed=0):
    """A 24-bit Windows bitmap file with a pattern that depends on the seed."""
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(height):
        row = bytearray()
        for x in range(width):
            row += bytes(((x * 7 + seed) & 0xFF, (y * 5 + seed * 3) & 0xFF, (x * y + seed) & 0xFF))
        pixels += row + bytes(stride - len(row))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + bytes(pixels)


def with_graphic_header(picture):
    """The picture behind the graphic header: picture count 1, type 0x0100, the picture's length."""
    return struct.pack("<HHi", 1, 0x0100, len(picture)) + picture


_SPECIAL = re.compile(r"[\\{}\n]|[^\x00-\x7f]")


@functools.lru_cache(maxsize=None)
def _rtf_char(ch):
    """A character as RTF writes it: code page 1254 as \\'hh, others as \\uN? per UTF-16 unit."""
    if ch in "\\{}":
        return "\\" + ch
    if ch == "\n":
        return "\\par\r\n"
    try:
        return "\\'%02x" % ch.encode("cp1254")[0]
    except UnicodeEncodeError:
        units = struct.unpack("<%dh" % (len(ch.encode("utf-16-le")) // 2), ch.encode("utf-16-le"))
        return "".join("\\u%d?" % unit for unit in units)


def _rtf_escape(text):
    return _SPECIAL.sub(lambda match: _rtf_char(match.group()), text)


def rtf(text):
    """An RTF document as the old program's rich edit control saved it."""
    return (
        "{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055{\\fonttbl{\\f0\\fnil\\fcharset162 Tahoma;}}\r\n"
        "\\viewkind4\\uc1\\pard\\f0\\fs16 " + _rtf_escape(text) + "\\par\r\n}\r\n"
    )
