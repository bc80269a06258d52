#!/usr/bin/env python3
"""Stretches a binary PPM from standard input to WIDTH x HEIGHT by nearest pixel, picking for each
target pixel the source pixel under its centre, as GDI's COLORONCOLOR StretchBlt does.

usage: convert in.png ppm:- | stretch-nearest.py WIDTH HEIGHT | convert ppm:- out.png
"""
import sys

data = sys.stdin.buffer.read()
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace():
        at += 1
    end = at
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[at:end])
    at = end
at += 1
if fields[0] != b"P6" or fields[3] != b"255":
    sys.exit("stretch-nearest.py: not an 8-bit binary PPM")
source_width, source_height = int(fields[1]), int(fields[2])
pixels = data[at:at + 3 * source_width * source_height]
width, height = map(int, sys.argv[1:3])
columns = [(2 * x + 1) * source_width // (2 * width) for x in range(width)]
out = bytearray(b"P6\n%d %d\n255\n" % (width, height))
for y in range(height):
    row = (2 * y + 1) * source_height // (2 * height) * source_width
    for column in columns:
        i = 3 * (row + column)
        out += pixels[i:i + 3]
sys.stdout.buffer.write(out)
