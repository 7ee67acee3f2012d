"""Reading the word data: WordNet's files into senses, synsets, counts and irregular forms,
and SCOWL's spellings into the lexicon's levels and spellings."""

import os
import tempfile
import unittest

from tolmgen import entries as en
from tolmgen import sources

HEADER = "  1 This software and database is being provided to you, the LICENSEE\n"
# The synsets of the small WordNet: (pos, spellings, gloss).
SYNSETS = [
    ("n", ["ice_cream"], 'frozen dessert; "she ordered an ice cream"'),
    ("n", ["hammer", "mallet"], "hand tool with a heavy head"),
    ("v", ["hammer"], "hit hard"),
    ("a", ["big(a)", "large"], "above average in size"),
]


def write_wordnet(directory, displaced=()):
    """A small WordNet in directory; the data files of the parts of speech in displaced have a
    line more before their synsets than their offsets tell."""
    for file_name, pos in sources.POS_OF_FILE.items():
        text = HEADER
        lines = []
        for p, spellings, gloss in SYNSETS:
            if p != pos:
                continue
            offset = "%08d" % len(text)
            words = " ".join("%s 0" % s for s in spellings)
            line = "%s 05 %s %02x %s 000 | %s  \n" % (offset, pos, len(spellings), words, gloss)
            text += line
            lines.append((offset, spellings))
        if pos in displaced:
            text = HEADER + text
        with open(os.path.join(directory, "data." + file_name), "w", encoding="latin-1") as f:
            f.write(text)
        lemmas = {}
        for offset, spellings in lines:
            for s in spellings:
                lemmas.setdefault(s.split("(")[0].lower(), []).append(offset)
        with open(os.path.join(directory, "index." + file_name), "w", encoding="latin-1") as f:
            f.write(HEADER)
            for lemma, offsets in sorted(lemmas.items()):
                f.write("%s %s %d 1 @ %d 0 %s  \n" % (lemma, pos, len(offsets), len(offsets),
                                                     " ".join(offsets)))
        with open(os.path.join(directory, file_name + ".exc"), "w", encoding="latin-1") as f:
            f.write({"verb": "hammered hammer\n", "adj": "bigger big\n"}.get(file_name, ""))
    with open(os.path.join(directory, "cntlist.rev"), "w", encoding="latin-1") as f:
        f.write("hammer%1:06:00:: 1 7\nhammer%2:35:00:: 1 3\nbig%5:00:01:large:00 1 12\n")


class WordNetFiles(unittest.TestCase):
    def test_synsets_are_read_where_their_offsets_point(self):
        for displaced in ((), ("n", "v")):
            with self.subTest(displaced=displaced), tempfile.TemporaryDirectory() as d:
                write_wordnet(d, displaced)
                wn = sources.read_wordnet(d)
                expected = {
                    "ice cream": [("n", ["ice cream"], 'frozen dessert; "she ordered an ice '
                                   'cream"')],
                    "hammer": [("n", ["hammer", "mallet"], "hand tool with a heavy head"),
                               ("v", ["hammer"], "hit hard")],
                    "big": [("a", ["big", "large"], "above average in size")],
                }
                for lemma, senses in expected.items():
                    got = [(pos, wn.synsets[(pos, offset)][0], wn.synsets.gloss((pos, offset)))
                           for pos, _, offset in wn.senses[lemma]]
                    self.assertEqual(got, senses, lemma)
                    self.assertEqual([wn.synsets[(pos, o)][1] for pos, _, o in wn.senses[lemma]],
                                     [gloss for _, _, gloss in senses])
                self.assertEqual([(pos, n) for pos, n, _ in wn.senses["hammer"]],
                                 [("n", 1), ("v", 1)])
                self.assertEqual(sorted(wn.senses), ["big", "hammer", "ice cream", "large",
                                                     "mallet"])
                self.assertEqual(wn.lemma_count("hammer"), 10)
                self.assertEqual(sorted(wn.exceptions),
                                 [("bigger", "big", "a"), ("hammered", "hammer", "v")])
                with self.assertRaises(KeyError):
                    wn.synsets[("n", "%08d" % (len(HEADER) + 1))]


class Spellings(unittest.TestCase):
    def test_the_most_common_spelling_the_list_gives(self):
        scowl = {"polish": (20, "words"), "Polish": (10, "upper"), "walk": (10, "words"),
                 "NASA": (10, "upper"), "Nasa": (10, "upper"), "cafe": (35, "words"),
                 "Cafe": (35, "upper"), "iPod": (50, "upper")}
        lexicon = en.Lexicon(scowl, sources.WordNet(), sources.ClosedClass(), {})
        cases = [
            # lower-case word, preferred spelling, spelling given
            ("polish", None, "Polish"),  # the more common spelling
            ("walk", None, "walk"),
            ("walk", "Walk", "walk"),  # a preferred spelling the list lacks
            ("nasa", "Nasa", "Nasa"),
            ("nasa", None, "NASA"),  # of spellings as common, the first
            ("cafe", None, "cafe"),  # of spellings as common, the lower-case one
            ("ipod", None, "iPod"),
            ("unlisted", None, "unlisted"),
            ("unlisted", "Unlisted", "Unlisted"),
        ]
        for lower, preferred, expected in cases:
            with self.subTest(lower=lower, preferred=preferred):
                self.assertEqual(lexicon.spelling(lower, preferred), expected)
        self.assertEqual(lexicon.level, {"polish": 10, "walk": 10, "nasa": 10, "cafe": 35,
                                         "ipod": 50})


if __name__ == "__main__":
    unittest.main()
