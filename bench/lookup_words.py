#!/usr/bin/env python3
"""Writes the word list the look-up throughput is measured on: 10,000 words drawn from the
head words of a dictionary, about 60% of them respelled by ear, one a line.

  lookup_words.py --tolmdb TOLMDB --dictionary TOLM.DAT [--count N] [--seed S] [--output FILE]

The list depends only on the dictionary and the seed: the same file gives the same list. The
respellings are simple sound-alike rewrites (ph->f, tion->shun, ck->k, c->k or s, silent e
dropped, doubled letters single, y<->i, ...), one to three of them a word, so that most words
miss an exact match and go through scoring, the way a typed misspelling does.
"""
import argparse
import random
import re
import subprocess
import sys

TYPED = re.compile(r"^[a-z][a-z' -]{0,20}$")  # what the entry line takes

# Sound-alike rewrites: (pattern, replacement). Each is tried at one place in the word.
REWRITES = [
    ("ph", "f"),
    ("tion", "shun"),
    ("sion", "shun"),
    ("ck", "k"),
    ("ch", "tch"),
    ("qu", "kw"),
    ("x", "ks"),
    ("ough", "uff"),
    ("igh", "i"),
    ("ea", "ee"),
    ("ee", "ea"),
    ("ou", "ow"),
    ("oo", "u"),
    ("ai", "ay"),
    ("y", "i"),
    ("i", "y"),
    ("ie", "ei"),
    ("ei", "ie"),
    ("er", "ur"),
    ("or", "er"),
    ("ar", "er"),
    ("al", "el"),
    ("le", "el"),
    ("s", "z"),
    ("wh", "w"),
    ("kn", "n"),
    ("wr", "r"),
    ("ge", "je"),
    ("dge", "j"),
    ("ance", "ense"),
    ("ence", "ance"),
    ("able", "ible"),
    ("ible", "able"),
]


def doubled_single(word, rng):
    places = [i for i in range(len(word) - 1) if word[i] == word[i + 1] and word[i].isalpha()]
    if not places:
        return None
    i = rng.choice(places)
    return word[:i] + word[i + 1:]


def single_doubled(word, rng):
    places = [i for i in range(1, len(word) - 1) if word[i] in "lmnprst" and word[i] != word[i + 1]]
    if not places:
        return None
    i = rng.choice(places)
    return word[:i] + word[i] + word[i:]


def silent_e_dropped(word, rng):
    return word[:-1] if len(word) > 3 and word.endswith("e") else None


def c_by_sound(word, rng):
    places = [i for i, ch in enumerate(word) if ch == "c"]
    if not places:
        return None
    i = rng.choice(places)
    soft = i + 1 < len(word) and word[i + 1] in "eiy"
    return word[:i] + ("s" if soft else "k") + word[i + 1:]


def by_rewrite(word, rng):
    choices = [(p, r) for p, r in REWRITES if p in word]
    if not choices:
        return None
    p, r = rng.choice(choices)
    places = [m.start() for m in re.finditer(re.escape(p), word)]
    i = rng.choice(places)
    return word[:i] + r + word[i + len(p):]


STEPS = [by_rewrite, by_rewrite, by_rewrite, doubled_single, single_doubled, silent_e_dropped,
         c_by_sound]


def respelled(word, rng):
    """One to three rewrites that apply; a word none applies to stays as it is."""
    out = word
    wanted = rng.randint(1, 3)
    for _ in range(12):
        step = rng.choice(STEPS)(out, rng)
        if step is not None and step != out and TYPED.match(step):
            out = step
            wanted -= 1
            if wanted == 0:
                break
    return out


def head_words(tolmdb, dictionary):
    dump = subprocess.run([tolmdb, "dump", dictionary], check=True, capture_output=True,
                          text=True, encoding="utf-8", errors="replace").stdout
    words = []
    for line in dump.splitlines():
        word = line.split("\t", 1)[0].lower()
        if TYPED.match(word):
            words.append(word)
    return words


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tolmdb", required=True)
    parser.add_argument("--dictionary", required=True, help="the tolm.dat file")
    parser.add_argument("--count", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--respelled", type=float, default=0.6, help="share respelled by ear")
    parser.add_argument("--output", help="the file to write (standard output when not given)")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    words = head_words(args.tolmdb, args.dictionary)
    if not words:
        sys.exit("lookup_words.py: the dictionary gave no words")
    picked = [rng.choice(words) for _ in range(args.count)]
    out = [respelled(w, rng) if rng.random() < args.respelled else w for w in picked]
    text = "".join(w + "\n" for w in out)
    if args.output is None:
        sys.stdout.write(text)
    else:
        with open(args.output, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
