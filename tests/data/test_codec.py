"""What the compiler makes of an entry, as the generator reckons it: capitalisation class,
refusals, and slot counts checked against tolmdb build itself."""

import os
import subprocess
import tempfile
import unittest

from tolmgen import codec


class CapitalClass(unittest.TestCase):
    def test_class_that_gives_the_capitals(self):
        cases = [
            (["walk", "walks"], 0),
            (["NASA"], 1),
            (["Christian", "Christians"], 2),
            (["New York"], 2),
            (["McDonald"], 3),
            (["van Gogh"], 3),
            (["CD", "CDs"], None),
            (["O'NEILL"], None),
        ]
        for shown, expected in cases:
            with self.subTest(shown=shown):
                self.assertEqual(codec.capital_class(shown), expected)


class Refusals(unittest.TestCase):
    def test_what_the_file_cannot_hold(self):
        cases = [
            ("walk", "use one's feet", ["walked"], None),
            ("Komi", "Finno-Ugric people", [], "prefix"),
            ("a" * 22, "too long", [], "21"),
            ("walk", "a_b", [], "character"),
            ("come", "move toward", ["came"], "suffix modes"),
            ("CD", "compact disc", ["CDs"], "capitalisation"),
        ]
        for head, gloss, forms, reason in cases:
            with self.subTest(head=head):
                got = codec.refusal(head, gloss, forms)
                if reason is None:
                    self.assertIsNone(got)
                else:
                    self.assertIn(reason, got)

    def test_phrases_are_stored_as_one_byte(self):
        self.assertEqual(codec.stored_gloss_length("state of being friends"), 19)
        self.assertEqual(codec.stored_gloss_length("tooth"), 5)


class SlotsAgainstTheCompiler(unittest.TestCase):
    """The selection counts slots before compiling; the count must be the compiler's."""

    ENTRIES = [
        ("walk", "use one's feet to advance", ["walks", "walked", "walking"]),
        ("carry", "move while supporting", ["carries", "carried", "carrying", "carrier"]),
        ("come", "move toward, travel", ["comes", "coming"]),
        ("Christian", "relating to Christianity", ["Christians"]),
        ("ice cream", "frozen dessert containing cream and sugar", ["ice creams"]),
        ("add up", "develop into", ["adds up", "added up", "adding up"]),
        ("McDonald", "United States fast-food businessman", []),
        ("a", "one, any (indefinite article)", []),
        ("transportation", "the act of moving something from one place to another", []),
        ("antidisestablishment", "opposition to the withdrawal of state support for a church",
         []),
        ("stop", "come to a halt", ["stops", "stopped", "stopping", "stopper"]),
    ]

    def test_estimate_equals_compiled_slots(self):
        tolmdb = os.environ["TOLMDB"]
        plans = [codec.Plan(h, g, f) for h, g, f in self.ENTRIES]
        estimate = sum(codec.slot_counts(plans))
        with tempfile.TemporaryDirectory() as work:
            source = os.path.join(work, "small.src")
            with open(source, "w", encoding="ascii") as f:
                for head, gloss, forms in self.ENTRIES:
                    f.write("%s\t%s\t%s\n" % (head, gloss, "|".join(forms)))
            dat = os.path.join(work, "tolm.dat")
            subprocess.run([tolmdb, "build", source, "-o", dat], check=True)
            stats = subprocess.run([tolmdb, "stats", dat], check=True, capture_output=True,
                                   text=True).stdout
        slots = int(next(l for l in stats.splitlines() if l.startswith("slots:")).split()[1])
        self.assertEqual(estimate, slots)


if __name__ == "__main__":
    unittest.main()
