"""Glosses: from a WordNet gloss to a short one the window shows whole."""

import re
import unittest

from tolmgen import gloss as gl


class Cleaning(unittest.TestCase):
    def test_clean(self):
        cases = [
            ('a domestic animal; "the cat sat"', "domestic animal"),
            ("an edible fruit (especially of the apple family) with a core", "edible fruit with a core"),
            ("the act of running; a race", "act of running"),
            ('(usually followed by `to\') having the means; "able to swim"', "having the means"),
            ("of or relating to or characteristic of Christianity", "relating to Christianity"),
            ("reach a goal, e.g., ", "reach a goal"),
            ("any of various small mouselike rodents", "small mouselike rodents"),
            ("a mark [sign] used <often> @ sea_level \\ x", "mark used often at sea level / x"),
            ("caf\u00e9 owner", "cafe owner"),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(gl.clean(text), expected)

    def test_cleaned_glosses_hold_no_phrase_code_character(self):
        cleaned = gl.clean("x_y {z} <w> [v] a@b c\\d `e'")
        self.assertFalse(set(cleaned) & set("_{}<>[]@\\`"))


class Cutting(unittest.TestCase):
    def test_cut_prefers_places_that_read_well(self):
        cases = [
            # a clause boundary late enough
            ("make by combining materials, parts or components", 34, "make by combining materials"),
            # before a relative clause rather than inside it
            ("Swiss physicist who contributed to hydrodynamics and physics", 32, "Swiss physicist"),
            # before a preposition, and never after an article
            ("narrow part of a bottle near the top of the neck", 28, "narrow part of a bottle"),
            # short enough: untouched
            ("state of being friends", 32, "state of being friends"),
        ]
        for text, limit, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(gl.cut(text, limit), expected)

    def test_cut_never_splits_a_word_nor_ends_on_a_function_word(self):
        texts = ["employment at home while communicating with the workplace by phone",
                 "large long-legged African bird of prey that feeds on reptiles",
                 "acquisition of government money for benefits to a specific locale",
                 "naive and easily deceived or tricked by those who flatter and cajole "
                 "whoever they meet along the long and winding road of their lives here",
                 "supercalifragilisticexpialidocious"]
        for text in texts:
            for limit in range(8, 60, 3):
                with self.subTest(text=text, limit=limit):
                    got = gl.cut(text, limit)
                    self.assertTrue(gl.fits_window(got), got)
                    self.assertTrue(text.startswith(got))
                    self.assertTrue(len(got) == len(text) or text[len(got)] == " ", got)
                    words = got.split(" ")
                    self.assertTrue(len(words) > 1 or got == text, got)
                    self.assertNotIn(words[-1].lower(), gl.DANGLING, got)
                    self.assertFalse(words[-1].endswith("ly"), got)

    def test_cut_widens_to_the_window_rather_than_leave_a_gloss_that_says_nothing(self):
        cases = [
            # a lone word of a longer definition: the whole fits one line
            ("relating to or promoting digestion", 32, "relating to or promoting digestion"),
            # an adverb that qualifies what follows is no end
            ("naive and easily deceived or tricked", 20, "naive and easily deceived or tricked"),
            ("not easily perturbed or excited or upset", 15,
             "not easily perturbed or excited or upset"),
            # one line is not enough: a cut within two lines that reads well
            ("act of contracting or assuming or acquiring possession of land that was "
             "offered for sale in the markets of the town", 12,
             "act of contracting or assuming or acquiring possession"),
            # so does an adverb of time before a participle
            ("plaster now used for coating walls", 14, "plaster now used for coating walls"),
            # a possessive needs its noun
            ("part of the earth's surface", 22, "part of the earth's surface"),
            # a cut that fits the limit and reads well is still taken
            ("any disease easily transmitted by contact with others", 32, "any disease"),
        ]
        for text, limit, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(gl.cut(text, limit), expected)

    def test_cut_avoids_ending_on_an_adjective(self):
        adjectives = {"northern", "small"}.__contains__
        self.assertEqual(gl.cut("Chadic language spoken in northern Nigeria", 40, adjectives),
                         "Chadic language")

    def test_a_cut_does_not_depend_on_the_cuts_made_before_it(self):
        # The places of a gloss are found once for all the widths it is cut at: asked at
        # widths in any order, or with another judge of adjectives, each cut is as if alone.
        texts = ["Chadic language spoken in northern Nigeria and in small parts of Chad, by "
                 "farmers",
                 "act of contracting or assuming or acquiring possession of land that was "
                 "offered for sale",
                 "small northern village"]
        judges = [lambda word: False, {"northern", "small"}.__contains__]
        cases = [(t, limit, j) for t in texts for j in judges for limit in (60, 12, 26, 40, 20)]
        alone = {}
        for text, limit, judge in cases:
            gl.cut("an unrelated text that is cut somewhere in between", 10)
            alone[(text, limit, judge)] = gl.cut(text, limit, judge)
        for order in (cases, cases[::-1], sorted(cases, key=lambda c: (c[1], texts.index(c[0])))):
            for text, limit, judge in order:
                with self.subTest(text=text, limit=limit):
                    self.assertEqual(gl.cut(text, limit, judge), alone[(text, limit, judge)])
        self.assertNotEqual(alone[(texts[0], 40, judges[0])], alone[(texts[0], 40, judges[1])])

    def test_cuts_at_many_limits_are_each_limits_own_cut(self):
        # The places are gone through once for all the limits: each answer must still be the
        # one cut gives alone, whichever of its widths (the limit, one line, two) decides it.
        texts = ["Chadic language spoken in northern Nigeria and in small parts of Chad, by "
                 "farmers",
                 "act of contracting or assuming or acquiring possession of land that was "
                 "offered for sale in the markets of the town",
                 "naive and easily deceived or tricked",
                 "feat of mustering strength for a renewed effort",
                 "a rare small northern, mostly white bird that nests in the cold tundra where "
                 "it feeds on insects, seeds and berries",
                 "supercalifragilisticexpialidocious and more",
                 "the the the the the the the the the the the the the the the the the the the"]
        limits = [110, 3, 26, 101, 50, 49, 12, 51, 30, 100, 26, 80, 8]
        for judge in (lambda word: False, {"northern", "small", "rare"}.__contains__):
            for text in texts:
                alone = [gl.cut(text, limit, judge) for limit in limits]
                with self.subTest(text=text):
                    self.assertEqual(gl.cuts(text, limits, judge), alone)

    def test_window_fit(self):
        self.assertTrue(gl.fits_window("x" * 50))
        self.assertFalse(gl.fits_window("x" * 51))
        # A break at 10..19 cannot be stored.
        self.assertFalse(gl.fits_window("x" * 15 + " " + "y" * 45))
        self.assertTrue(gl.fits_window("x" * 30 + " " + "y" * 45))


if __name__ == "__main__":
    unittest.main()
