"""What the generator takes from tolmdb plan: which entries and forms the file can hold, and
the slots of the entries with their glosses lengthened, checked against tolmdb build itself."""

import os
import subprocess
import tempfile
import unittest

from tolmgen import entries as en
from tolmgen import pipeline
from tolmgen import tolmdb

TOLMDB = os.environ["TOLMDB"]


class Tidy(unittest.TestCase):
    def test_forms_and_entries_the_file_can_hold(self):
        cases = [
            # head, forms, (forms kept, orphans) or None when the entry cannot be stored
            ("come", ["comes", "came", "coming"], (["comes", "coming"], ["came"])),
            ("walk", ["walks", "Walk", "2walk", "walking" * 4], (["walks"], [])),
            ("CD", ["CDs"], ([], [])),
            ("Christian", ["Christians", "christian's"], (["Christians"], [])),
            ("Komi", [], None),
            ("a" * 22, [], None),
        ]
        entries = [en.Entry(head, "a gloss", 10, 0, forms) for head, forms, _ in cases]
        kept = pipeline.tidy(TOLMDB, entries + entries[:1])
        self.assertEqual(len(kept), len({id(e) for e in kept}))
        for e, (head, _, expected) in zip(entries, cases):
            with self.subTest(head=head):
                if expected is None:
                    self.assertNotIn(e, kept)
                else:
                    self.assertIn(e, kept)
                    self.assertEqual((e.forms, e.orphans), expected)


class Size(unittest.TestCase):
    ENTRIES = [
        ("walk", "use one's feet", "use one's feet to advance; take steps",
         ["walks", "walked", "walking"]),
        ("carry", "move while supporting", "move while supporting, either in a vehicle or in "
         "one's hands or on one's body", ["carries", "carried", "carrying", "carrier"]),
        ("come", "move toward, travel", "", ["comes", "coming"]),
        ("Christian", "relating to Christianity", "", ["Christians"]),
        ("ice cream", "frozen dessert", "frozen dessert containing cream and sugar and flavoring",
         ["ice creams"]),
        ("add up", "develop into", "", ["adds up", "added up", "adding up"]),
        ("McDonald", "United States businessman", "United States fast-food businessman", []),
        ("transportation", "the act of moving something", "the act of moving something from "
         "one place to another", []),
        ("stop", "come to a halt", "come to a halt, stop moving",
         ["stops", "stopped", "stopping", "stopper"]),
    ]

    def test_slots_are_the_compiled_slots_and_longer_glosses_cost_none(self):
        ranked = []
        for head, gloss, full, forms in self.ENTRIES:
            e = en.Entry(head, gloss, 10, 0, forms)
            e.full_gloss = full or gloss
            ranked.append(e)
        cut = [(e.head, e.gloss, e.forms) for e in ranked]
        longer = [en.longer_glosses(e) for e in ranked]
        pipeline.size(TOLMDB, ranked)

        before = tolmdb.plan(TOLMDB, cut)
        for e, (_, gloss, _), glosses, record in zip(ranked, cut, longer, before):
            with self.subTest(head=e.head):
                self.assertEqual(e.slots, record["slots"])
                # The longest of the longer glosses that keeps the entry in its slots: every
                # longer one left out would take another slot.
                skipped = glosses if e.gloss == gloss else glosses[:glosses.index(e.gloss)]
                for g in skipped:
                    trial = [(h, g, f) if h == e.head else (h, c, f) for h, c, f in cut]
                    grown = tolmdb.plan(TOLMDB, trial)[ranked.index(e)]
                    self.assertGreater(grown["slots"], e.slots, g)
        self.assertTrue(any(e.gloss != gloss for e, (_, gloss, _) in zip(ranked, cut)))

        with tempfile.TemporaryDirectory() as work:
            source = os.path.join(work, "small.src")
            pipeline.write_source(source, ranked, [])
            dat = os.path.join(work, "tolm.dat")
            subprocess.run([TOLMDB, "build", source, "-o", dat], check=True)
            figures = tolmdb.stats(TOLMDB, dat)
        self.assertEqual(sum(e.slots for e in ranked), figures["slots"])

    def test_size_figures_read_from_the_text_are_the_records_own(self):
        # Head words and reasons that spell out a record's field names, with quotes and
        # backslashes, must not shift the figures read from the text.
        entries = [(head, gloss, forms) for head, gloss, _, forms in self.ENTRIES] + [
            ('a "reason":"","slots":9,"gloss_bytes":9,"spare":9,', "a gloss", []),
            ("walk", "holds _", []),
            ("Komi", "a people", []),
            ("run", "x" * 120, ["runs"]),
            ('\\","slots":7,', "a gloss", ["stops"]),
        ]
        records = tolmdb.plan(TOLMDB, entries)
        self.assertEqual(list(tolmdb.plan_sizes(TOLMDB, entries)),
                         [(not r["reason"], r["slots"], r["gloss_bytes"], r["spare"])
                          for r in records])
        self.assertTrue(any(r["reason"] for r in records))


if __name__ == "__main__":
    unittest.main()
