#!/usr/bin/env python3
"""Checks the built default dictionary through tolmdb: every stored word is found in its entry,
SCOWL's most common words are found, and the entries and glosses are what the window needs."""

import argparse
import json
import os
import re
import subprocess
import sys
import unicodedata

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"))
from tolmgen import gloss as gl  # noqa: E402
from tolmgen import sources  # noqa: E402

# Senses WordNet gives first to function words: none of them may be a function word's gloss.
WRONG_SENSES = {
    "at": "astatine|monetary|Laos", "he": "helium|Hebrew", "in": "indium|inch|Indiana",
    "I": "iodine|Roman numeral", "it": "information technology", "can": "container|preserve",
    "a": "vitamin|blood group|ampere", "be": "beryllium", "do": "party|musical", "as": "arsenic",
    "us": "United States", "or": "Oregon", "on": "operation", "no": "nobelium",
    "may": "month|shrub", "will": "testament|volition", "the": "", "of": "",
}
# Words after which a gloss was cut too early (a verb's gloss may well end with "to" or "for").
DANGLING = {"a", "an", "the", "and", "or", "nor", "its", "their", "whose", "very"}
# Words a gloss cut from a longer definition must not end with either: they need what follows
# ("relating to", "not easily"), as does an adverb in -ly before anything but a preposition.
DANGLING_IN_CUT = {"to", "of", "for", "with", "by", "from", "in", "on", "at", "as", "than",
                   "not", "no", "but", "be", "is", "are", "being", "some", "any", "more", "most",
                   "only"}
PHRASE_CODE_CHARS = set("_{}<>[]@\\")


def run(arguments, text=None):
    result = subprocess.run(arguments, input=text, capture_output=True, text=True, check=False)
    if result.returncode not in (0, 1):
        sys.exit("%s failed: %s" % (" ".join(arguments), result.stderr))
    return result.stdout


def entries(options):
    lines = run([options.tolmdb, "dump", os.path.join(options.dictionary, "tolm.dat")])
    out = []
    for line in lines.splitlines():
        if line and not line.startswith("#"):
            head, gloss, forms = (line.split("\t") + ["", ""])[:3]
            out.append((head, gloss, [f for f in forms.split("|") if f]))
    return out


def look_up(options, words):
    output = run([options.tolmdb, "lookup", "-d", options.dictionary, "--json"],
                 "".join(w + "\n" for w in words))
    results = [json.loads(line) for line in output.splitlines()]
    if len(results) != len(words):
        sys.exit("tolmdb lookup answered %d of %d words" % (len(results), len(words)))
    return results


def not_found(options, words):
    """The words that are not found as typed, with what was found instead."""
    missing = []
    for word, r in zip(words, look_up(options, words)):
        marker = "** " if word.startswith(("kom", "kon")) else "***"
        shown = [f.lower() for f in r.get("forms", [])]
        if r["marker"] != marker or r.get("chosen", "").lower() != word or word not in shown:
            missing.append("%s -> %s %s" % (word, r["marker"], r.get("chosen", "")))
    return missing


def report(failures, what):
    for f in failures[:200]:
        print(f)
    if failures:
        print("%d %s" % (len(failures), what))
        return 1
    return 0


def check_every_word(options):
    words = sorted({w.lower() for head, _, forms in entries(options) for w in [head] + forms})
    print("%d words looked up" % len(words))
    return report(not_found(options, words), "stored words not found in their entry")


def fold(word):
    return "".join(c for c in unicodedata.normalize("NFKD", word)
                   if not unicodedata.combining(c))


def check_level_10(options):
    words = set()
    for name in os.listdir(options.scowl):
        if re.match(r"^(english|american)-.*\.10$", name):
            with open(os.path.join(options.scowl, name), encoding="utf-8") as f:
                words.update(fold(line.strip()).lower() for line in f if line.strip())
    # Possessives are not stored, being spelled by rule: the word they are made of is checked.
    words = sorted({w[:-2] if w.endswith("'s") else w for w in words})
    print("%d words of level 10 looked up" % len(words))
    return report(not_found(options, words), "words of level 10 not found")


def known_words(options):
    words = set()
    for name in os.listdir(options.scowl):
        with open(os.path.join(options.scowl, name), encoding="utf-8", errors="replace") as f:
            words.update(fold(line.strip()).lower() for line in f)
    # Words as WordNet writes them, its lemmas and the words of its glosses: a gloss cut inside
    # a word ends with a piece that is none of these.
    for part in ("noun", "verb", "adj", "adv"):
        with open(os.path.join(options.wordnet, "index." + part), encoding="latin-1") as f:
            for line in f:
                words.update(line.split(" ", 1)[0].lower().split("_"))
        with open(os.path.join(options.wordnet, "data." + part), encoding="latin-1") as f:
            for line in f:
                words.update(re.findall(r"[a-z]+", line.partition("|")[2].lower()))
    return words


def definitions(options):
    """Every WordNet definition of every lemma, lower-case, as the generator cleans it; and the
    adverbs."""
    wordnet = sources.read_wordnet(options.wordnet)
    defined = {}
    for lemma, senses in wordnet.senses.items():
        defined[lemma.lower()] = [gl.clean(wordnet.synsets[(pos, offset)][1]).lower()
                                  for pos, _, offset in senses]
    adverbs = {lemma.lower() for lemma in wordnet.senses if "r" in wordnet.parts_of_speech(lemma)}
    return defined, adverbs


def cut_faults(head, gloss, defined, adverbs):
    """What is wrong with a gloss cut from a longer definition of its head word: one word only,
    or a last word that needs what follows."""
    text = gloss.lower()
    words = text.split(" ")
    last = words[-1].strip(",;:")
    faults = []
    definitions = defined.get(head.lower(), [])
    if text in definitions:
        return faults  # a whole definition, of another sense maybe
    for definition in definitions:
        if not definition.startswith(text + " "):
            continue
        following = definition[len(text) + 1:].split(" ")[0]
        if len(words) == 1:
            faults.append("only the first word of '%s'" % definition)
        elif (last in DANGLING_IN_CUT or last.endswith("'s")
              or (last in adverbs and last.endswith("ly")
                  and following not in gl.CUT_BEFORE | gl.RELATIVE)):
            faults.append("cut before '%s', leaving '%s' dangling" % (following, last))
        if faults:
            break
    return faults


def gloss_faults(head, gloss, known):
    faults = []
    if not gloss:
        faults.append("no gloss")
    if any(not 32 <= ord(c) < 127 or c in PHRASE_CODE_CHARS for c in gloss):
        faults.append("a character the phrase codes would misread")
    if not gl.fits_window(gloss):
        faults.append("wider than the window's two lines")
    words = gloss.split(" ")
    last = re.sub(r"[^A-Za-z'-]", "", words[-1]).lower()
    if len(words) > 1 and last in DANGLING:
        faults.append("ends with '%s'" % last)
    last = re.sub(r"^[^A-Za-z]+|[^A-Za-z]+$", "", words[-1]).lower()
    if not re.fullmatch(r"[a-z'-]+", last):
        return faults
    parts = [last] if last in known else last.split("-")
    for token in parts:
        if token and not {token, token.rstrip("s"), token.replace("'s", "")} & known:
            faults.append("ends with '%s', which is no word" % token)
    return faults


def check_size_and_glosses(options):
    path = os.path.join(options.dictionary, "tolm.dat")
    failures = []
    check = subprocess.run([options.tolmdb, "check", path], capture_output=True, text=True)
    if check.returncode != 0:
        failures.append("tolmdb check: " + check.stdout + check.stderr)
    stats = run([options.tolmdb, "stats", path])
    print(stats.strip())
    count = int(re.search(r"^entries: (\d+)", stats, re.M).group(1))
    if count < 30000:
        failures.append("only %d entries" % count)
    known = known_words(options)
    defined, adverbs = definitions(options)
    by_head = {}
    two_lines = 0
    for head, gloss, _ in entries(options):
        by_head.setdefault(head, gloss)
        two_lines += len(gloss) > gl.LINE_MAX
        faults = gloss_faults(head, gloss, known) + cut_faults(head, gloss, defined, adverbs)
        failures += ["%s: %s: %s" % (head, gloss, f) for f in faults]
    print("%d glosses of two lines" % two_lines)
    if not two_lines:
        failures.append("no gloss uses the window's second line")
    for word, wrong in WRONG_SENSES.items():
        gloss = by_head.get(word)
        if gloss is None:
            failures.append("function word %s missing" % word)
        elif wrong and re.search(wrong, gloss, re.I):
            failures.append("function word %s has a wrong sense: %s" % (word, gloss))
    return report(failures, "faults in the entries and glosses")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("check", choices=["every_word_found", "level_10_found",
                                          "size_and_glosses"])
    parser.add_argument("--tolmdb", required=True)
    parser.add_argument("--dictionary", required=True, help="folder of tolm.dat")
    parser.add_argument("--scowl", required=True)
    parser.add_argument("--wordnet", required=True)
    options = parser.parse_args()
    checks = {"every_word_found": check_every_word, "level_10_found": check_level_10,
              "size_and_glosses": check_size_and_glosses}
    sys.exit(checks[options.check](options))


if __name__ == "__main__":
    main()
