"""Readers for the word data: SCOWL's word lists, WordNet's index, data, sense frequency and
exception files, and the hand-written list of closed-class words."""

import os
import re
from itertools import repeat

from . import forms as fm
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
    exceptions lists (form, base, pos) of the irregular forms. counted holds the lemmas counts
    has a frequency of, once read; most lemmas have none."""

    def __init__(self):
        self.senses = {}
        self.synsets = Synsets()
        self.counts = {}
        self.counted = None
        self.exceptions = []

    def lemma_count(self, lemma):
        senses = self.senses[lemma]
        if self.counted is not None and lemma not in self.counted:
            return 0
        return sum(self.counts.get((lemma, pos, n), 0) for pos, n, _ in senses)

    def parts_of_speech(self, lemma):
        return {pos for pos, _, _ in self.senses.get(lemma, [])}


def _lemma(text):
    return text.replace("_", " ")


def _synset(line):
    """(spellings, gloss) of a line of a WordNet data file."""
    head, _, gloss = line.partition("|")
    # Only the fields up to the words are split: the pointers after them are not read.
    fields = head.split(None, 4)
    word_count = int(fields[3], 16)
    words = fields[4].split(None, 2 * word_count)
    spellings = [words[2 * i].replace("_", " ") for i in range(word_count)]
    return [ADJECTIVE_MARKER.sub("", w) if w[-1:] == ")" else w for w in spellings], gloss.strip()


class Synsets:
    """synsets[(pos, offset)] is (spellings, gloss): those given, and those of WordNet's data
    files, read when asked. A synset's offset is where its line starts in its file, so the
    files are kept whole and read at that place; a file whose lines are not where their
    offsets say is indexed line by line instead."""

    def __init__(self):
        self.given = {}
        self.text = {}
        self.index = {}
        # The line read last: a sense's gloss is read, then its spellings.
        self.last = (None, None)

    def add_file(self, pos, text):
        self.text[pos] = text
        self.last = (None, None)

    def __setitem__(self, key, synset):
        self.given[key] = synset

    def __len__(self):
        return len(self.given)

    def __getitem__(self, key):
        if key in self.given:
            return self.given[key]
        return _synset(self._line(key))

    def gloss(self, key):
        """The gloss of a synset, its spellings left unread."""
        if key in self.given:
            return self.given[key][1]
        return self._line(key).partition("|")[2].strip()

    def _line(self, key):
        if self.last[0] == key:
            return self.last[1]
        line = self._find_line(key)
        self.last = (key, line)
        return line

    def _find_line(self, key):
        pos, offset = key
        text = self.text.get(pos)
        if text is None:
            raise KeyError(key)
        index = self.index.get(pos)
        start = int(offset) if index is None else index.get(offset, -1)
        if index is None and not text.startswith(offset + " ", start):
            self.index[pos] = self._lines(text)
            return self._find_line(key)
        if start < 0:
            raise KeyError(key)
        end = text.find("\n", start)
        return text[start:end if end >= 0 else len(text)]

    @staticmethod
    def _lines(text):
        index = {}
        start = 0
        while start < len(text):
            end = text.find("\n", start)
            end = len(text) if end < 0 else end
            if not text.startswith(" ", start):
                index[text[start:text.find(" ", start, end)]] = start
            start = end + 1
        return index


def read_wordnet(directory):
    wn = WordNet()
    # One string for every offset, whichever lemmas share its synset.
    shared = {}
    senses = wn.senses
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
                found = tuple(zip(repeat(pos), range(1, len(offsets) + 1),
                                  map(shared.setdefault, offsets, offsets)))
                known = senses.get(lemma)
                senses[lemma] = found if known is None else known + found
        with open(os.path.join(directory, "data." + file_name), encoding="latin-1",
                  newline="") as f:
            wn.synsets.add_file(pos, f.read())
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
    wn.counted = {lemma for lemma, _, _ in wn.counts}
    return wn


def read_misspellings(paths):
    """The wrong words of codespell's lists of misspellings (lines wrong->right), lower-case."""
    wrong = set()
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for line in f:
                word, arrow, _ = line.partition("->")
                if arrow:
                    wrong.add(word.strip().lower())
    return wrong


# The labels a function word's entry may get, and what a form of an auxiliary verb may be of it.
CLOSED_CLASSES = ("article", "determiner", "pronoun", "possessive pronoun", "preposition",
                  "conjunction", "adverb", "auxiliary verb", "interjection")
VERB_FORM_SLOTS = (fm.PRESENT, fm.THIRD, fm.PAST, fm.PARTICIPLE, fm.ING)


class ClosedClass:
    """The closed-class words of English: labels[word] is a function word's class;
    verb_forms[(form, verb)] what a form of an irregular auxiliary verb is of it."""

    def __init__(self, labels=None, verb_forms=None):
        self.labels = dict(labels or {})
        self.verb_forms = dict(verb_forms or {})


def read_closed_class(path):
    """The hand-written list of closed-class words: word<TAB>class, or form<TAB>slot<TAB>verb.
    Words are kept lower-case."""
    closed = ClosedClass()
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, start=1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t")
            word = fields[0].lower()
            if len(fields) == 2 and fields[1] in CLOSED_CLASSES:
                listed, key, value = closed.labels, word, fields[1]
            elif len(fields) == 3 and fields[1] in VERB_FORM_SLOTS and fields[2]:
                listed, key, value = closed.verb_forms, (word, fields[2].lower()), fields[1]
            else:
                raise ValueError("%s:%d: expected word and class, or form, slot and verb"
                                 % (path, number))
            if key in listed:
                raise ValueError("%s:%d: %s is listed twice" % (path, number, fields[0]))
            listed[key] = value
    return closed
