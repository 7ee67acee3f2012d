"""The commonness side file: the levels the generator gives, the file commonness.py writes for a
compiled dictionary, and the suggestions tolmdb ranks with it."""

import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

from tolmgen import commonness

TOLMDB = os.environ["TOLMDB"]
SCRIPT = os.path.join(os.path.dirname(commonness.__file__), os.pardir, "commonness.py")

# Four words one letter apart, "bxt" as far from each; a three-slot entry puts continuation
# slots among them.
SOURCE = [
    ("bat", "a flying animal", ["bats"]),
    ("bet", "to risk money on an outcome", ["bets", "betting"]),
    ("bit", "a tiny piece", ["bits"]),
    ("but", "on the other hand", []),
    ("carry", "move while supporting, either in a vehicle or in one's hands or on one's body",
     ["carries", "carried", "carrying"]),
]


def suggested(directory, word):
    out = subprocess.run([TOLMDB, "suggest", "--json", "-d", directory, word], check=True,
                         capture_output=True, text=True).stdout
    return [s["form"] for s in json.loads(out)["suggestions"]]


class Levels(unittest.TestCase):
    def test_a_more_common_word_has_a_lower_level(self):
        # (size level, tag count), most common first.
        ordered = [(10, 5000), (10, 40), (10, 0), (20, 900), (35, 0), (40, 0), (70, 2), (70, 0),
                   (95, 0), (96, 0)]
        levels = [commonness.level_byte(size, count) for size, count in ordered]
        self.assertEqual(levels, sorted(levels))
        self.assertEqual(len(set(levels)), len(levels))
        self.assertTrue(all(0 <= level < 256 for level in levels))


class SideFile(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.addCleanup(self.work.cleanup)
        self.dictionary = os.path.join(self.work.name, "tolm.dat")
        source = os.path.join(self.work.name, "small.src")
        with open(source, "w", encoding="ascii") as f:
            f.write("".join("%s\t%s\t%s\n" % (h, g, "|".join(fs)) for h, g, fs in SOURCE))
        subprocess.run([TOLMDB, "build", source, "-o", self.dictionary], check=True,
                       capture_output=True)
        self.levels = os.path.join(self.work.name, "english.levels")
        self.side = os.path.join(self.work.name, "tolm.cmn")

    def write(self, levels):
        with open(self.levels, "w", encoding="utf-8") as f:
            f.write("".join("%s\t%d\n" % (head, level) for head, level in levels.items()))
        subprocess.run([sys.executable, "-B", SCRIPT, "--tolmdb", TOLMDB, "--levels",
                        self.levels, "--dictionary", self.dictionary, "--output", self.side],
                       check=True, capture_output=True)
        with open(self.side, "rb") as f:
            return f.read()

    def test_each_entry_level_at_its_first_slot_under_a_header_naming_the_dictionary(self):
        levels = {"bat": 3, "bet": 0x21, "bit": 0x40, "but": 7, "carry": 0x12}
        side = self.write(levels)
        with open(self.dictionary, "rb") as f:
            dictionary = f.read()
        magic, size, crc = commonness.HEADER.unpack_from(side)
        self.assertEqual((magic, size, crc), (b"TOLMCMN1", len(dictionary),
                                              zlib.crc32(dictionary)))
        slot_count, = struct.unpack_from("<H", dictionary, 72)
        table = side[commonness.HEADER.size:]
        self.assertEqual(len(table), slot_count)
        # Each entry's head word begins its first slot; the other slots hold 0.
        base = len(dictionary) - commonness.SLOT_SIZE * slot_count
        found = {}
        for slot, level in enumerate(table):
            start = dictionary[base + commonness.SLOT_SIZE * slot:].split(b"\0")[0]
            if start[:1].isdigit():
                self.assertEqual(level, 0)
            else:
                found[start.decode()] = level
        self.assertEqual(found, levels)
        self.assertGreater(slot_count, len(levels))

    def test_head_words_that_do_not_match_the_slots_are_refused(self):
        with open(self.dictionary, "rb") as f:
            dictionary = f.read()
        with self.assertRaises(ValueError):
            commonness.side_file(dictionary, ["bat", "bet"], {})

    def test_suggestions_put_a_rare_word_below_an_equally_close_common_one(self):
        plain = suggested(self.work.name, "bxt")
        self.assertEqual(sorted(plain), ["bat", "bet", "bit", "but"])
        rare = plain[0]
        self.write({head: 0x70 if head == rare else 0 for head, _, _ in SOURCE})
        ranked = suggested(self.work.name, "bxt")
        self.assertEqual(ranked[-1], rare)
        self.assertEqual(ranked[:-1], plain[1:])
        # A stored word stays first however rare.
        self.assertEqual(suggested(self.work.name, rare)[0], rare)

    def test_a_side_file_not_made_for_the_dictionary_is_not_used(self):
        plain = suggested(self.work.name, "bxt")
        good = self.write({head: 0x70 if head == plain[0] else 0 for head, _, _ in SOURCE})
        crc_at = commonness.HEADER.size - 4
        # The reader's own tests try every damage; here, that the tool checks at all.
        for name, side in [("short", good[:-1]),
                           ("another dictionary's checksum",
                            good[:crc_at] + bytes([good[crc_at] ^ 1]) + good[crc_at + 1:])]:
            with self.subTest(name):
                with open(self.side, "wb") as f:
                    f.write(side)
                self.assertEqual(suggested(self.work.name, "bxt"), plain)


if __name__ == "__main__":
    unittest.main()
