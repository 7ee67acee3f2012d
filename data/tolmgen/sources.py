"""Readers for the installed word data: SCOWL's word lists, WordNet's index, data, sense
frequency and exception files, and the part-of-speech lexicon."""

import math
import os
import re

from .text import fold_ascii

SCOWL_NAME = re.compile(
    r"^(english|american)-(words|upper|proper-names|contractions|abbreviations)\.(\d+)$")


def read_scowl(directory, max_level):
    """Every spelling of the lists up to max_level: spelling -> (level, category). Accented
    spellings are folded to ASCII; a spelling keeps its most common level."""
    words = {}
    for name in sorted(os.listdir(directory)):
        match = SCOWL_NAME.match(name)
        if not match or int(match.group(3)) > max_level:
            continue
        level, category = int(match.group(3)), match.group(2)
        with open(os.path.join(directory, name), encoding="utf-8", errors="replace") as f:
            for line in f:
                word = fold_ascii(line.strip())
                if not word:
                    continue
                if word not in words or level < words[word][0]:
                    words[word] = (level, category)
    return words


POS_OF_FILE = {"noun": "n", "verb": "v", "adj": "a", "adv": "r"}
POS_OF_SENSE_TYPE = {"1": "n", "2": "v", "3": "a", "4": "r", "5": "a"}
ADJECTIVE_MARKER = re.compile(r"\((a|p|ip)\)$")


class WordNet:
    """The parts of WordNet the generator reads.

    senses[lemma] lists (pos, sense number, synset offset) in WordNet's order; synsets[(pos,
    offset)] is (spellings, gloss); counts[(lemma, pos, sense number)] the tagged frequency;
    exceptions lists (form, base, pos) of the irregular forms."""

    def __init__(self):
        self.senses = {}
        self.synsets = {}
        self.counts = {}
        self.exceptions = []

    def lemma_count(self, lemma):
        return sum(self.counts.get((lemma, pos, n), 0) for pos, n, _ in self.senses[lemma])

    def parts_of_speech(self, lemma):
        return {pos for pos, _, _ in self.senses.get(lemma, [])}


def _lemma(text):
    return text.replace("_", " ")


def read_wordnet(directory):
    wn = WordNet()
    for file_name, pos in POS_OF_FILE.items():
        with open(os.path.join(directory, "index." + file_name), encoding="latin-1") as f:
            for line in f:
                if line.startswith(" "):
                    continue
                fields = line.split()
                lemma = _lemma(fields[0])
                pointer_count = int(fields[3])
                sense_count = int(fields[2])
                offsets = fields[6 + pointer_count:6 + pointer_count + sense_count]
                senses = wn.senses.setdefault(lemma, [])
                for n, offset in enumerate(offsets, start=1):
                    senses.append((pos, n, offset))
        with open(os.path.join(directory, "data." + file_name), encoding="latin-1") as f:
            for line in f:
                if line.startswith(" "):
                    continue
                head, _, gloss = line.partition("|")
                fields = head.split()
                word_count = int(fields[3], 16)
                spellings = [ADJECTIVE_MARKER.sub("", _lemma(fields[4 + 2 * i]))
                             for i in range(word_count)]
                wn.synsets[(pos, fields[0])] = (spellings, gloss.strip())
        exceptions = os.path.join(directory, file_name + ".exc")
        with open(exceptions, encoding="latin-1") as f:
            for line in f:
                fields = line.split()
                for base in fields[1:]:
                    wn.exceptions.append((_lemma(fields[0]), _lemma(base), pos))
    with open(os.path.join(directory, "cntlist.rev"), encoding="latin-1") as f:
        for line in f:
            key, number, count = line.split()
            lemma, _, rest = key.partition("%")
            pos = POS_OF_SENSE_TYPE[rest[0]]
            wn.counts[(_lemma(lemma), pos, int(number))] = int(count)
    return wn


# Rough share of each tag among the words of the tagged corpus: turns the lexicon's
# log P(word | tag) into a ranking of a word's tags.
TAG_SHARE = {
    "nn": .133, "in": .104, "nnp": .094, "dt": .086, "jj": .063, "nns": .062, "cd": .038,
    "rb": .032, "vbd": .031, "vb": .027, "cc": .025, "to": .023, "vbz": .022, "vbn": .021,
    "prp": .018, "vbg": .015, "vbp": .013, "md": .010, "pos": .009, "prp$": .008, "wdt": .005,
    "jjr": .003, "nnps": .003, "rp": .003, "wp": .002, "jjs": .002, "rbr": .002, "wrb": .002,
    "ex": .001, "rbs": .0005, "pdt": .0004, "wp$": .0002, "uh": .0001, "of": .03,
}
POSLEX_LINE = re.compile(r'^\("((?:[^"\\]|\\.)*)" \((.*)\) \(\) \)$')
POSLEX_TAG = re.compile(r"\((\S+) (-?[\d.]+)\)")


def read_poslex(path):
    """word -> its tags, most likely first."""
    tags = {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            match = POSLEX_LINE.match(line.strip())
            if not match:
                continue
            scored = [(math.log(TAG_SHARE.get(tag, 1e-4)) + float(logp), tag)
                      for tag, logp in POSLEX_TAG.findall(match.group(2))]
            tags[match.group(1)] = [tag for _, tag in sorted(scored, reverse=True)]
    return tags
