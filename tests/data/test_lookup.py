"""What the generator takes from tolmdb lookup: whether each stored word is found in its own
entry, read from the readable answer and checked against the JSON one's records."""

import os
import subprocess
import tempfile
import unittest

from tolmgen import tolmdb

TOLMDB = os.environ["TOLMDB"]

SOURCE = [
    ("walk", "use one's feet to advance", ["walks", "walked", "walking"]),
    ("come", "move toward, travel", ["comes", "coming"]),
    ("came", "past of come", []),
    ("comb", "flat device with teeth", ["combs", "combed"]),
    ("Paris", "capital of France", []),
    ("Christian", "relating to Christianity", ["Christians"]),
    ("ice cream", "frozen dessert", ["ice creams"]),
    ("carry", "move while supporting, either in a vehicle or in one's hands or on one's body",
     ["carries", "carried", "carrying"]),
]


def judged(record, word, match):
    """The look-up's verdict on word from its JSON record."""
    return (record["match"] == match and record.get("chosen", "").lower() == word
            and word in [f.lower() for f in record.get("forms", ())])


class LookUpFound(unittest.TestCase):
    def test_the_readable_answer_judged_as_the_json_record(self):
        words = ["walk", "walked", "came", "comes", "komb", "combs", "paris", "christians",
                 "ice creams", "carried", "carrie", "xyzzy", "walkd", "come"]
        # Enough answers that some go on from one block of output into the next.
        words = words * 1500
        cases = [("every word exact", lambda word: "Exact"),
                 ("kom close", lambda word: "Close" if word.startswith("kom") else "Exact"),
                 ("every word close", lambda word: "Close")]
        with tempfile.TemporaryDirectory() as work:
            source = os.path.join(work, "small.src")
            with open(source, "w", encoding="ascii") as f:
                f.write("".join("%s\t%s\t%s\n" % (h, g, "|".join(fs)) for h, g, fs in SOURCE))
            subprocess.run([TOLMDB, "build", source, "-o", os.path.join(work, "tolm.dat")],
                           check=True, capture_output=True)
            records = tolmdb.look_up(TOLMDB, work, words)
            # The words are both found and not.
            self.assertEqual({judged(r, w, "Exact") for r, w in zip(records, words)},
                             {True, False})
            for name, wanted in cases:
                with self.subTest(name):
                    expected = [judged(r, w, wanted(w)) for r, w in zip(records, words)]
                    found = list(tolmdb.look_up_found(TOLMDB, work, words, wanted))
                    self.assertEqual(found, expected)


if __name__ == "__main__":
    unittest.main()
