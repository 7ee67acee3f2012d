"""Small text helpers shared by the generator's steps."""

import re
import unicodedata


def fold_ascii(text):
    """The text with accents dropped ("attaché" -> "attache"); None when a character has no
    ASCII letter behind it."""
    if text.isascii():
        return text
    out = []
    for c in unicodedata.normalize("NFKD", text):
        if unicodedata.combining(c):
            continue
        if not c.isascii():
            return None
        out.append(c)
    return "".join(out)


# Longest word the entry line takes.
WORD_MAX = 21


def is_word(text):
    """A word the entry line takes: a letter first, then letters, blanks, hyphens and
    apostrophes, at most WORD_MAX characters."""
    return len(text) <= WORD_MAX and _WORD.match(text) is not None


_WORD = re.compile(r"[A-Za-z][A-Za-z '-]*\Z")

# The word as the entry line hands it to the look-up: typed(word) is word.lower(), called
# directly since it is asked of every stored word each round.
typed = str.lower
