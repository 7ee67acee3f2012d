"""Inflected forms of a head word: WordNet's irregular forms, and regular forms made by the
suffix rules and kept only where the word list attests them, with guards against false stems."""

VOWELS = "aeiou"

# What a form is of its base, for the pointing glosses of forms that need entries of their own.
PLURAL, THIRD, PRESENT, PAST, PARTICIPLE, ING, COMPARATIVE, SUPERLATIVE = (
    "plural", "third", "present", "past", "participle", "ing", "comparative", "superlative")
POINTING = {
    PAST: "past of %s", PARTICIPLE: "past participle of %s", THIRD: "present of %s",
    PRESENT: "present of %s", ING: "present participle of %s", PLURAL: "plural of %s",
    COMPARATIVE: "comparative of %s", SUPERLATIVE: "superlative of %s",
}


def pointing_gloss(slot, base):
    """The gloss that says what a form is of its base ("past of eat")."""
    return POINTING.get(slot, "form of %s") % base


def _doubles(base):
    """True when the base may double its last letter before a vowel suffix (stop, big)."""
    return (len(base) >= 3 and base[-1] not in VOWELS + "wxy" and base[-2] in VOWELS
            and base[-3] not in VOWELS)


def _s_forms(base):
    if base.endswith(("s", "x", "z", "ch", "sh")):
        return [(base + "es", "plain")]
    if base.endswith("y") and len(base) > 1 and base[-2] not in VOWELS:
        return [(base[:-1] + "ies", "y")]
    if base.endswith("o"):
        return [(base + "s", "plain"), (base + "es", "plain")]
    return [(base + "s", "plain")]


def _vowel_suffix_forms(base, suffix):
    """base + a suffix that begins with a vowel (ed, ing, er, est)."""
    out = []
    if suffix != "ing" and base.endswith("e"):
        out.append((base + suffix[1:], "e"))
    elif suffix != "ing" and base.endswith("y") and len(base) > 1 and base[-2] not in VOWELS:
        out.append((base[:-1] + "i" + suffix, "y"))
    elif suffix == "ing" and base.endswith("ie"):
        out.append((base[:-2] + "ying", "y"))
    else:
        if suffix == "ing" and base.endswith("e") and not base.endswith(("ee", "oe", "ye")):
            out.append((base[:-1] + "ing", "e"))
        # An e stays before -ing only where dropping it would change the sound (seeing,
        # singeing).
        if not (suffix == "ing" and base.endswith("e")) or base.endswith(("ee", "oe", "ye", "ge")):
            out.append((base + suffix, "plain"))
        if _doubles(base):
            out.append((base + base[-1] + suffix, "double"))
        if base.endswith("ic"):
            out.append((base + "k" + suffix, "plain"))
    return out


def regular_candidates(base, pos):
    """(form, slot, rule) of every regular form the suffix rules make of base as part of speech
    pos ('n', 'v', 'a', 'r'). rule is 'plain', 'e' (an e of the base taken up), 'y' (y to i)
    or 'double'."""
    if not base.isalpha():
        return []
    out = []
    if pos == "n":
        out += [(f, PLURAL, r) for f, r in _s_forms(base)]
        if base.endswith("man"):
            out.append((base[:-3] + "men", PLURAL, "plain"))
    elif pos == "v":
        out += [(f, THIRD, r) for f, r in _s_forms(base)]
        out += [(f, PAST, r) for f, r in _vowel_suffix_forms(base, "ed")]
        out += [(f, ING, r) for f, r in _vowel_suffix_forms(base, "ing")]
    elif pos in ("a", "r"):
        out += [(f, COMPARATIVE, r) for f, r in _vowel_suffix_forms(base, "er")]
        out += [(f, SUPERLATIVE, r) for f, r in _vowel_suffix_forms(base, "est")]
    return out


def exception_slot(form, base, pos, others=(), known=None):
    """What an irregular form from WordNet's exception lists is of its base. others are the
    forms the lists give the base as the same part of speech; known is what the form is when
    the list of closed-class words says of a verb form (is: third person of be), else None."""
    if pos == "n":
        return PLURAL
    if pos == "v":
        if known:
            return known
        if form.endswith("ing"):
            return ING
        if form.endswith("s") and form[0] == base[0] and not base.endswith("s"):
            return THIRD
        if _is_participle(form, base, others):
            return PARTICIPLE
        return PAST
    if form.endswith("st"):
        return SUPERLATIVE
    return COMPARATIVE


def _is_participle(form, base, others):
    """True when the spelling of an irregular verb form shows it to be the past participle
    only: an -n or -ne its base does not end with (taken, gone, been; not spun, shone), or
    the u of a verb whose past has an a in its place (sung beside sang, begun beside began).
    A form that shows neither, such as bought or sat, serves as the past and the participle
    alike."""
    if form.endswith(("n", "ne")) and not base.endswith(("n", "ne")):
        return True
    return any(len(other) == len(form) and _vowel_change(other, form) == ("a", "u")
               for other in others)


def _vowel_change(first, second):
    """(a, b) when second is first with the letter a changed to b at one place, else None."""
    changed = [(x, y) for x, y in zip(first, second) if x != y]
    return changed[0] if len(changed) == 1 else None


class Form:
    __slots__ = ("text", "slot", "regular", "rule")

    def __init__(self, text, slot, regular, rule="plain"):
        self.text = text
        self.slot = slot
        self.regular = regular
        self.rule = rule

    def __repr__(self):
        return "Form(%r, %r, %r)" % (self.text, self.slot, self.regular)


def find_forms(heads, attested, exceptions, lemma_parts, known_slot=lambda form, base: None):
    """The forms of every head word.

    heads maps a lower-case head word to its parts of speech; attested(word) tells whether the
    word list holds a spelling; exceptions lists (form, base, pos); lemma_parts(word) gives
    the parts of speech WordNet has for a word (empty when it is no lemma); known_slot(form,
    base) what the list of closed-class words says a form is of its base, or None. Returns
    head -> [Form], the head's own spelling left out."""
    listed = {}
    for form, base, pos in exceptions:
        listed.setdefault((base, pos), []).append(form)
    irregular = {}
    for form, base, pos in exceptions:
        if base in heads and pos in heads[base] and form != base and attested(form):
            irregular.setdefault(base, {})[form] = exception_slot(
                form, base, pos, listed[(base, pos)], known_slot(form, base))
    irregular_slots = {b: {PAST if s == PARTICIPLE else s for s in f.values()}
                       for b, f in irregular.items()}

    claims = {}
    for head, parts in heads.items():
        seen = set()
        for pos in sorted(parts):
            for form, slot, rule in regular_candidates(head, pos):
                if form == head or form in seen or not attested(form):
                    continue
                if form in irregular.get(head, {}):
                    continue
                seen.add(form)
                claims.setdefault(form, []).append((head, slot, rule))

    made = {head: list(irregular.get(head, {})) for head in heads}
    for form, claimants in claims.items():
        for head, _, _ in claimants:
            made[head].append(form)
    doubling = {head for head, made_forms in made.items() if _makes_doubled(head, made_forms)}
    forms = {head: [Form(f, s, False) for f, s in irregular.get(head, {}).items()]
             for head in heads}
    for form, claimants in claims.items():
        for head, slot, rule in _true_claims(form, claimants, irregular_slots, lemma_parts,
                                             doubling):
            forms[head].append(Form(form, slot, True, rule))
    for head, head_forms in forms.items():
        forms[head] = [f for f in head_forms
                       if f.regular or not _false_irregular_ing(f, head, made)]
    _keep_comparatives_in_pairs(forms, lemma_parts)
    return forms


def _makes_doubled(head, made_forms):
    doubled = head + head[-1:]
    return any(f.startswith(doubled) and f[len(doubled):] in ("ed", "ing", "er", "est")
               for f in made_forms)


def _true_claims(form, claimants, irregular_slots, lemma_parts, doubling):
    """The claims on a regular form that the guards let stand."""
    kept = []
    for head, slot, rule in claimants:
        # A verb whose past is irregular does not make a regular past that is a word of its
        # own (see/seed, be/bed) or that another verb makes (sing/singed from singe).
        if slot == PAST and PAST in irregular_slots.get(head, ()):
            if lemma_parts(form) or any(c[0] != head for c in claimants):
                continue
        # A base that doubles its last letter does not also make the undoubled spelling
        # (hop/hoping, which is hope's).
        if rule == "plain" and head in doubling and slot in (PAST, ING, COMPARATIVE, SUPERLATIVE):
            continue
        kept.append((head, slot, rule))
    # Dropping an e before -ing loses to a verb that makes the same spelling plainly
    # (singe/singing against sing).
    if any(rule == "plain" for _, slot, rule in kept):
        kept = [c for c in kept if not (c[1] == ING and c[2] == "e")]
    return kept


def _false_irregular_ing(form, head, made):
    """An -ing form listed for a verb in -e that the verb without the e makes too (singing is
    sing's, not singe's)."""
    if form.slot != ING or not head.endswith("e") or form.text != head[:-1] + "ing":
        return False
    return form.text in made.get(head[:-1], ())


def _keep_comparatives_in_pairs(forms, lemma_parts):
    """-er and -est stand only together, and not where the -er word is a lemma that is no
    adjective or adverb (numb/number, live/liver)."""
    for head, head_forms in forms.items():
        # Most heads have neither.
        if not any(f.slot in (COMPARATIVE, SUPERLATIVE) and f.regular for f in head_forms):
            continue
        regular = {f.slot for f in head_forms if f.regular}
        false = [f for f in head_forms if f.regular and f.slot == COMPARATIVE
                 and lemma_parts(f.text) and not lemma_parts(f.text) & {"a", "r"}]
        if false:
            forms[head] = [f for f in head_forms if f not in false]
        elif (COMPARATIVE in regular) != (SUPERLATIVE in regular):
            forms[head] = [f for f in head_forms
                           if not (f.regular and f.slot in (COMPARATIVE, SUPERLATIVE))]
