#!/usr/bin/env python3
"""Writes a label-shaped record of N fields to standard output, the same for the same N.

Codes come from the field dictionary with some unknown ones; values are text, empty,
white space only, CDATA, nested groups and comments.
"""
import random
import sys

CODES = ["companyCode", "cidNumber"] + [f"C1{n:02d}" for n in range(3, 21)] + \
        [f"C2{n:02d}" for n in range(3, 18)] + [f"C3{n:02d}" for n in range(3, 17)]
UNKNOWN = ["C101", "C121", "c103", "X900", "C1030"]


def fields(count, rng):
    for i in range(count):
        code = rng.choice(CODES) if rng.random() < 0.9 else rng.choice(UNKNOWN)
        shape = rng.random()
        if shape < 0.70:
            yield f"  <{code}>{rng.randrange(10**6, 10**9)}</{code}>\n"
        elif shape < 0.80:
            yield f"  <{code}/>\n"
        elif shape < 0.85:
            yield f"  <{code}>   </{code}>\n"
        elif shape < 0.92:
            yield f"  <{code}><![CDATA[R&D <{i}>]]></{code}>\n"
        elif shape < 0.97:
            yield f"  <group{i % 7}><{code}>{i}</{code}></group{i % 7}>\n"
        else:
            yield f"  <!-- field {i} checked -->\n"


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    rng = random.Random(count)
    out = sys.stdout
    out.write('<?xml version="1.0" encoding="UTF-8"?>\n<label version="1">\n')
    chunk = []
    for line in fields(count, rng):
        chunk.append(line)
        if len(chunk) >= 10000:
            out.write("".join(chunk))
            chunk.clear()
    out.write("".join(chunk))
    out.write("</label>\n")


if __name__ == "__main__":
    main()
