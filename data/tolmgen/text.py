"""Small text helpers shared by the generator's steps."""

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
    if not text or len(text) > WORD_MAX or not text[0].isascii() or not text[0].isalpha():
        return False
    return all((c.isascii() and c.isalpha()) or c in " -'" for c in text)


def typed(word):
    """The word as the entry line hands it to the look-up."""
    return word.lower()
