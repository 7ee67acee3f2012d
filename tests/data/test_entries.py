"""The parts of speech the generator works with: the hand-written list of closed-class words,
the function words' entries it gives, and which words of a gloss are adjectives."""

import os
import tempfile
import unittest

from tolmgen import entries as en
from tolmgen import forms as fm
from tolmgen import gloss as gl
from tolmgen import sources

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")


def wordnet(lemmas, exceptions=()):
    """A WordNet of lemma -> [(pos, gloss, tagged count)], senses in that order."""
    wn = sources.WordNet()
    for lemma, senses in lemmas.items():
        for n, (pos, gloss, count) in enumerate(senses, start=1):
            offset = "%08d" % (len(wn.synsets) + 1)
            wn.senses.setdefault(lemma, []).append((pos, n, offset))
            wn.synsets[(pos, offset)] = ([lemma], gloss)
            if count:
                wn.counts[(lemma, pos, n)] = count
    wn.exceptions = list(exceptions)
    return wn


def read_list(text):
    with tempfile.NamedTemporaryFile("w", suffix=".tsv", delete=False) as f:
        f.write(text)
    try:
        return sources.read_closed_class(f.name)
    finally:
        os.unlink(f.name)


class ClosedClassList(unittest.TestCase):
    def test_function_words_and_verb_forms(self):
        closed = read_list("# comment\n\nI\tpronoun\nouch\tinterjection\n"
                           "is\tthird\tbe\nbeen\tparticiple\tbe\n")
        self.assertEqual(closed.labels, {"i": "pronoun", "ouch": "interjection"})
        self.assertEqual(closed.verb_forms, {("is", "be"): fm.THIRD,
                                             ("been", "be"): fm.PARTICIPLE})

    def test_lines_it_refuses(self):
        cases = [
            ("ouch\texclamation\n", "unknown class"),
            ("ouch\n", "no class"),
            ("is\tthird\n", "a slot with no verb"),
            ("is\tthirds\tbe\n", "unknown slot"),
            ("is\tthird\t\n", "empty verb"),
            ("ouch\tinterjection\tyes\n", "a class with a verb"),
            ("ouch\tinterjection\nOuch\tinterjection\n", "listed twice"),
            ("is\tthird\tbe\nis\tpast\tbe\n", "form listed twice"),
        ]
        for text, what in cases:
            with self.subTest(what=what):
                with self.assertRaisesRegex(ValueError, r"\.tsv:\d+: "):
                    read_list(text)

    def test_the_list_agrees_with_the_hand_written_entries(self):
        closed = sources.read_closed_class(os.path.join(DATA, "closed_class.tsv"))
        additions = en.read_additions([os.path.join(DATA, "additions", "function_words.tsv")])
        # A form of an auxiliary verb is no function word of its own ("been" gets no entry).
        self.assertEqual({form for form, _ in closed.verb_forms} & set(closed.labels), set())
        # The verb forms are the forms the entries of those verbs list.
        for form, verb in closed.verb_forms:
            with self.subTest(form=form):
                self.assertIn(form, additions[verb][2])
        for verb in ("be", "have", "do"):
            with self.subTest(verb=verb):
                self.assertEqual({f for f, v in closed.verb_forms if v == verb},
                                 set(additions[verb][2]))
        # Function words the dictionary must gloss as such.
        for word, label in [("the", "article"), ("of", "preposition"), ("and", "conjunction"),
                            ("she", "pronoun"), ("their", "possessive pronoun"),
                            ("must", "auxiliary verb"), ("why", "adverb"),
                            ("ouch", "interjection"), ("which", "determiner")]:
            with self.subTest(word=word):
                self.assertEqual(closed.labels.get(word), label)


class FunctionWordEntries(unittest.TestCase):
    def setUp(self):
        scowl = {w: (level, "words") for w, level in [
            ("ouch", 35), ("gee", 35), ("gees", 35), ("geed", 35), ("gee's", 35), ("like", 10),
            ("likes", 10), ("like's", 10),
            ("yourself", 10), ("yourselves", 10), ("unto", 20), ("zorp", 35), ("at", 10)]}
        wn = wordnet({
            "gee": [("n", "unit of force equal to the force exerted by gravity", 2),
                    ("v", "turn to the right", 0)],
            "like": [("v", "prefer or wish to do something", 203)],
            "at": [("n", "a highly unstable radioactive element", 0)],
            "yourself": [("n", "a reflexive pronoun", 0)],
        })
        closed = sources.ClosedClass({"ouch": "interjection", "gee": "interjection",
                                      "like": "preposition", "yourselves": "pronoun",
                                      "unto": "preposition", "at": "preposition"})
        additions = {"yourself": ("yourself", "you and no other", ["yourselves"])}
        self.lexicon = en.Lexicon(scowl, wn, closed, additions)
        self.entries = en.candidates(self.lexicon, 32)
        en.add_forms(self.lexicon, self.entries)

    def test_glosses_of_function_words(self):
        cases = [
            # word, gloss or None when it gets no entry, whether it is a function word
            ("ouch", "interjection", True),  # no WordNet lemma
            ("unto", "preposition", True),
            ("at", "preposition", True),  # WordNet's sense is another word's
            ("gee", "interjection", True),
            ("like", "prefer or wish to do something", False),  # often a content word
            ("yourselves", None, None),  # a hand-written form of "yourself"
            ("zorp", None, None),  # neither a function word nor a lemma
        ]
        for word, gloss, function in cases:
            with self.subTest(word=word):
                entry = self.entries.get(word)
                if gloss is None:
                    self.assertIsNone(entry)
                    continue
                self.assertEqual((entry.gloss, entry.function), (gloss, function))

    def test_a_function_word_keeps_the_forms_of_its_content_use(self):
        # Possessives the word list holds are no forms: they are spelled by rule.
        self.assertEqual(sorted(self.entries["gee"].forms), ["geed", "gees"])
        self.assertEqual(self.entries["like"].forms, ["likes"])
        self.assertEqual(self.entries["ouch"].forms, [])
        self.assertEqual(self.entries["yourself"].forms, ["yourselves"])


class IrregularFormsThatAreHeadWords(unittest.TestCase):
    def test_a_rare_head_word_says_first_what_form_it_is(self):
        scowl = {w: (10, "words") for w in ["eat", "ate", "eats", "eaten", "eating", "grind",
                                             "grinds", "ground", "grinding", "grounds"]}
        wn = wordnet({
            "eat": [("v", "take in solid food", 78)],
            "ate": [("n", "goddess of criminal rashness and its punishment", 0)],
            "grind": [("v", "press or grind with a crushing noise", 10)],
            "ground": [("n", "solid part of the earth's surface", 112)],
        }, [("ate", "eat", "v"), ("eaten", "eat", "v"), ("ground", "grind", "v")])
        lexicon = en.Lexicon(scowl, wn, sources.ClosedClass(), {})
        entries = en.candidates(lexicon, 20)
        en.add_forms(lexicon, entries)
        # The form first, then the gloss the sense had, never cut again.
        self.assertEqual(entries["ate"].gloss, "past of eat; goddess of criminal")
        self.assertEqual(sorted(entries["eat"].forms), ["eaten", "eating", "eats"])
        # Its own sense is the common one: it stays a form of its base too.
        self.assertEqual(entries["ground"].gloss, "solid part")
        self.assertIn("ground", entries["grind"].forms)


class Vetting(unittest.TestCase):
    SCOWL = {"wether": 50, "wethers": 50, "weather": 10, "lose": 10, "loose": 10, "loosing": 70,
             "loses": 10, "ye": 50}
    MISSPELT = {"wether", "wethers", "loose", "loosing", "ye", "thier"}

    def lexicon(self, additions=None):
        scowl = {w: (level, "words") for w, level in self.SCOWL.items()}
        return en.Lexicon(scowl, wordnet({}), sources.ClosedClass(), additions or {})

    def test_known_misspellings_are_stored_only_as_common_words(self):
        lexicon = self.lexicon()
        entries = {"wether": en.Entry("wether", "castrated ram", 50, 0, ["wethers"]),
                   "lose": en.Entry("lose", "fail to keep", 10, 0, ["loses", "loosing"]),
                   "loose": en.Entry("loose", "not tight", 10, 0)}
        en.vet(lexicon, entries, self.MISSPELT, 35)
        self.assertEqual(sorted(entries), ["loose", "lose"])  # loose is a common word
        self.assertEqual(entries["lose"].forms, ["loses"])

    def test_hand_written_words_are_checked_against_the_word_list(self):
        cases = [
            ({"ye": ("ye", "you (archaic)", [])}, "ye is a known misspelling"),
            ({"their": ("their", "belonging to them", ["thier"])}, "word list has no their"),
        ]
        for additions, message in cases:
            with self.subTest(message=message):
                with self.assertRaisesRegex(ValueError, message):
                    en.vet(self.lexicon(additions), {}, self.MISSPELT, 35)


class Phrases(unittest.TestCase):
    def test_only_common_phrases_get_entries_after_the_words_of_their_level(self):
        scowl = {w: (level, "words") for w, level in [("ice", 10), ("cream", 10), ("ask", 10),
                                                      ("out", 10), ("per", 50), ("se", 60)]}
        wn = wordnet({"ice cream": [("n", "frozen dessert", 8)],
                      "ask out": [("v", "request the company of someone", 2)],
                      "per se": [("r", "by itself or themselves", 6)],
                      "sky blue": [("n", "a light shade of blue", 9)]})
        lexicon = en.Lexicon(scowl, wn, sources.ClosedClass(), {})
        levels = {k: e.level for k, e in en.candidates(lexicon, 32).items()}
        # ask out is rarely used, sky is no word of the list
        self.assertEqual(levels, {"ice cream": 40, "per se": 60})


class LongerGlosses(unittest.TestCase):
    def test_a_cut_gloss_may_grow_to_the_windows_two_lines(self):
        full = "move while supporting, either in a vehicle or in one's hands or on one's body"
        e = en.Entry("carry", "move while supporting", 10, 0)
        e.full_gloss = full
        longer = en.longer_glosses(e)
        self.assertEqual(longer[0], full)  # 78 characters: two lines
        self.assertEqual(longer, sorted(longer, key=len, reverse=True))
        for g in longer:
            with self.subTest(gloss=g):
                self.assertTrue(full.startswith(g) and len(g) > len(e.gloss))
        e.full_gloss = full + " and all the way across the wide river to the farther shore"
        self.assertTrue(all(len(g) <= gl.TWO_LINES for g in en.longer_glosses(e)))


class GlossedSense(unittest.TestCase):
    LONG = "instrument with a long shaft and a heavy head that is used for driving nails into wood"

    def test_of_senses_used_equally_often_one_that_needs_no_cut(self):
        cases = [
            # senses (pos, definition, tagged count), the definition taken
            ([("n", self.LONG, 0), ("v", "hit hard", 0)], "hit hard"),
            ([("n", self.LONG, 4), ("v", "hit hard", 0)], self.LONG),  # the common sense
            ([("n", self.LONG, 0), ("v", self.LONG + " again", 0)], self.LONG),
            ([("n", "(archaic)", 9), ("v", "hit hard", 0)], "hit hard"),  # nothing to show
        ]
        for senses, expected in cases:
            with self.subTest(senses=senses):
                lexicon = en.Lexicon({}, wordnet({"hammer": senses}), sources.ClosedClass(), {})
                self.assertEqual(lexicon.glossed_sense("hammer", 32)[1], expected)


class Adjectives(unittest.TestCase):
    def test_which_words_of_a_gloss_are_adjectives(self):
        wn = wordnet({
            "southern": [("a", "in the south", 40), ("n", "a dialect", 1)],
            "white": [("a", "of the color of snow", 76), ("n", "a colour", 16)],
            "light": [("n", "electromagnetic radiation", 117), ("a", "of little weight", 45)],
            "open": [("v", "cause to open", 154), ("a", "not closed", 95)],
            "together": [("r", "in contact", 60), ("a", "mentally stable", 2)],
            "edible": [("a", "fit to be eaten", 0), ("n", "any substance that can be eaten", 0)],
            "near": [("a", "not far", 44), ("r", "close", 20)],
            "happy": [("a", "feeling pleasure", 30)],
            "big": [("a", "of great size", 50)],
            "bad": [("a", "below standard", 60)],
            "numb": [("a", "lacking feeling", 3)],
            "number": [("n", "a quantity", 90)],
            "subject": [("n", "a topic", 62), ("a", "under control", 7)],
        }, [("worse", "bad", "a")])
        lexicon = en.Lexicon({}, wn, sources.ClosedClass({"near": "preposition"}), {})
        cases = [
            ("southern", True), ("Southern", True), ("white", True),
            ("light", False), ("open", False), ("subject", False),  # used more otherwise
            ("together", False),  # used more as an adverb
            ("edible", False),  # never tagged
            ("near", False),  # a function word
            ("happier", True), ("biggest", True), ("worse", True),  # degrees of adjectives
            ("number", False),  # a lemma of its own, no degree of "numb"
            ("numbest", True),
            ("walker", False),  # no lemma, and no degree of one
        ]
        for word, adjective in cases:
            with self.subTest(word=word):
                self.assertEqual(lexicon.is_adjective(word), adjective)


if __name__ == "__main__":
    unittest.main()
