"""Forms of head words: the suffix rules, attestation by the word list, and the guards against
false stems."""

import unittest

from tolmgen import forms as fm


def find(heads, attested, exceptions=(), lemma_parts=None, known=None):
    lemmas = lemma_parts or {}
    return fm.find_forms(heads, lambda w: w in attested, list(exceptions),
                         lambda w: lemmas.get(w, set()),
                         lambda form, base: (known or {}).get((form, base)))


def forms_of(heads, attested, exceptions=(), lemma_parts=None):
    found = find(heads, attested, exceptions, lemma_parts)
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
            # form, base, pos, the base's irregular forms, what the closed-class list says
            ("is", "be", "v", ["am", "are", "is", "was", "were", "been"], fm.THIRD, fm.THIRD),
            ("are", "be", "v", ["am", "are", "is", "was", "were", "been"], fm.PRESENT,
             fm.PRESENT),
            ("was", "be", "v", ["am", "are", "is", "was", "were", "been"], None, fm.PAST),
            ("been", "be", "v", ["am", "are", "is", "was", "were", "been"], None,
             fm.PARTICIPLE),
            ("went", "go", "v", ["went", "gone"], None, fm.PAST),
            ("gone", "go", "v", ["went", "gone"], None, fm.PARTICIPLE),
            ("taken", "take", "v", ["took", "taken"], None, fm.PARTICIPLE),
            ("shown", "show", "v", ["shown"], None, fm.PARTICIPLE),
            # an -n the base ends with too: past and participle alike
            ("spun", "spin", "v", ["spun"], None, fm.PAST),
            ("shone", "shine", "v", ["shone"], None, fm.PAST),
            ("began", "begin", "v", ["began", "begun"], None, fm.PAST),
            # the u of a verb whose past has an a there
            ("begun", "begin", "v", ["began", "begun"], None, fm.PARTICIPLE),
            ("sung", "sing", "v", ["sang", "sung"], None, fm.PARTICIPLE),
            ("sang", "sing", "v", ["sang", "sung"], None, fm.PAST),
            ("stung", "sting", "v", ["stung"], None, fm.PAST),
            ("bought", "buy", "v", ["bought"], None, fm.PAST),
            ("accompanied", "accompany", "v", ["accompanied"], None, fm.PAST),
            ("has", "have", "v", ["has", "had"], None, fm.THIRD),
            ("dying", "die", "v", ["dying"], None, fm.ING),
            ("men", "man", "n", ["men"], None, fm.PLURAL),
            ("best", "good", "a", ["better", "best"], None, fm.SUPERLATIVE),
            ("better", "good", "a", ["better", "best"], None, fm.COMPARATIVE),
        ]
        for form, base, pos, others, known, slot in cases:
            with self.subTest(form=form):
                self.assertEqual(fm.exception_slot(form, base, pos, others, known), slot)

    def test_find_forms_takes_what_the_closed_class_list_says(self):
        exceptions = [(f, "be", "v") for f in ("am", "is", "was", "been")]
        attested = {"am", "is", "was", "been"}
        known = {("am", "be"): fm.PRESENT, ("is", "be"): fm.THIRD}
        slots = {f.text: f.slot for f in find({"be": {"v"}}, attested, exceptions,
                                              known=known)["be"]}
        self.assertEqual(slots, {"am": fm.PRESENT, "is": fm.THIRD, "was": fm.PAST,
                                 "been": fm.PARTICIPLE})
        # The shape of an unattested form still tells its siblings apart.
        got = find({"sing": {"v"}}, {"sung"}, [("sang", "sing", "v"), ("sung", "sing", "v")])
        self.assertEqual([(f.text, f.slot) for f in got["sing"]], [("sung", fm.PARTICIPLE)])


if __name__ == "__main__":
    unittest.main()
