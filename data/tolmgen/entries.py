"""The candidate entries of the dictionary: head words from WordNet and SCOWL with their level
of commonness, gloss and forms, before the selection within the file's limits."""

from types import MappingProxyType

from . import forms as fm
from . import gloss as gl

# Multi-word lemmas are less often looked up than single words of the same parts: they come
# after the single words of their parts' level. Only those WordNet's tagged texts use this
# often get an entry: measured on misspellings, rarer ones took the answer from single words
# more than they gave, and their slots serve more words.
PHRASE_LEVEL = 40
PHRASE_COMMON_COUNT = 5
# An irregular form that is a head word of its own (ate, saw, felt) says first what it is of
# its base unless WordNet's tagged texts use its own senses at least this share as often as
# the base's (ground beside grind, lay beside lie).
OWN_SENSE_SHARE = 0.2
# A function word keeps its WordNet gloss when WordNet's tagged texts use it this often as a
# content word ("like").
CONTENT_WORD_COUNT = 20


# The regular forms and form slots of an entry whose forms have not been found: shared, and
# read only.
NO_REGULAR_FORMS = frozenset()
NO_FORM_SLOTS = MappingProxyType({})


class Entry:
    # Fixed fields: tens of thousands of entries are held at once.
    __slots__ = ("head", "gloss", "level", "count", "forms", "pointing", "full_gloss",
                 "function", "hand", "regular_forms", "form_slots", "orphans", "slots", "key",
                 "dropped")

    def __init__(self, head, gloss, level, count, forms=(), pointing=False):
        self.head = head
        self.gloss = gloss
        self.level = level
        self.count = count
        self.forms = list(forms)
        self.pointing = pointing
        self.full_gloss = gloss
        self.function = False
        self.hand = False
        self.regular_forms = NO_REGULAR_FORMS
        self.form_slots = NO_FORM_SLOTS

    def priority(self):
        """Most common first: the order of selection, and within a sound key the order of
        storing, which decides between forms the look-up scores alike. Of a level, words before
        names and phrases, then the more used."""
        return (self.level, self.head[:1].isupper(), " " in self.head, -self.count,
                self.head.lower(), self.head)

    def __repr__(self):
        return "Entry(%r, %r, %r)" % (self.head, self.gloss, self.forms)


def read_additions(paths):
    """Hand-written entries: head<TAB>gloss[<TAB>form|form...]; a forms field, even an empty
    one, replaces the forms the rules would give."""
    additions = {}
    for path in paths:
        _read_additions_file(path, additions)
    return additions


def _read_additions_file(path, additions):
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, start=1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) not in (2, 3) or not fields[1]:
                raise ValueError("%s:%d: expected head, gloss and forms" % (path, number))
            forms = fields[2].split("|") if len(fields) == 3 and fields[2] else []
            additions[fields[0].lower()] = (fields[0], fields[1], forms if len(fields) == 3
                                            else None)


class Lexicon:
    """The word data the candidates are made from."""

    def __init__(self, scowl, wordnet, closed, additions):
        self.wordnet = wordnet
        self.closed = closed
        self.additions = additions
        self.hand_forms = {f.lower() for _, _, forms in additions.values() for f in forms or ()}
        self.adjectives = {}
        self.degrees = {}
        for form, base, pos in wordnet.exceptions:
            if pos == "a":
                self.degrees.setdefault(form, base)
        self.level = {}
        # (level, spelling) of the words the list spells other than in lower case or more than
        # one way; most words have one spelling, their lower-case one, and are listed in level.
        self.spellings = {}
        for word, (level, _) in scowl.items():
            lower = word.lower()
            known = self.level.get(lower)
            if known is None:
                self.level[lower] = level
                if word != lower:
                    self.spellings[lower] = [(level, word)]
                continue
            if level < known:
                self.level[lower] = level
            if lower not in self.spellings:
                self.spellings[lower] = [(known, lower)]
            self.spellings[lower].append((level, word))

    def spelling(self, lower, preferred=None):
        """How the word list writes a word: of its most common spellings the preferred one, else
        the lower-case one, else the first."""
        listed = self.spellings.get(lower)
        if listed is None:
            # Listed once, in lower case, or not at all.
            return lower if lower in self.level else preferred or lower
        listed = sorted(listed)
        common = [w for level, w in listed if level == listed[0][0]]
        if preferred in common:
            return preferred
        return lower if lower in common else common[0]

    def function_label(self, lower):
        """The class of a closed-class word, which is its gloss when none better is known."""
        return self.closed.labels.get(lower)

    def glossed_sense(self, lemma, limit=gl.LINE_MAX):
        """(spellings, gloss) of the lemma's most frequent sense over all parts of speech that
        has a definition, or None. Of senses used equally often, the first whose definition
        needs no cut to limit characters is taken when the first one does."""
        chosen = self._glossed_sense(lemma, limit)
        return chosen and chosen[0]

    def _glossed_sense(self, lemma, limit):
        """(spellings, gloss) as glossed_sense gives them, and the gloss cleaned."""
        wn = self.wordnet
        senses = wn.senses[lemma]
        if len(senses) == 1:
            pos, n, offset = senses[0]
            ranked = [(-wn.counts.get((lemma, pos, n), 0), n, 0, pos, offset)]
        else:
            ranked = sorted((-wn.counts.get((lemma, pos, n), 0), n, order, pos, offset)
                            for order, (pos, n, offset) in enumerate(senses))
        # Senses used equally often follow one another: the definitions are cleaned only as
        # far as the first of the most frequent that fits.
        first = None
        for count, _, _, pos, offset in ranked:
            if first is not None and count != first[0]:
                break
            cleaned = gl.clean(wn.synsets.gloss((pos, offset)))
            if not cleaned:
                continue
            if len(cleaned) <= limit:
                return wn.synsets[(pos, offset)], cleaned
            if first is None:
                first = (count, (pos, offset), cleaned)
        if first is None:
            return None
        return wn.synsets[first[1]], first[2]

    def is_adjective(self, word):
        """True when a word of a gloss is most likely an adjective: WordNet's tagged texts use
        it as an adjective, and at least as often as as any other part of speech ("southern" and
        "white" are adjectives, "light" and "open" not, nor words the texts never use); or it
        is no lemma but the comparative or superlative of such an adjective (happier,
        largest). No function word is one ("near" is read as a preposition)."""
        lower = word.lower()
        if lower not in self.adjectives:
            self.adjectives[lower] = self._judge_adjective(lower)
        return self.adjectives[lower]

    def _judge_adjective(self, lower):
        if lower in self.closed.labels:
            return False
        wn = self.wordnet
        if lower not in wn.senses:
            base = self._degree_base(lower)
            return base is not None and self.is_adjective(base)
        counts = {}
        for pos, n, _ in wn.senses[lower]:
            counts[pos] = counts.get(pos, 0) + wn.counts.get((lower, pos, n), 0)
        return counts.get("a", 0) > 0 and counts["a"] == max(counts.values())

    def _degree_base(self, lower):
        """The adjective whose comparative or superlative lower is, or None."""
        if lower in self.degrees:
            return self.degrees[lower]
        for suffix in ("er", "est"):
            if not lower.endswith(suffix):
                continue
            stem = lower[:-len(suffix)]
            for base in sorted({stem, stem + "e", stem[:-1] + "y", stem[:-1]}):
                made = {form for form, _, _ in fm.regular_candidates(base, "a")}
                if lower in made and "a" in self.wordnet.parts_of_speech(base):
                    return base
        return None


def _phrase_level(lexicon, lemma):
    parts = lemma.replace("-", " ").split(" ")
    if not all(p in lexicon.level for p in parts):
        return None
    if lexicon.wordnet.lemma_count(lemma) < PHRASE_COMMON_COUNT:
        return None
    return max(PHRASE_LEVEL, max(lexicon.level[p] for p in parts))


def candidates(lexicon, gloss_limit):
    """Every entry the word data gives, keyed by lower-case head word."""
    wn = lexicon.wordnet
    entries = {}
    # full gloss -> its cut: synonyms share their sense's gloss.
    cuts = {}
    for lemma in wn.senses:
        if " " in lemma or "-" in lemma:
            level = _phrase_level(lexicon, lemma)
        else:
            level = lexicon.level.get(lemma)
        if level is None:
            continue
        chosen = lexicon._glossed_sense(lemma, gloss_limit)
        if chosen is None:
            continue
        (spellings, _), full = chosen
        shown = next((s for s in spellings if s.lower() == lemma), lemma)
        head = lexicon.spelling(lemma, shown) if lemma in lexicon.level else shown
        gloss = cuts.get(full)
        if gloss is None:
            gloss = cuts[full] = gl.cut(full, gloss_limit, lexicon.is_adjective)
        if not gloss:
            continue
        entries[lemma] = Entry(head, gloss, level, wn.lemma_count(lemma))
        entries[lemma].full_gloss = full
    labels = lexicon.closed.labels
    for lower, level in lexicon.level.items():
        if lower not in labels:
            continue
        if lower in entries or lower in lexicon.additions or lower in lexicon.hand_forms:
            continue
        label = lexicon.function_label(lower)
        if label:
            entries[lower] = Entry(lexicon.spelling(lower), label, level, 0)
            entries[lower].function = True
    for lower, (head, gloss, _) in lexicon.additions.items():
        level = lexicon.level.get(lower, 10)
        count = wn.lemma_count(lower) if lower in wn.senses else 0
        if lower not in entries:
            entries[lower] = Entry(head, gloss, level, count)
        entries[lower].gloss = entries[lower].full_gloss = gloss
        entries[lower].head = head
        entries[lower].hand = True
    for lower, entry in entries.items():
        label = lexicon.function_label(lower)
        if (label and lower not in lexicon.additions and lower in wn.senses
                and wn.lemma_count(lower) < CONTENT_WORD_COUNT):
            entry.gloss = entry.full_gloss = label
            entry.function = True
    return entries


def longer_glosses(entry, adjective=lambda word: False):
    """The glosses that may replace a cut gloss, longest first: the full gloss, or its cuts at a
    blank, as long as the window's two lines show them."""
    full = entry.full_gloss
    if len(full) <= len(entry.gloss):
        return []
    ends = []
    end = full.find(" ", len(entry.gloss) + 1)
    while 0 <= end <= gl.TWO_LINES:
        ends.append(end)
        end = full.find(" ", end + 1)
    if gl.fits_window(full):
        ends.append(len(full))
    longer = gl.cuts(full, sorted(ends, reverse=True), adjective)
    return [g for g in dict.fromkeys(longer)
            if len(g) > len(entry.gloss) and gl.fits_window(g)]


def stretch_gloss(entry, candidates, fits):
    """Lengthens a cut gloss to the first of the candidates that fits (fits(gloss) tells): the
    spare bytes of the entry's slots spent on a clearer gloss."""
    for longer in candidates:
        if fits(longer):
            entry.gloss = longer
            return


def vet(lexicon, entries, misspellings, common_level):
    """Leaves out the head words and forms that are known misspellings (misspellings holds
    them lower-case) unless the word list has them as words up to common_level: a misspelling
    stored as a word would be taken as right. Hand-written entries must pass as they are."""
    def wrong(word):
        lower = word.lower()
        return lower in misspellings and lexicon.level.get(lower, 999) > common_level

    for head, _, forms in sorted(lexicon.additions.values()):
        for word in [head] + list(forms or ()):
            if word.lower() not in lexicon.level:
                raise ValueError("hand-written %s: the word list has no %s" % (head, word))
            if wrong(word):
                raise ValueError("hand-written %s: %s is a known misspelling" % (head, word))
    for lower in [w for w, e in entries.items() if wrong(e.head)]:
        del entries[lower]
    for entry in entries.values():
        entry.forms = [f for f in entry.forms if not wrong(f)]


def point_irregular_heads(lexicon, entries):
    """Glosses an irregular form that is a rare head word of its own as the form first ("ate:
    past of eat; goddess of criminal rashness"), and leaves it out of its base's forms so that
    the look-up gives that entry."""
    for base in sorted(entries):
        entry = entries[base]
        if entry.hand or entry.function:
            continue
        for form in list(entry.forms):
            lower = form.lower()
            own = entries.get(lower)
            if (own is None or own is entry or own.hand or own.function or own.pointing
                    or lower in entry.regular_forms
                    or own.count >= OWN_SENSE_SHARE * entry.count):
                continue
            pointing = fm.pointing_gloss(entry.form_slots.get(lower, fm.PAST), entry.head)
            own.full_gloss = "%s; %s" % (pointing, own.full_gloss)
            own.gloss = "%s; %s" % (pointing, own.gloss)
            own.pointing = True
            own.level = min(own.level, entry.level)
            entry.forms.remove(form)


def add_forms(lexicon, entries):
    """Gives every entry its forms; heads that are only a regular form of another head become
    forms of it. Possessives are left out: they are spelled by rule, and stored they would take
    the answer from the plural ("academys" is meant for "academies", not "academy's")."""
    wn = lexicon.wordnet
    heads = {}
    for lower in entries:
        if " " in lower or "-" in lower:
            continue
        parts = wn.parts_of_speech(lower)
        heads[lower] = parts
    verb_forms = lexicon.closed.verb_forms
    found = fm.find_forms(heads, lexicon.level.__contains__, wn.exceptions,
                          wn.parts_of_speech, lambda form, base: verb_forms.get((form, base)))
    for lower, entry in entries.items():
        hand = lexicon.additions.get(lower)
        if hand and hand[2] is not None:
            entry.forms = list(hand[2])
            entry.form_slots = {f: fm.exception_slot(f, lower, "v", entry.forms,
                                                     verb_forms.get((f.lower(), lower)))
                                for f in entry.forms}
            continue
        # A function word that WordNet has as a content word too keeps the forms of that use
        # (bravo: bravos); one it lacks has none.
        if lower in found:
            # A capitalised head takes only forms the word list capitalises too: "was" is no
            # plural of "WA".
            found[lower] = [f for f in found[lower] if entry.head.islower()
                            or lexicon.spelling(f.text)[:1].isupper()]
            entry.forms = [lexicon.spelling(f.text) for f in found[lower]]
            entry.regular_forms = (frozenset(f.text for f in found[lower] if f.regular)
                                   or NO_REGULAR_FORMS)
            entry.form_slots = {f.text: f.slot for f in found[lower]} or NO_FORM_SLOTS
        elif " " in lower or "-" in lower:
            entry.forms = _phrase_plurals(lexicon, lower, found)
    _merge_regular_heads(entries)
    point_irregular_heads(lexicon, entries)


def _phrase_plurals(lexicon, lower, found):
    """Noun phrases take the plural of their last word ("ice creams")."""
    if "n" not in lexicon.wordnet.parts_of_speech(lower):
        return []
    split = max(lower.rfind(" "), lower.rfind("-"))
    last = lower[split + 1:]
    return [lower[:split + 1] + f.text for f in found.get(last, []) if f.slot == fm.PLURAL]


def _merge_regular_heads(entries):
    owners = {}
    for lower, entry in entries.items():
        for form in entry.regular_forms:
            owners.setdefault(form, []).append(lower)
    merged_into = {}

    def owner(base):
        while base in merged_into:
            base = merged_into[base]
        return base

    for form, bases in sorted(owners.items()):
        if form not in entries or form in bases or entries[form].hand or entries[form].function:
            continue
        bases = sorted({owner(b) for b in bases} - {form})
        if not bases:
            continue
        dropped = entries.pop(form)
        merged_into[form] = bases[0]
        for base in bases:
            entry = entries[base]
            entry.level = min(entry.level, dropped.level)
            for f in dropped.forms:
                if f.lower() != base and f not in entry.forms:
                    entry.forms.append(f)
