#!/usr/bin/env python3
"""Writes a label-shaped record of N fields to standard output, the same for the same N.

    python3 bench/generate.py N                 # the plain record
    python3 bench/generate.py --structured N    # a quarter of the fields hold markup
    python3 bench/generate.py --seed S N        # another record of N fields, one for each S

Codes come from the field dictionary with some unknown ones. In the plain record values are
text, empty, white space only, CDATA, nested groups and comments. In the structured record a
quarter of the fields hold CDATA (alone or beside text), structure (indented child elements,
some nested deeper, some with text and CDATA of their own) or comments (inside a field, or as
a field of their own).
"""
import argparse
import random
import sys

CODES = ["companyCode", "cidNumber"] + [f"C1{n:02d}" for n in range(3, 21)] + \
        [f"C2{n:02d}" for n in range(3, 18)] + [f"C3{n:02d}" for n in range(3, 17)]
UNKNOWN = ["C101", "C121", "c103", "X900", "C1030"]


def code_of(rng):
    return rng.choice(CODES) if rng.random() < 0.9 else rng.choice(UNKNOWN)


def fields(count, rng):
    for i in range(count):
        code = code_of(rng)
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


def structured_fields(count, rng):
    for i in range(count):
        code = code_of(rng)
        shape = rng.random()
        # Three quarters as in the plain record: text, empty, white space.
        if shape < 0.60:
            yield f"  <{code}>{rng.randrange(10**6, 10**9)}</{code}>\n"
        elif shape < 0.70:
            yield f"  <{code}/>\n"
        elif shape < 0.75:
            yield f"  <{code}>   </{code}>\n"
        # A quarter that holds markup.
        elif shape < 0.81:
            yield f"  <{code}><![CDATA[R&D <{i}> & sons]]></{code}>\n"
        elif shape < 0.83:
            yield f"  <{code}>lot {i} <![CDATA[<A&B>]]> checked</{code}>\n"
        elif shape < 0.87:
            yield (f"  <{code}>\n    <y>{2000 + i % 30}</y>\n    <m>{1 + i % 12:02d}</m>\n"
                   f"    <d>{1 + i % 28:02d}</d>\n  </{code}>\n")
        elif shape < 0.90:
            yield (f"  <{code}>\n    <lot n=\"{i}\">\n      <line>{rng.randrange(10**5, 10**6)}</line>\n"
                   f"      <note>made in plant {i % 9}, shift {i % 3}</note>\n"
                   f"      <![CDATA[raw <{i}>]]>\n    </lot>\n    <site>F{i % 40}</site>\n  </{code}>\n")
        elif shape < 0.92:
            yield f"  <group{i % 7}><{code}>{i}</{code}><{code}/></group{i % 7}>\n"
        elif shape < 0.95:
            yield f"  <{code}>{rng.randrange(10**6, 10**9)}<!-- checked {i} --></{code}>\n"
        elif shape < 0.97:
            yield f"  <{code}><!-- left blank on purpose --></{code}>\n"
        else:
            yield f"  <!-- field {i} checked -->\n"


def lines(count, structured=False, seed=None):
    """The record's lines; seed None gives the record written without --seed."""
    name = f"structured {count}" if structured else count
    rng = random.Random(name if seed is None else f"{name} seed {seed}")
    yield '<?xml version="1.0" encoding="UTF-8"?>\n<label version="1">\n'
    yield from (structured_fields if structured else fields)(count, rng)
    yield "</label>\n"


def record_text(count, structured=False, seed=None):
    return "".join(lines(count, structured, seed))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("fields", type=int, nargs="?", default=1000)
    parser.add_argument("--structured", action="store_true",
                        help="a quarter of the fields hold CDATA, structure or comments")
    parser.add_argument("--seed", type=int, help="another record of as many fields, one for each seed")
    args = parser.parse_args()
    chunk = []
    for line in lines(args.fields, args.structured, args.seed):
        chunk.append(line)
        if len(chunk) >= 10000:
            sys.stdout.write("".join(chunk))
            chunk.clear()
    sys.stdout.write("".join(chunk))


if __name__ == "__main__":
    main()
