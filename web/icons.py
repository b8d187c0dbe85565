#!/usr/bin/env python3
"""Draws the home-screen icons (a crowd climbing a wall) as PNG files: icons.py SIZE FILE..."""
import math
import struct
import sys
import zlib

BACKGROUND = (27, 36, 64)
WALL = (255, 207, 63)
CLIMBER = (242, 242, 242)


def pixel(x, y):
    """The colour at (x, y) in a unit square, y down; the drawing keeps to the middle 80 %."""
    climbers = [(0.30 + 0.09 * i, 0.72 - 0.11 * i) for i in range(5)]
    for cx, cy in climbers:
        if math.hypot(x - cx, y - cy) < 0.045:
            return CLIMBER
    if 0.25 <= x <= 0.75 and y >= 0.78 - (x - 0.25) * 1.0 and y <= 0.82:
        return WALL
    return BACKGROUND


def png(size):
    rows = bytearray()
    for j in range(size):
        rows.append(0)
        for i in range(size):
            rows.extend(pixel((i + 0.5) / size, (j + 0.5) / size))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

    header = struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(bytes(rows), 9)) + chunk(b'IEND', b'')


if __name__ == '__main__':
    size = int(sys.argv[1])
    for name in sys.argv[2:]:
        with open(name, 'wb') as f:
            f.write(png(size))
