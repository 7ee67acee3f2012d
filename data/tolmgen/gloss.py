"""From a WordNet gloss to the short gloss of an entry: examples and parentheses dropped, the
first clause kept, cut where it still reads well, and nothing left that the dictionary file
would read back as a phrase code."""

import re

from .text import fold_ascii

# Widest gloss line the window shows, and the widest gloss its two lines show.
LINE_MAX = 50
TWO_LINES = 2 * LINE_MAX + 1
# Characters that are phrase codes in a stored gloss, and what stands in for them.
REPLACED = {"_": " ", "`": "'", "[": "(", "]": ")", "{": "(", "}": ")", "<": "", ">": "",
            "@": "at", "\\": "/"}

# Words before which a gloss may be cut: what follows them only narrows what comes before.
CUT_BEFORE = {
    "of", "in", "to", "for", "with", "by", "from", "on", "at", "as", "into", "onto", "and",
    "or", "but", "especially", "usually", "often", "because", "than", "through", "over",
    "under", "about", "after", "before", "between", "during", "without", "within", "against",
    "among", "like", "so", "such", "if", "until", "since", "whether", "either", "typically",
    "sometimes", "near", "along", "around", "across", "toward", "towards", "upon", "via", "per",
    "beyond", "behind", "below", "above", "beside", "except", "throughout", "unlike", "whereas",
    "although", "though", "once", "unless", "including", "chiefly", "mainly", "mostly",
    "formerly", "also", "then", "while", "when", "where", "used", "made", "found", "worn",
    "known", "called", "based", "spoken", "written", "given", "taken", "seen", "grown", "drawn",
    "held", "kept", "built", "brought", "thought", "sold", "set", "put",
}
# Words that open a clause about what comes before them: a cut inside such a clause reads
# badly, a cut just before it well.
RELATIVE = {"who", "whom", "whose", "which", "that", "where", "when", "while"}
# Words a cut gloss must not end with.
DANGLING = CUT_BEFORE | RELATIVE | {
    "a", "an", "the", "its", "his", "her", "their", "one's", "your", "our", "my", "very",
    "more", "most", "less", "least", "not", "no", "be", "is", "are", "was", "were", "been",
    "any", "some", "other", "another", "each", "every", "e.g.", "i.e.", "etc", "esp.", "being",
    "having", "this", "these", "those", "certain", "various", "several", "many", "much",
    "one", "two", "both", "all", "same", "own", "who", "than", "too", "quite", "nor", "only",
    "now", "still",
}
LEADING = re.compile(r"^(a|an|the|any of (a (number|variety|class|group|kind) of|various|several"
                     r"|numerous|many|the) ?)\b ?", re.IGNORECASE)
TRAILING = re.compile(r"[,;:]?\s*\b(e\.g|i\.e|etc|esp)\.?$")
# WordNet's long ways of saying "relating to": the short one leaves room for what it relates
# to, and is stored as one byte.
REWRITES = [
    (re.compile(r"^(of or )?(relating|pertaining) to or (characteristic of|characterized by|"
                r"consisting of|located in|resembling) "), "relating to "),
    (re.compile(r"^(of|in) or (relating|pertaining|belonging) to "), "relating to "),
    (re.compile(r"^of,? relating to,? or (characteristic of|characterized by) "), "relating to "),
    (re.compile(r"^pertaining to "), "relating to "),
]
REWRITTEN_OPENINGS = ("of", "in", "relating", "pertaining")


def _drop_parentheses(text):
    if "(" not in text and ")" not in text:
        return text
    # The text between parentheses at depth 0 is kept; a closing one with none open is dropped.
    out, depth, start = [], 0, 0
    for match in PARENTHESIS.finditer(text):
        if depth == 0:
            out.append(text[start:match.start()])
        depth = depth + 1 if match.group() == "(" else max(0, depth - 1)
        start = match.end()
    if depth == 0:
        out.append(text[start:])
    return "".join(out)


PARENTHESIS = re.compile(r"[()]")


PHRASE_CODE_CHARACTERS = re.compile("[" + re.escape("".join(REPLACED)) + "]")
BLANK_BEFORE_PUNCTUATION = re.compile(r"\s+([,.:!?])")


def clean(text):
    """The definition of a WordNet gloss, tidied: examples, parentheses and all clauses after
    the first dropped, a leading article dropped, only printable ASCII that is no phrase code."""
    text = fold_ascii(text) or "".join(c for c in text if c.isascii())
    text = text.split('"')[0]
    if PHRASE_CODE_CHARACTERS.search(text):
        for old, new in REPLACED.items():
            text = text.replace(old, new)
    text = _drop_parentheses(text)
    text = text.split(";")[0]
    if not text.isprintable():
        text = "".join(c for c in text if 32 <= ord(c) < 127)
    # Only blanks are left of the white space: runs of them become one.
    text = " ".join(text.split())
    if " ," in text or " ." in text or " :" in text or " !" in text or " ?" in text:
        text = BLANK_BEFORE_PUNCTUATION.sub(r"\1", text)
    # Each pattern is tried only where the words it starts with are there.
    if text[:1] in "aAtT":
        text = LEADING.sub("", text)
    if text.startswith(REWRITTEN_OPENINGS):
        for pattern, replacement in REWRITES:
            text = pattern.sub(replacement, text)
    text = text.strip().rstrip(",:-;")
    if "e.g" in text or "i.e" in text or "etc" in text or "esp" in text:
        text = TRAILING.sub("", text)
    return text.strip().rstrip(",:-;").strip()


def _tidy_end(text):
    text = text.strip().rstrip(",:-;")
    words = text.split(" ")
    while len(words) > 1 and words[-1].lower().rstrip(",:;") in DANGLING:
        words.pop()
    return " ".join(words).strip().rstrip(",:-;").strip()


def _participle(word):
    return (len(word) > 4 and "-" not in word and word.endswith(("ing", "ed"))
            and not word.endswith("thing"))


def _rooms(limit):
    """The widths a cut may take, narrowest first: the limit asked for, one line of the window,
    two lines."""
    return [r for r in (limit, LINE_MAX, TWO_LINES) if r >= limit]


def cut(text, limit, adjective=lambda word: False):
    """text made at most limit characters long, cut only between words and preferably where it
    reads well: at the end of a clause, else before a word that only narrows the sense (a
    preposition, a conjunction, a participle), else after the last word that fits. A cut gloss
    never ends with an article, preposition, conjunction or a word that qualifies what follows,
    is never one word of a longer text, does not stop inside a relative clause when it can stop
    before it, nor after an adjective (adjective(word) tells) when it can stop elsewhere. Where
    no such cut fits the limit, one line of the window is used, then two. Empty when not even
    the first word fits."""
    if len(text) <= limit:
        return text
    places = _cut_places(text, adjective)
    for room in _rooms(limit):
        # A whole definition on one line reads best; past one line, and past the limit asked
        # for, the shortest cut that reads well costs the fewest bytes.
        if limit < room <= LINE_MAX and len(text) <= room:
            return text
        best = _best_cut(places, room, limit * 3 // 5, room > limit)
        if best and best[0][0]:
            return places.tidy(best[1])
    if fits_window(text):
        return text
    if best is None:
        return _tidy_end(cut_at_word(text, limit))
    return places.tidy(best[1])



def cuts(text, limits, adjective=lambda word: False):
    """cut(text, limit, adjective) for each of the limits, in their order. The places of the
    text are gone through once for all the limits below two lines rather than once a limit."""
    asked = sorted({limit for limit in limits if len(text) > limit and limit < TWO_LINES})
    made = {}
    if asked:
        places = _cut_places(text, adjective)
        every = places.upto(TWO_LINES)
        # The best cut of each wider room is the same for every limit below it.
        short = {}
        for room in (LINE_MAX, TWO_LINES):
            best = None
            for length, rank, _ in every:
                if length > room:
                    break
                score = (rank > 0, min(rank, 2))
                if best is None or score > best[0]:
                    best = (score, length)
            short[room] = best
        # Of the places within a limit, each rank's longest reads as well as any other of its
        # rank and is at least as long: the best of those is the best of all.
        # Only a place that reads at all is taken at the limit itself: each such place is
        # scored as _best_cut does, rank and length in one number (lengths are below 128).
        longest = {}
        at = 0
        count = len(every)
        for limit in asked:
            while at < count and every[at][0] <= limit:
                longest[every[at][1]] = every[at]
                at += 1
            shortest = limit * 3 // 5
            top = 0
            for length, rank, bare in longest.values():
                if rank > 0:
                    score = (rank + (bare >= shortest)) * 128 + length
                    if score > top:
                        top = score
            if top:
                made[limit] = places.tidy(top % 128)
            else:
                made[limit] = _widened(text, limit, places, None, short)
    return [made[limit] if limit in made else cut(text, limit, adjective) for limit in limits]


def _widened(text, limit, places, best, short):
    """What cut gives for a limit below two lines whose own best place is best, given the best
    places of the wider rooms (short)."""
    if best and best[0][0]:
        return places.tidy(best[1])
    if limit < LINE_MAX:
        if len(text) <= LINE_MAX:
            return text
        best = short[LINE_MAX]
        if best and best[0][0]:
            return places.tidy(best[1])
    best = short[TWO_LINES]
    if best and best[0][0]:
        return places.tidy(best[1])
    if fits_window(text):
        return text
    if best is None:
        return _tidy_end(cut_at_word(text, limit))
    return places.tidy(best[1])

class _CutPlaces:
    """(length, rank, length without a closing comma) of every place a cut of a text may end
    that reads at all and that the window shows, shortest first, found only as far as a width
    asks: rank 3 at the end of a clause, 2 before a word that only narrows the sense, 1
    elsewhere, one less inside a relative clause, 0 after an adjective. The cut is the text up
    to its length: the words are split at single blanks."""

    __slots__ = ("text", "adjective", "words", "lowered", "places", "i", "length",
                 "relative", "tidied")

    def __init__(self, text, adjective):
        self.text = text
        self.adjective = adjective
        self.words = text.split(" ")
        self.lowered = text.lower().split(" ")
        self.places = []
        self.i = 2
        self.length = len(self.words[0])
        self.relative = False
        # length -> the cut with its end tidied: cuts at several widths often end alike.
        self.tidied = {}

    def upto(self, room):
        """The places as far as room, and perhaps a few further."""
        words = self.words
        lowered = self.lowered
        count = len(words)
        places = self.places
        ending, following, adjectives = _word_facts(self.adjective)
        text = self.text
        i = self.i
        length = self.length
        relative = self.relative
        while i < count and length <= room:
            last = words[i - 1]
            length += 1 + len(last)
            if length > TWO_LINES:
                i = count
                break
            follower = lowered[i]
            i += 1
            facts = ending.get(last)
            if facts is None:
                facts = ending[last] = _ending_facts(last)
            opens_relative, bad, qualifies, clause_end, closing = facts
            relative = relative or opens_relative
            follows = following.get(follower)
            if follows is None:
                follows = following[follower] = _following_facts(follower)
            following_rank, narrows = follows
            if (bad or (qualifies and not narrows)
                    or (length > LINE_MAX and not fits_window(text[:length]))):
                continue
            adjective = adjectives.get(last)
            if adjective is None:
                adjective = adjectives[last] = bool(self.adjective(last.rstrip(",:;")))
            if adjective:
                rank = 0
            else:
                rank = 3 if clause_end else following_rank
                if relative:
                    rank -= 1
            places.append((length, rank, length - closing))
        self.i = i
        self.length = length
        self.relative = relative
        return places

    def tidy(self, length):
        """_tidy_end of the cut of one of the places, by its length."""
        tidied = self.tidied.get(length)
        if tidied is None:
            tidied = self.tidied[length] = _tidy_end(self.text[:length])
        return tidied


def _ending_facts(word):
    """What a cut ending after word depends on in the word itself: (whether it opens a relative
    clause, whether it always ends badly, whether it qualifies a following word that does not
    narrow the sense, whether it ends a clause, how many closing commas, colons and semicolons
    it ends with). A cut ends badly after a function word, a
    possessive, a participle that wants its complement, or an adverb that qualifies the next
    word ("easily" in "easily deceived")."""
    lower = word.lower()
    last = lower.rstrip(",:;")
    bad = last in DANGLING or last.endswith("'s") or _participle(last)
    qualifies = last.endswith("ly") and len(last) >= 4 and word[-1] not in ",:;"
    closing = len(word) - len(word.rstrip(",:;"))
    return lower in RELATIVE, bad, qualifies, word[-1] in ",:", closing


def _following_facts(follower):
    """(rank, narrows) of a cut before follower (lower-case): its rank after a word that ends
    no clause, 3 before a dash or a relative clause, 2 before a word that only narrows the
    sense, else 1; and whether follower is a word a qualifying adverb may stand before."""
    narrows = follower in CUT_BEFORE or follower in RELATIVE
    if follower in ("-", "--") or follower in RELATIVE:
        return 3, narrows
    if follower in CUT_BEFORE or _participle(follower):
        return 2, narrows
    return 1, narrows


# (adjective, {word: _ending_facts}, {lower-case word: _following_facts}, {word: whether
# adjective tells it is one}) for the adjective test last asked: the words of glosses recur
# from gloss to gloss. The adjective test is asked only of words a cut may end after.
_facts = (None, {}, {}, {})


def _word_facts(adjective):
    global _facts
    if _facts[0] is not adjective and _facts[0] != adjective:
        _facts = (adjective, {}, {}, {})
    return _facts[1:]


# The places of the text cut last: the cuts of one gloss are tried at several widths.
_last_places = None


def _cut_places(text, adjective):
    global _last_places
    if _last_places is None or _last_places.text != text or _last_places.adjective != adjective:
        _last_places = _CutPlaces(text, adjective)
    return _last_places


def _best_cut(places, room, shortest, short=False):
    """(score, length of the cut) of the best of the places (a _CutPlaces) that fits room, or
    None: the one that reads best, then the longest, or the shortest when short is true."""
    best = None
    for length, rank, bare in places.upto(room):
        if length > room:
            break
        long_enough = bare >= shortest
        if short:
            score = (rank > 0, min(rank, 2), -length)
        else:
            score = (rank > 0, rank + long_enough, length)
        if best is None or score > best[0]:
            best = (score, length)
    return best


def cut_at_word(text, limit):
    kept = []
    for w in text.split(" "):
        if len(" ".join(kept + [w])) > limit:
            break
        kept.append(w)
    return " ".join(kept)


def fits_window(gloss, line=LINE_MAX):
    """True when the window can show the gloss: one line, or two split at a blank where the
    break position is not 10..19 (those cannot be written in the file)."""
    length = len(gloss)
    if length <= line:
        return True
    if length > TWO_LINES:
        return False
    # A blank at 1..line that leaves at most line characters after it, outside 10..19.
    first = max(length - line - 1, 1)
    return (gloss.rfind(" ", max(first, 20), line + 1) >= 0
            or gloss.rfind(" ", first, min(10, line + 1)) >= 0)
