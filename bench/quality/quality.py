#!/usr/bin/env python3
"""How well the look-up answers real misspellings: every row of a list of wrong->right pairs is
looked up with tolmdb lookup --json, and the figures are printed.

  quality.py --tolmdb TOLMDB --dictionary DIR [--codespell DICTIONARY.TXT] [--respellings TSV]

Rows of codespell's list are kept when the wrong word is one lower-case word the entry line can
take and the right one a single word. Figures: rows; coverage (the right word is stored); top-1 (the chosen form is the
right word); top-1 over the rows whose right word is stored; not found; and the share of Close
and Weak answers.
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"))
from tolmgen import tolmdb  # noqa: E402

WRONG = re.compile(r"^[a-z]{1,21}$")  # the entry line takes at most 21 characters
RIGHT = re.compile(r"^[A-Za-z][A-Za-z'-]*$")


def codespell_rows(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            wrong, _, right = line.strip().partition("->")
            right = right.strip().rstrip(",")
            if WRONG.match(wrong) and RIGHT.match(right) and "," not in right:
                rows.append((wrong, right))
    return rows


def respelling_rows(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            wrong, right = line.rstrip("\n").split("\t")
            rows.append((wrong, right))
    return rows


def look_up(tolmdb_path, directory, words):
    answers = tolmdb.look_up(tolmdb_path, directory, words)
    if len(answers) != len(words):
        sys.exit("quality: tolmdb answered %d of %d words" % (len(answers), len(words)))
    return answers


def figures(tolmdb, directory, rows):
    answers = look_up(tolmdb, directory, [w for w, _ in rows])
    rights = sorted({r for _, r in rows})
    stored = {r for r, a in zip(rights, look_up(tolmdb, directory, rights))
              if a["match"] == "Exact" and a.get("chosen", "").lower() == r.lower()}
    top1 = top1_stored = not_found = close = weak = covered = 0
    for (_, right), answer in zip(rows, answers):
        hit = answer.get("chosen", "").lower() == right.lower()
        top1 += hit
        if right in stored:
            covered += 1
            top1_stored += hit
        not_found += answer["match"] == "None"
        close += answer["match"] == "Close"
        weak += answer["match"] == "Weak"
    n = len(rows)

    def share(k, of=n):
        return "%6.2f%%" % (100.0 * k / of) if of else "     -"

    return [("rows", str(n)), ("coverage", share(covered)), ("top-1", share(top1)),
            ("top-1 of stored", share(top1_stored, covered)), ("not found", share(not_found)),
            ("Close answers", share(close)), ("Weak answers", share(weak))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tolmdb", required=True)
    parser.add_argument("--dictionary", required=True)
    parser.add_argument("--codespell",
                        default="/usr/lib/python3/dist-packages/codespell_lib/data/dictionary.txt")
    parser.add_argument("--respellings", default=__file__.rsplit("/", 1)[0] + "/respellings.tsv")
    args = parser.parse_args()
    for name, rows in (("codespell", codespell_rows(args.codespell)),
                       ("respellings by ear", respelling_rows(args.respellings))):
        print(name)
        for label, value in figures(args.tolmdb, args.dictionary, rows):
            print("  %-16s %s" % (label, value))


if __name__ == "__main__":
    main()
