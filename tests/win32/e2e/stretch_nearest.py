#!/usr/bin/env python3
"""Stretches a binary PPM (P6) to WIDTH x HEIGHT by picking, for each target pixel, the source
pixel under its centre, as GDI's COLORONCOLOR stretch does: exact doubling at a factor of 2.
Usage: stretch_nearest.py IN.ppm WIDTH HEIGHT OUT.ppm"""
import sys


def read_ppm(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit(f"{path}: not an 8-bit P6 picture")
    return int(fields[1]), int(fields[2]), data[at + 1:]


def source_index(i, source, target):
    return (2 * i + 1) * source // (2 * target)


def main():
    source_path, width, height, target_path = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    sw, sh, pixels = read_ppm(source_path)
    columns = [source_index(x, sw, width) * 3 for x in range(width)]
    rows = []
    for y in range(height):
        start = source_index(y, sh, height) * sw * 3
        row = pixels[start:start + sw * 3]
        rows.append(b"".join(row[c:c + 3] for c in columns))
    with open(target_path, "wb") as out:
        out.write(b"P6\n%d %d\n255\n" % (width, height))
        out.write(b"".join(rows))


main()
