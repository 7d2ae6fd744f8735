#!/usr/bin/env python3
"""Derives template_shapes.tsv from how real maps place the templates.

For every template it records which of its cells maps use, where roads, rivers and cliffs leave
it (the neighbouring cell continues the same feature), and for shore pieces how wet each cell is
(diffused from the open water and dry land around them). The art generator draws from this table,
so pieces join up the way maps put them together. Run it by hand when the table should change:
  derive_shapes.py CORPUS_DIR template_data.tsv > template_shapes.tsv
"""
import base64
import collections
import os
import sys

B64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"


def packed_text(lines, header):
    for i, line in enumerate(lines):
        if line.split(";")[0].strip() == header:
            break
    else:
        return None
    parts = []
    for line in lines[i + 1:]:
        if line.startswith("["):
            break
        if line:
            parts.append(line.split("=", 1)[-1].replace("=", "A"))
    return "".join(parts)


def base64_bytes(text):
    values = [max(B64.find(c), 0) for c in text]
    out = bytearray()
    for g in range(0, len(values) - 3, 4):
        a, b, c, d = values[g:g + 4]
        out += bytes([((a << 2) | (b >> 4)) & 255, (((b & 15) << 4) | (c >> 2)) & 255,
                      (((c & 3) << 6) | d) & 255])
    return bytes(out)


def format80(src, pos, limit=8192):
    out = bytearray()
    while True:
        c = src[pos]
        pos += 1
        if c == 0x80:
            return out
        if c < 0x80:
            count, start = (c >> 4) + 3, len(out) - (((c & 15) << 8) + src[pos])
            pos += 1
        elif c < 0xC0:
            out += src[pos:pos + (c & 0x3F)]
            pos += c & 0x3F
            continue
        elif c < 0xFE:
            count, start = (c & 0x3F) + 3, src[pos] | (src[pos + 1] << 8)
            pos += 2
        elif c == 0xFE:
            count = (src[pos] | (src[pos + 1] << 8)) or 65536
            out += bytes([src[pos + 2]]) * count
            pos += 3
            continue
        else:
            count = src[pos] | (src[pos + 1] << 8)
            start = src[pos + 2] | (src[pos + 3] << 8)
            pos += 4
        for k in range(count):
            out.append(out[start + k] if 0 <= start + k < len(out) else 0)
        if len(out) > limit:
            raise ValueError("block too long")


def decode_map(path):
    lines = open(path, "rb").read().decode("latin-1").replace("\r", "").split("\n")
    text = packed_text(lines, "[MapPack]")
    data = base64_bytes(text or "")
    out, pos = bytearray(), 0
    for _ in range(6):
        length = data[pos] | (data[pos + 1] << 8)
        out += format80(data, pos + 4).ljust(8192, b"\0")
        pos += 4 + length
    theater = [l.split("=", 1)[1].strip().upper() for l in lines if l.lower().startswith("theater=")]
    return out, (theater or [""])[0]


def read_table(path):
    table = {}
    for line in open(path):
        if line.startswith("#") or not line.strip():
            continue
        f = line.rstrip("\n").split("\t")
        table[int(f[0])] = (int(f[2]), int(f[3]), f[4])
    return table


ROAD = {"road", "bridge", "bridge_damaged", "bridge_destroyed", "ford", "crossing"}
ROAD_ONLY = {"road"}
RIVER = {"river", "falls", "ford", "bridge", "bridge_damaged", "bridge_destroyed", "river_cliff",
         "crossing", "water", "shore", "shore_cliff"}
CLIFF = {"cliff", "shore_cliff", "river_cliff"}
CROSSED = [("r", RIVER), ("d", ROAD_ONLY)]
LINEAR = {"road": [("d", ROAD)], "river": [("r", RIVER)], "falls": [("r", RIVER)],
          "ford": CROSSED, "bridge": CROSSED, "bridge_damaged": CROSSED,
          "bridge_destroyed": CROSSED, "river_cliff": [("r", RIVER), ("c", CLIFF)],
          "crossing": CROSSED, "cliff": [("c", CLIFF)]}
WET = {"shore", "shore_cliff", "shore_rock", "crossing", "bridge", "bridge_damaged",
       "bridge_destroyed"}
DIRS = [(0, -1, "N"), (1, 0, "E"), (0, 1, "S"), (-1, 0, "W")]


def kind_of(table, number):
    if number in (0, 255, 65535):
        return "clear"
    return table[number][2] if number in table else "other"


def collect(corpus, table):
    used = collections.defaultdict(set)
    edges = collections.defaultdict(list)  # (t, icon, dir) -> neighbour (number, icon)
    for name in sorted(os.listdir(corpus)):
        try:
            cells, theater = decode_map(os.path.join(corpus, name))
        except (ValueError, IndexError):
            continue
        if theater in ("INTERIOR", "CAVE"):
            continue
        number = [cells[2 * i] | (cells[2 * i + 1] << 8) for i in range(16384)]
        icon = cells[32768:49152]
        for i in range(16384):
            t = number[i]
            if t not in table or t == 0:
                continue
            w, h, _ = table[t]
            if icon[i] >= w * h:
                continue
            used[t].add(icon[i])
            cx, cy = icon[i] % w, icon[i] // w
            for dx, dy, d in DIRS:
                nx, ny = cx + dx, cy + dy
                if 0 <= nx < w and 0 <= ny < h:
                    continue
                j = i + dx + dy * 128
                if 0 <= j < 16384 and 0 <= (i % 128) + dx < 128:
                    edges[(t, icon[i], d)].append((number[j], icon[j]))
    return used, edges


def ports(t, table, used, edges):
    return [p for prefix, same in LINEAR[table[t][2]] for p in feature_ports(t, table, edges, prefix, same)]


def feature_ports(t, table, edges, prefix, same):
    w, h, kind = table[t]
    linked = {}
    for (tt, ic, d), ns in edges.items():
        if tt != t:
            continue
        hits = sum(1 for n, _ in ns if kind_of(table, n) in same)
        linked[(ic, d)] = hits * 2 >= len(ns)
    result = []
    for d, cells in (("N", [(x, 0) for x in range(w)]), ("S", [(x, h - 1) for x in range(w)]),
                     ("W", [(0, y) for y in range(h)]), ("E", [(w - 1, y) for y in range(h)])):
        run = []
        for cell in cells + [None]:
            if cell and linked.get((cell[1] * w + cell[0], d)):
                run.append(cell[0] if d in "NS" else cell[1])
                continue
            if run:
                result.append("%s%s%d" % (prefix, d, (run[0] + run[-1] + 1) * 12))
                run = []
    return result


def wetness(table, used, edges):
    value = {(t, i): 0.5 for t in used if table[t][2] in WET for i in range(table[t][0] * table[t][1])}

    def outside(n, ic):
        k = kind_of(table, n)
        if k == "water":
            return 1.0
        if k in WET:
            return value.get((n, ic), 0.5)
        return 0.0

    for _ in range(60):
        new = {}
        for (t, i) in value:
            w, h, _ = table[t]
            x, y = i % w, i // w
            acc = []
            for dx, dy, d in DIRS:
                if 0 <= x + dx < w and 0 <= y + dy < h:
                    acc.append(value[(t, (y + dy) * w + x + dx)])
                else:
                    ns = edges.get((t, i, d))
                    if ns:
                        acc.append(sum(outside(n, ic) for n, ic in ns) / len(ns))
            new[(t, i)] = sum(acc) / len(acc) if acc else 0.5
        value = new
    return value, outside


def ghost(t, table, edges, outside):
    w, h, _ = table[t]
    out = []
    for d, cells in (("N", [(x, 0) for x in range(w)]), ("E", [(w - 1, y) for y in range(h)]),
                     ("S", [(x, h - 1) for x in range(w)]), ("W", [(0, y) for y in range(h)])):
        for x, y in cells:
            ns = edges.get((t, y * w + x, d))
            out.append(sum(outside(n, ic) for n, ic in ns) / len(ns) if ns else -1)
    return out


def digits(values):
    return "".join("." if v < 0 else str(min(9, int(v * 10))) for v in values)


def main():
    corpus, data = sys.argv[1], sys.argv[2]
    table = read_table(data)
    used, edges = collect(corpus, table)
    wet, outside = wetness(table, used, edges)
    print("# Derived by derive_shapes.py from real maps; see there. Columns: number, cells used")
    print("# (row-major, 1 used), feature exits (r river, d road, c cliff; side; pixel offset")
    print("# along it), cell wetness 0-9 and")
    print("# wetness beyond the border (N, E, S, W sides, '.' unknown) for shore and bridge pieces.")
    for t in sorted(table):
        w, h, kind = table[t]
        mask = "".join("1" if i in used[t] else "0" for i in range(w * h)) if used[t] else "-"
        exits = ",".join(ports(t, table, used, edges)) if kind in LINEAR else "-"
        cells = digits([wet.get((t, i), 0.5) for i in range(w * h)]) if kind in WET else "-"
        border = digits(ghost(t, table, edges, outside)) if kind in WET else "-"
        print("\t".join([str(t), mask, exits or "-", cells, border]))


main()
