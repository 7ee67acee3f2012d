#!/usr/bin/env python3
"""How well the look-up and the suggestions answer real misspellings: every row of a list of
wrong->right pairs is looked up with tolmdb lookup --json and suggest --json, and the figures are
printed.

  quality.py --tolmdb TOLMDB --dictionary DIR [--codespell DICTIONARY.TXT] [--respellings TSV]

Rows of codespell's list are kept when the wrong word is one lower-case word the entry line can
take and the right one a single word. Figures: rows; coverage (the right word is stored); top-1 (the chosen form is the
right word); top-1 over the rows whose right word is stored; not found; the share of Close
and Weak answers; and words a second (user CPU time of tolmdb). For the suggestions: top-1, and
the right word among the first 5 and the first 10, over all rows and over the rows whose right
word is stored, and words a second.
"""
import argparse
import os
import re
import resource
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


def timed(run, words):
    """run(words), and the words a second of the user CPU time its child took."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_utime
    answers = run(words)
    spent = resource.getrusage(resource.RUSAGE_CHILDREN).ru_utime - before
    if len(answers) != len(words):
        sys.exit("quality: tolmdb answered %d of %d words" % (len(answers), len(words)))
    return answers, ("%.0f" % (len(words) / spent) if spent > 0 else "-")


def look_up(tolmdb_path, directory, words):
    return timed(lambda ws: tolmdb.look_up(tolmdb_path, directory, ws), words)[0]


def share(k, of):
    return "%6.2f%%" % (100.0 * k / of) if of else "     -"


def suggestion_figures(tolmdb_path, directory, rows, stored):
    answers, speed = timed(lambda ws: tolmdb.suggest(tolmdb_path, directory, ws, 10),
                           [w for w, _ in rows])
    within = {1: 0, 5: 0, 10: 0}
    within_stored = {1: 0, 5: 0, 10: 0}
    covered = 0
    for (_, right), suggestions in zip(rows, answers):
        forms = [s["form"].lower() for s in suggestions]
        place = forms.index(right.lower()) + 1 if right.lower() in forms else 0
        covered += right in stored
        for k in within:
            hit = 0 < place <= k
            within[k] += hit
            within_stored[k] += hit and right in stored
    n = len(rows)
    return [("top-1", share(within[1], n)), ("top-1 of stored", share(within_stored[1], covered)),
            ("top-5 of stored", share(within_stored[5], covered)),
            ("top-10 of stored", share(within_stored[10], covered)), ("words a second", speed)]


def stored_words(tolmdb_path, directory, rows):
    """The right words of rows that the dictionary stores: looked up, they are found as they are."""
    rights = sorted({r for _, r in rows})
    return {r for r, a in zip(rights, look_up(tolmdb_path, directory, rights))
            if a["match"] == "Exact" and a.get("chosen", "").lower() == r.lower()}


def figures(tolmdb_path, directory, rows):
    answers, speed = timed(lambda ws: tolmdb.look_up(tolmdb_path, directory, ws),
                           [w for w, _ in rows])
    stored = stored_words(tolmdb_path, directory, rows)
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

    return [("rows", str(n)), ("coverage", share(covered, n)), ("top-1", share(top1, n)),
            ("top-1 of stored", share(top1_stored, covered)), ("not found", share(not_found, n)),
            ("Close answers", share(close, n)), ("Weak answers", share(weak, n)),
            ("words a second", speed)], stored


def add_row_arguments(parser):
    """The options that name tolmdb, the dictionary and the lists of rows."""
    parser.add_argument("--tolmdb", required=True)
    parser.add_argument("--dictionary", required=True)
    parser.add_argument("--codespell",
                        default="/usr/lib/python3/dist-packages/codespell_lib/data/dictionary.txt")
    parser.add_argument("--respellings", default=__file__.rsplit("/", 1)[0] + "/respellings.tsv")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    add_row_arguments(parser)
    args = parser.parse_args()
    for name, rows in (("codespell", codespell_rows(args.codespell)),
                       ("respellings by ear", respelling_rows(args.respellings))):
        print(name)
        look_up_figures, stored = figures(args.tolmdb, args.dictionary, rows)
        print("  look-up")
        for label, value in look_up_figures:
            print("    %-16s %s" % (label, value))
        print("  suggest")
        for label, value in suggestion_figures(args.tolmdb, args.dictionary, rows, stored):
            print("    %-16s %s" % (label, value))


if __name__ == "__main__":
    main()
