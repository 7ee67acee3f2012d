"""Forms of head words: the suffix rules, attestation by the word list, and the guards against
false stems."""

import unittest

from tolmgen import forms as fm


def forms_of(heads, attested, exceptions=(), lemma_parts=None, tags=None):
    lemmas = lemma_parts or {}
    found = fm.find_forms(heads, lambda w: w in attested, list(exceptions),
                          lambda w: lemmas.get(w, set()), lambda w: (tags or {}).get(w, ()))
    return {head: sorted(f.text for f in fs) for head, fs in found.items()}


class RegularForms(unittest.TestCase):
    def test_rules_make_only_attested_forms(self):
        cases = [
            ("walk", {"v"}, {"walks", "walked", "walking", "walkinged"},
             ["walked", "walking", "walks"]),
            ("carry", {"v"}, {"carries", "carried", "carrying", "carryed"},
             ["carried", "carries", "carrying"]),
            ("stop", {"v"}, {"stops", "stopped", "stopping", "stoped"},
             ["stopped", "stopping", "stops"]),
            ("hope", {"v"}, {"hopes", "hoped", "hoping", "hopeing"},
             ["hoped", "hopes", "hoping"]),
            ("box", {"n"}, {"boxes", "boxs"}, ["boxes"]),
            ("city", {"n"}, {"cities"}, ["cities"]),
            ("panic", {"v"}, {"panics", "panicked", "panicking"},
             ["panicked", "panicking", "panics"]),
            ("big", {"a"}, {"bigger", "biggest"}, ["bigger", "biggest"]),
            ("tie", {"v"}, {"ties", "tied", "tying"}, ["tied", "ties", "tying"]),
            ("walk", {"v"}, set(), []),
        ]
        for head, parts, attested, expected in cases:
            with self.subTest(head=head):
                self.assertEqual(forms_of({head: parts}, attested)[head], expected)

    def test_irregular_forms_come_from_the_exception_lists(self):
        got = forms_of({"go": {"v"}, "man": {"n"}}, {"went", "gone", "goes", "men"},
                       [("went", "go", "v"), ("gone", "go", "v"), ("men", "man", "n"),
                        ("goed", "go", "v")])
        self.assertEqual(got, {"go": ["goes", "gone", "went"], "man": ["men"]})


class FalseStems(unittest.TestCase):
    def test_an_irregular_verb_makes_no_regular_past_that_is_another_word(self):
        got = forms_of({"see": {"v"}, "be": {"v"}, "seed": {"n", "v"}, "bed": {"n", "v"}},
                       {"saw", "seed", "sees", "bed", "was"},
                       [("saw", "see", "v"), ("was", "be", "v")],
                       {"seed": {"n", "v"}, "bed": {"n", "v"}})
        self.assertEqual(got["see"], ["saw", "sees"])
        self.assertEqual(got["be"], ["was"])

    def test_singed_is_singe_and_singing_is_sing(self):
        got = forms_of({"sing": {"v"}, "singe": {"v"}},
                       {"sang", "sings", "singing", "singed", "singes", "singeing"},
                       [("sang", "sing", "v"), ("singing", "singe", "v")])
        self.assertEqual(got["sing"], ["sang", "singing", "sings"])
        self.assertEqual(got["singe"], ["singed", "singeing", "singes"])

    def test_a_verb_that_doubles_leaves_the_undoubled_spelling_to_its_owner(self):
        got = forms_of({"hop": {"v"}, "hope": {"v"}},
                       {"hopped", "hopping", "hoped", "hoping", "hops", "hopes"})
        self.assertEqual(got["hop"], ["hopped", "hopping", "hops"])
        self.assertEqual(got["hope"], ["hoped", "hopes", "hoping"])

    def test_comparatives_need_both_degrees_and_no_other_word(self):
        got = forms_of({"numb": {"a", "v"}, "live": {"a", "v"}, "late": {"a"}},
                       {"number", "numbest", "liver", "later", "latest"},
                       lemma_parts={"number": {"n", "v"}, "later": {"a", "r"}})
        self.assertEqual(got["numb"], ["numbest"])
        self.assertEqual(got["live"], [])
        self.assertEqual(got["late"], ["later", "latest"])


class ExceptionSlots(unittest.TestCase):
    def test_slot_of_an_irregular_form(self):
        cases = [
            ("was", "be", "v", ["vbd"], fm.PAST),
            ("been", "be", "v", ["vbn"], fm.PARTICIPLE),
            ("bought", "buy", "v", ["vbn", "vbd"], fm.PAST),
            ("is", "be", "v", ["vbz"], fm.THIRD),
            ("men", "man", "n", [], fm.PLURAL),
            ("best", "good", "a", [], fm.SUPERLATIVE),
            ("better", "good", "a", [], fm.COMPARATIVE),
        ]
        for form, base, pos, tags, slot in cases:
            with self.subTest(form=form):
                self.assertEqual(fm.exception_slot(form, base, pos, tags), slot)


if __name__ == "__main__":
    unittest.main()
