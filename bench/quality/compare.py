#!/usr/bin/env python3
"""TOLM's suggestions beside two general spelling checkers', aspell and hunspell, on the rows the
quality report uses, and the speed of each one's -a pipe.

  compare.py --tolmdb TOLMDB --dictionary DIR [--codespell DICTIONARY.TXT] [--respellings TSV]
             [--pipe-build BUILD_DIR] [--runs N] [--checker-runs N] [--checker-words N]
             [--cache DIR]

The rows are quality.py's, kept when TOLM stores the right word. Each misspelling goes to
`tolmdb suggest -n 10`, to `aspell -a --lang=en_US` (its default suggestion mode, normal) and to
`hunspell -a -d en_US`; the right word counts when it is among the first 1, 5 or 10 suggestions
(letter case aside). A checker that takes the misspelling for a word gives no suggestions: that
row is a miss for it. A checker whose dictionary lacks the right word misses the row too, so the
figures are given again over the rows both store, for TOLM beside it.

The pipe speed: bench/pipe_throughput.sh's text through each program's -a pipe, words a second
of the median user CPU of --runs runs of TOLM's and --checker-runs of each checker's, and TOLM's
over the other's. TOLM's pipe reads the whole text ten times a run; a checker reads its first
--checker-words words once (hunspell takes minutes for the whole).

The checkers' answers on the rows do not change from run to run: with --cache they are kept in
that folder, by checker, version and words, and read from there the next time.
"""
import argparse
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quality  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKERS = (("aspell", ["aspell", "-a", "--lang=en_US"]),
            ("hunspell", ["hunspell", "-a", "-d", "en_US"]))
SPEED = re.compile(r"([0-9]+) words/s")


def version(command):
    """The checker's name and version, from the banner of its pipe."""
    banner = subprocess.run(command, input="", capture_output=True, text=True,
                            check=False).stdout.splitlines()
    match = re.search(r"but really ([^)]*)\)", banner[0] if banner else "")
    return match.group(1) if match else command[0]


def pipe_answers(command, words):
    """For each word, None when the checker takes it for a word, else its suggestions (maybe
    none). Each word goes on a line of its own after a caret, so that none is read as a
    command."""
    with tempfile.TemporaryFile("w+") as given:
        given.write("".join("^%s\n" % w for w in words))
        given.seek(0)
        out = subprocess.run(command, stdin=given, capture_output=True, text=True,
                             check=True).stdout
    lines = out.split("\n")[1:]  # after the banner
    answers = []
    current = []
    for line in lines:
        if line:
            current.append(line)
            continue
        if len(answers) == len(words):
            break
        answers.append(parse_answer(current))
        current = []
    if len(answers) != len(words):
        sys.exit("compare: %s answered %d of %d words" % (command[0], len(answers), len(words)))
    return answers


def cached_answers(args, command, words):
    """pipe_answers, kept in --cache when it is given."""
    if not args.cache:
        return pipe_answers(command, words)
    digest = hashlib.sha1("\n".join(words).encode()).hexdigest()[:16]
    name = "%s-%s.json" % (version(command).replace(" ", "-"), digest)
    path = os.path.join(args.cache, name)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    answers = pipe_answers(command, words)
    os.makedirs(args.cache, exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(answers, f)
    return answers


def parse_answer(lines):
    """The answer lines of one word: '*', '+ root' and '-' take it for a word, '&' gives
    suggestions and '#' none."""
    if not lines or lines[0][0] in "*+-":
        return None
    if lines[0][0] == "&":
        return [s.strip() for s in lines[0].split(":", 1)[1].split(",")]
    return []


def place_of(right, suggestions):
    """Where right stands among the suggestions, from 1, or 0 when it is not there."""
    lowered = [s.lower() for s in suggestions or []]
    return lowered.index(right.lower()) + 1 if right.lower() in lowered else 0


def shares(places, chosen):
    """Top-1, top-5 and top-10 over the chosen rows' places."""
    picked = [p for p, keep in zip(places, chosen) if keep]
    return [quality.share(sum(0 < p <= k for p in picked), len(picked)) for k in (1, 5, 10)]


def rows_with_stored_right(tolmdb_path, directory, rows):
    """The rows whose right word TOLM stores, as quality.py keeps them."""
    stored = quality.stored_words(tolmdb_path, directory, rows)
    return [(w, r) for w, r in rows if r in stored]


def quality_table(args, name, rows):
    rows = rows_with_stored_right(args.tolmdb, args.dictionary, rows)
    wrongs = [w for w, _ in rows]
    rights = [r for _, r in rows]
    tolm = [place_of(r, [s["form"] for s in found]) for r, found in
            zip(rights, quality.tolmdb.suggest(args.tolmdb, args.dictionary, wrongs, 10))]
    everyone = [True] * len(rows)
    print("%s: %s rows whose right word TOLM stores" % (name, format(len(rows), ",")))
    print("  %-28s %8s %8s %8s   %s" % ("", "top-1", "top-5", "top-10", "misspelling taken"))
    print("  %-28s %8s %8s %8s" % tuple(["TOLM suggest"] + shares(tolm, everyone)))
    for checker, command in CHECKERS:
        answers = cached_answers(args, command, wrongs)
        places = [place_of(r, a) for r, a in zip(rights, answers)]
        taken = sum(a is None for a in answers)
        print("  %-28s %8s %8s %8s   %s" % tuple([version(command)] + shares(places, everyone) +
                                               [format(taken, ",")]))
        unique = sorted(set(rights))
        known = {r for r, a in zip(unique, cached_answers(args, command, unique)) if a is None}
        both = [r in known for r in rights]
        print("    over the %s rows %s also stores:" % (format(sum(both), ","), checker))
        print("    %-26s %8s %8s %8s" % tuple(["TOLM suggest"] + shares(tolm, both)))
        print("    %-26s %8s %8s %8s" % tuple([checker] + shares(places, both)))


def pipe_speed(args, command, text=None):
    """Words a second of command's -a pipe (tolm-spell's when None) over pipe_throughput.sh's
    text, or over text read once."""
    env = dict(os.environ)
    runs = args.runs
    if command is not None:
        env["SPELL"] = " ".join(command)
        runs = args.checker_runs
    if text is not None:
        env["TEXT"] = text
        env["REPEAT"] = "1"
    out = subprocess.run([os.path.join(HERE, "..", "pipe_throughput.sh"), args.pipe_build,
                          str(runs)], capture_output=True, text=True, check=True,
                         env=env).stdout
    match = SPEED.search(out)
    if not match:
        sys.exit("compare: no speed in pipe_throughput.sh's output: " + out)
    return int(match.group(1))


def speed_table(args):
    print("pipe speed (-a over pipe_throughput.sh's text; median user CPU of %d runs of TOLM, %d "
          "of each checker over the first %s words)" % (args.runs, args.checker_runs,
                                                       format(args.checker_words, ",")))
    tolm = pipe_speed(args, None)
    print("  %-28s %9s words/s" % ("TOLM tolm-spell", format(tolm, ",")))
    # The same text ten words a line as pipe_throughput.sh makes it, cut to the checkers' share.
    with open(os.path.join(args.pipe_build, "bench", "lookup_words.txt"), encoding="utf-8") as f:
        words = [line.rstrip("\n") for line in f][:args.checker_words]
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as text:
        text.write("".join(" ".join(words[i:i + 10]) + "\n" for i in range(0, len(words), 10)))
        text.flush()
        for _, command in CHECKERS:
            other = pipe_speed(args, command, text.name)
            print("  %-28s %9s words/s   TOLM / it %.1f" % (version(command), format(other, ","),
                                                            tolm / other if other else 0))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    quality.add_row_arguments(parser)
    parser.add_argument("--pipe-build", help="the build tree whose tolm-spell is timed; "
                        "no speed figures without it")
    parser.add_argument("--runs", type=int, default=5, help="runs of tolm-spell timed")
    parser.add_argument("--checker-runs", type=int, default=1, help="runs of each checker timed")
    parser.add_argument("--checker-words", type=int, default=2000,
                        help="words of the text each checker is timed on")
    parser.add_argument("--cache", help="folder that keeps the checkers' answers on the rows")
    args = parser.parse_args()
    quality_table(args, "codespell", quality.codespell_rows(args.codespell))
    quality_table(args, "respellings by ear", quality.respelling_rows(args.respellings))
    if args.pipe_build:
        speed_table(args)


if __name__ == "__main__":
    main()
