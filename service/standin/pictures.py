"""Small PNG pictures made in code, so the stand-in ships no binary files."""

import struct
import zlib
import hashlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, rgb, stripe=None):
    """An RGB picture of one colour, with an optional diagonal stripe of a second colour."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter type: none
        for x in range(width):
            colour = stripe if stripe is not None and abs(x - y) < max(1, width // 8) else rgb
            rows.extend(colour)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) +
            _chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + _chunk(b"IEND", b""))


def picture_for(name, width=32, height=32):
    """A picture whose colours are derived from its name, so distinct addresses give distinct images."""
    seed = hashlib.sha256(name.encode("utf-8")).digest()
    return png(width, height, tuple(seed[0:3]), tuple(seed[3:6]))
