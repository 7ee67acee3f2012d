"""Selection within the file's limits."""

import unittest

from tolmgen import selection
from tolmgen.entries import Entry


def entry(head, level, key, slots):
    e = Entry(head, "gloss", level, 0)
    e.key, e.slots = key, slots
    return e


def choose(entries, key_limit=100, slot_limit=100, key_slot_limit=100):
    chosen = selection.choose(entries, lambda e: e.key, lambda e: e.slots, 35, key_limit,
                              slot_limit, key_slot_limit)
    return [e.head for e in chosen]


class Choose(unittest.TestCase):
    def test_common_words_first_then_words_whose_key_is_present(self):
        entries = [entry("cat", 10, 1, 2), entry("dog", 35, 2, 2),
                   entry("newkey", 50, 3, 2), entry("catty", 50, 1, 2)]
        self.assertEqual(choose(entries, key_limit=3, slot_limit=6), ["cat", "dog", "catty"])

    def test_no_more_keys_than_the_index_holds(self):
        entries = [entry("a%d" % i, 10, i, 1) for i in range(5)]
        self.assertEqual(choose(entries, key_limit=3), ["a0", "a1", "a2"])

    def test_a_key_holds_no_more_slots_than_allowed(self):
        entries = [entry("a", 10, 1, 2), entry("b", 10, 1, 2), entry("c", 10, 2, 2)]
        self.assertEqual(choose(entries, key_slot_limit=3), ["a", "c"])



class Priority(unittest.TestCase):
    def test_most_common_first_words_before_names_and_phrases(self):
        entries = [Entry("barrel", "g", 20, 15), Entry("Barrie", "g", 20, 40),
                   Entry("barely", "g", 20, 13), Entry("barrel roll", "g", 20, 90),
                   Entry("bar", "g", 10, 0), Entry("barley", "g", 35, 99)]
        self.assertEqual([e.head for e in sorted(entries, key=Entry.priority)],
                         ["bar", "barrel", "barely", "barrel roll", "Barrie", "barley"])


if __name__ == "__main__":
    unittest.main()
