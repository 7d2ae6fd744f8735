#!/usr/bin/env python3
"""Writes a tiny game folder for the render checks, from the formats' descriptions alone (it
shares no code with the program's readers):

  TEMPERAT.MIX (plain layout) holding TEMPERAT.PAL and CLEAR1.TEM, every clear image filled
  with one palette index; with --units also LOCAL.MIX holding PALETTE.CPS (the house colour
  remap) and CONQUER.MIX holding 1TNK.SHP, a tank whose body is drawn in remappable index 80,
  and SC1.TEM in TEMPERAT.MIX, a scorch mark of index 50 over its whole cell.

usage: make_test_game.py FOLDER INDEX [--units]
"""
import os
import struct
import sys


def file_id(name):
    data = name.upper().encode("ascii")
    data += b"\0" * (-len(data) % 4)
    crc = 0
    for (word,) in struct.iter_unpack("<I", data):
        crc = ((crc << 1) | (crc >> 31)) & 0xFFFFFFFF
        crc = (crc + word) & 0xFFFFFFFF
    return crc


def plain_mix(files):
    body = b""
    entries = []
    for name, data in files:
        entries.append((file_id(name), len(body), len(data)))
        body += data
    entries.sort(key=lambda e: e[0] - (1 << 32) if e[0] >= 1 << 31 else e[0])
    header = struct.pack("<HI", len(entries), len(body))
    header += b"".join(struct.pack("<III", *e) for e in entries)
    return header + body


def palette():
    # Colour i: channels i, 3i and 5i, each modulo 64 (six bits).
    return bytes(c for i in range(256) for c in (i % 64, (3 * i) % 64, (5 * i) % 64))


def clear_template(index):
    # Sixteen 24 by 24 images on a one-cell map: the game picks one by the cell's position.
    count, side = 16, 24
    icons = 40
    cell_map = icons + count * side * side
    header = struct.pack("<6h", side, side, count, count, 1, 1)
    header += struct.pack("<7i", cell_map + 1, icons, 0, 0, 0, 0, cell_map)
    return header + bytes([index]) * (count * side * side) + bytes([0])


def lcw_literals(pixels):
    out = b""
    for at in range(0, len(pixels), 63):
        chunk = pixels[at:at + 63]
        out += bytes([0x80 | len(chunk)]) + chunk
    return out + b"\x80"


def remap_cps():
    # Row 0: the remapped indices 80..95; row p: their targets 100 + 16p + i.
    pixels = bytearray(320 * 200)
    for i in range(16):
        pixels[i] = 80 + i
        for p in range(1, 8):
            pixels[p * 320 + i] = 100 + 16 * p + i
    packed = lcw_literals(bytes(pixels))
    return struct.pack("<HBBIH", len(packed) + 8, 4, 0, len(pixels), 0) + packed


def tank_shape():
    # 64 key frames of 24 by 24 (32 body facings, 32 turret facings); body frame f holds a 12
    # by 12 square of remappable index 80 + f % 16, the turrets nothing.
    frames = []
    for f in range(64):
        pixels = bytearray(24 * 24)
        if f < 32:
            for y in range(6, 18):
                for x in range(6, 18):
                    pixels[y * 24 + x] = 80 + f % 16
        frames.append(lcw_literals(bytes(pixels)))
    table_end = 14 + (len(frames) + 2) * 8
    out = struct.pack("<7H", len(frames), 0, 0, 24, 24, 24 * 24, 0)
    offset = table_end
    offsets = []
    for data in frames:
        offsets.append(offset)
        offset += len(data)
    for o in offsets:
        out += struct.pack("<II", o | (0x80 << 24), 0)
    out += struct.pack("<II", offset, 0) + struct.pack("<II", 0, 0)
    return out + b"".join(frames)


def one_frame_shape(index):
    data = lcw_literals(bytes([index]) * (24 * 24))
    out = struct.pack("<7H", 1, 0, 0, 24, 24, 24 * 24, 0)
    start = 14 + 3 * 8
    out += struct.pack("<II", start | (0x80 << 24), 0)
    out += struct.pack("<II", start + len(data), 0) + struct.pack("<II", 0, 0)
    return out + data


def main():
    folder, index = sys.argv[1], int(sys.argv[2])
    units = "--units" in sys.argv[3:]
    os.makedirs(folder, exist_ok=True)
    theater = [("TEMPERAT.PAL", palette()), ("CLEAR1.TEM", clear_template(index))]
    if units:
        theater.append(("SC1.TEM", one_frame_shape(50)))
    with open(os.path.join(folder, "TEMPERAT.MIX"), "wb") as out:
        out.write(plain_mix(theater))
    if units:
        with open(os.path.join(folder, "LOCAL.MIX"), "wb") as out:
            out.write(plain_mix([("PALETTE.CPS", remap_cps())]))
        with open(os.path.join(folder, "CONQUER.MIX"), "wb") as out:
            out.write(plain_mix([("1TNK.SHP", tank_shape())]))


if __name__ == "__main__":
    main()
