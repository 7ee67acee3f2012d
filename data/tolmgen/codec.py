"""What the dictionary compiler will make of an entry: whether it can be stored, its sound-key
independent size in slots, its capitalisation class. The rules mirror tolmdb build, so that the
selection can count slots before it compiles; tolmdb build stays the judge (the generator
compiles its result and compares the figures)."""

from .text import is_word

PREFIXES = [
    "ant", "app", "bl", "br", "chr", "ch", "cl", "kl", "com", "con", "col", "kol", "dys", "des",
    "dis", "fr", "phr", "fl", "phl", "fas", "phas", "for", "gl", "gra", "gr", "han", "imp",
    "int", "in", "en", "min", "mis", "mono", "non", "out", "over", "pl", "par", "per", "pre",
    "pro", "pos", "sp", "st", "th", "trans", "tr", "under", "un", "sh", "cyn", "syn", "cin",
    "cen", "sin", "sen", "sup",
]
PHRASES = [" with ", "without ", "the ", "small ", "large ", " and ", "relating to ", " of ",
           "to ", " in ", "as ", " or ", " for ", " by ", " on ", "great ", "American "]
PHRASE_CODE_CHARS = set("_{}<>[]@\\")

SUPERMODS = ["es ed ing", "es ed ing er", "es ed ing or", "s ed ing", "s ed ing er",
             "s ed ing or"]
SUPERMOD_ORDER = [2, 3, 5, 6, 1, 4]
SUFFIX_MAX = 7
HEAD_MAX = 21
LINE_MAX = 50
GLOSS_MAX = 101
SUFFIX_TABLE = 900
PAGE = 225
CAPACITIES = (30, 58, 86)


def prefix_of(word):
    """The prefix the compiler stores as one code byte ('' when none)."""
    if word.startswith("sph"):
        return ""
    for p in PREFIXES:
        if word.startswith(p):
            return p
    return ""


PHRASES_BY_FIRST = {}
for _phrase in sorted(PHRASES, key=len, reverse=True):
    PHRASES_BY_FIRST.setdefault(_phrase[0], []).append(_phrase)


def stored_gloss_length(gloss):
    """Length of the gloss once frequent phrases are stored as one byte each."""
    n, i = 0, 0
    while i < len(gloss):
        step = 1
        for phrase in PHRASES_BY_FIRST.get(gloss[i], ()):
            if phrase[0] != " " and i > 0 and gloss[i - 1].isalpha():
                continue
            if gloss.startswith(phrase, i):
                step = len(phrase)
                break
        i += step
        n += 1
    return n


# Capitalisation: the classes of the file, applied to lower-case forms.
def _cap(word, positions):
    chars = list(word)
    for p in positions:
        if 0 <= p < len(chars):
            c = chr(ord(chars[p]) & 95)
            if c != "\0":
                chars[p] = c
    return "".join(chars)


def _class_one(forms):
    first = forms[0]
    if " " not in first and "-" not in first:
        return [_cap(first, range(len(first)))] + forms[1:]
    at = 0 if " " in first else first.index("-") + 1
    return [_cap(f, [at]) for f in forms]


def _class_two(forms):
    first, d, e = forms[0], 0, 0
    for sep in " -'":
        if sep in first:
            d = first.index(sep) + 1
            e = first.find(sep, d) - d + 1 if sep in first[d:] else 0
            break
    positions = [0] + ([d] if d else []) + ([d + e] if d and e else [])
    return [_cap(f, positions) for f in forms]


PARTICLES = [("mc", [0, 2]), ("mac", [0, 3]), ("da ", [3]), ("di", [0, 2]), ("auf ", [4]),
             ("van ", [4]), ("eggs ", [5])]


def _class_three(forms):
    first = forms[0]
    for start, positions in PARTICLES:
        if first.startswith(start):
            return [_cap(first, positions)] + forms[1:]
    for pattern, offset in ((" de ", 4), (" d'a", 3)):
        at = first.find(pattern)
        if at >= 0:
            return [_cap(first, [0, at + offset])] + forms[1:]
    if " " not in first:
        return list(forms)
    space = first.index(" ") + 1
    return [_cap(f, [0, space]) for f in forms]


def capital_class(shown):
    """The class 0..3 whose rule turns the lower-case forms (head first) into the shown
    spellings, or None."""
    lower = [f.lower() for f in shown]
    for number, rule in enumerate((list, _class_one, _class_two, _class_three)):
        if rule(lower) == list(shown):
            return number
    return None


# Forms: each form is the base with up to four letters removed (or its last letter doubled)
# and a suffix of up to seven letters; several at once by a SuperMod list.
def _kept(word, mode):
    if mode == 5:
        return word + word[-1] if word else word
    return word[:len(word) - min(mode, len(word))]


class Base:
    def __init__(self, lower_word):
        self.whole = lower_word
        self.kept_prefix = len(prefix_of(lower_word))
        split = lower_word.find(" ")
        if split < 0:
            split = lower_word.find("-")
        self.stem = lower_word[:split] if split >= 0 else ""
        self.tail = lower_word[split:] if split >= 0 else ""


def form_options(base, form):
    """Every (compound, mode, suffix) that writes form."""
    options = []

    def add(word, target, compound):
        for mode in range(6):
            kept = _kept(word, mode)
            if mode < 5 and len(kept) < base.kept_prefix:
                continue
            if not target.startswith(kept):
                continue
            suffix = target[len(kept):]
            if len(suffix) > SUFFIX_MAX or suffix.startswith("."):
                continue
            if mode == 0 and not suffix:
                continue
            options.append((compound, mode, suffix))

    add(base.whole, form, False)
    if base.tail and len(form) > len(base.tail) and form.endswith(base.tail):
        add(base.stem, form[:-len(base.tail)], True)
    return options


SUPERMOD_MEMBERS = [list.split(" ") for list in SUPERMODS]


def take_supermods(base, forms):
    """Removes from forms the sets a SuperMod list writes at once; returns their codes."""
    taken = []
    if len(forms) < 3:
        return taken
    for compound in (False, True):
        if compound and not base.tail:
            continue
        word = base.stem if compound else base.whole
        tail = base.tail if compound else ""
        kept = [_kept(word, mode) for mode in range(5)]
        for n in SUPERMOD_ORDER:
            for mode in range(5):
                if len(kept[mode]) < base.kept_prefix:
                    continue
                members = [kept[mode] + m + tail for m in SUPERMOD_MEMBERS[n - 1]]
                if all(m in forms for m in members):
                    for m in members:
                        forms.remove(m)
                    taken.append((compound, mode, "." + str(n)))
    return taken


class Plan:
    """An entry as the compiler will store it, all but its suffix codes."""

    def __init__(self, head, gloss, forms):
        self.head = head
        self.gloss = gloss
        self.forms = []
        for f in forms:
            if f != head and f not in self.forms:
                self.forms.append(f)
        lower = head.lower()
        self.prefix = prefix_of(lower)
        self.coded_length = len(lower) - max(0, len(self.prefix) - 1)
        self.capital = capital_class([head] + self.forms)
        base = Base(lower)
        single = [f.lower() for f in self.forms]
        self.supermods = take_supermods(base, single)
        self.options = [form_options(base, f) for f in single]


def form_refusal(head, form):
    """Why the compiler would refuse form as a form of head, or None."""
    if not is_word(form):
        return "the form is not a word"
    if not form_options(Base(head.lower()), form.lower()):
        return "the form cannot be written with the suffix modes"
    return None


def refusal(head, gloss, forms):
    """Why the compiler would refuse the entry, or None."""
    if not is_word(head):
        return "head is not a word"
    if len(head) > HEAD_MAX:
        return "head longer than 21 characters"
    lower = head.lower()
    if lower.startswith(("kom", "kon")):
        return "the prefix coding does not give the word back"
    if any(not is_word(f) for f in forms):
        return "a form is not a word"
    if any(not 32 <= ord(c) < 127 or c in PHRASE_CODE_CHARS for c in gloss):
        return "gloss holds a character the file cannot hold"
    if len(gloss) > GLOSS_MAX:
        return "gloss too long"
    plan = Plan(head, gloss, forms)
    if plan.capital is None:
        return "no capitalisation class gives these capitals"
    if any(not options for options in plan.options):
        return "a form cannot be written with the suffix modes"
    return None


def slot_counts(plans):
    """The slots each planned entry takes once the whole dictionary's suffix table is made."""
    return [slots_for(fixed, plan.gloss) for plan, fixed in zip(plans, fixed_sizes(plans))]


def slots_for(fixed, gloss):
    """Slots of an entry whose bytes other than the gloss are fixed, with this gloss."""
    content = fixed + stored_gloss_length(gloss) + (1 if gloss.startswith("~") else 0)
    first = 2 if len(gloss) > LINE_MAX else 0
    return next((s + 1 for s in range(first, 3) if content <= CAPACITIES[s]), 4)


def fixed_sizes(plans):
    """The bytes of each planned entry besides its gloss: the stored word and the codes of its
    forms and capitals, with the suffix table the whole dictionary makes."""
    popularity = {}
    for plan in plans:
        for options in plan.options:
            for suffix in {o[2] for o in options}:
                popularity[suffix] = popularity.get(suffix, 0) + 1
    chosen = []
    uses = {}
    for plan in plans:
        codes = []
        for options in plan.options:
            best = options[0]
            for o in options:
                a, b = popularity[o[2]], popularity[best[2]]
                if a > b or (a == b and len(o[2]) < len(best[2])):
                    best = o
            codes.append(best)
            uses[best[2]] = uses.get(best[2], 0) + 1
        chosen.append(codes)
    table = ["." + str(n) for n in range(1, 7)]
    table += [s for _, s in sorted((-n, s) for s, n in uses.items())]
    position = {s: i for i, s in enumerate(table[:SUFFIX_TABLE])}

    sizes = []
    for plan, codes in zip(plans, chosen):
        keyed = sorted((c, position.get(s, SUFFIX_TABLE) // PAGE, m)
                       for c, m, s in plan.supermods + codes)
        region, previous = 0, None
        for compound, page, mode in keyed:
            if previous is None or previous != (compound, page, mode):
                if compound and (previous is None or not previous[0]):
                    region += 1
                region += 1
            region += 1
            previous = (compound, page, mode)
        if plan.capital:
            region += 1
        sizes.append(plan.coded_length + 2 + region)
    return sizes
