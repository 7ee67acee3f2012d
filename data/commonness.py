#!/usr/bin/env python3
"""Writes the side file of a compiled dictionary that says how common each entry is (tolm.cmn,
read by the suggestions' ranking), from the levels generate.py wrote beside its source."""

import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from tolmgen import commonness  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--tolmdb", required=True, help="the tolmdb program")
    parser.add_argument("--levels", required=True, help="the levels generate.py wrote")
    parser.add_argument("--dictionary", required=True, help="the compiled tolm.dat")
    parser.add_argument("--output", required=True, help="the side file to write")
    options = parser.parse_args()
    with open(options.dictionary, "rb") as f:
        dictionary = f.read()
    # tolmdb dump lists the entries in the order of their slots, one a line, head word first.
    dump = subprocess.run([options.tolmdb, "dump", options.dictionary], capture_output=True,
                          text=True, check=True).stdout
    heads = [line.partition("\t")[0] for line in dump.splitlines()]
    side = commonness.side_file(dictionary, heads, commonness.read_levels(options.levels))
    temporary = options.output + ".part"
    with open(temporary, "wb") as f:
        f.write(side)
    os.replace(temporary, options.output)


if __name__ == "__main__":
    main()
