"""How common each entry of the dictionary is, for the ranking of suggestions: a level a byte,
written beside tolm.dat in the file's slot order (tolm.cmn).

The side file: a 16-byte header, then one byte for each slot of tolm.dat. The header is the magic
"TOLMCMN" and a format digit, the size of the tolm.dat it belongs to (32 bits), and the CRC-32 of
that whole file (zlib's), both little-endian. A slot that begins an entry holds its entry's level;
the continuation slots of an entry hold 0. A reader takes the levels of a key's slots with one
read at the offset of its first slot."""

import struct
import zlib

MAGIC = b"TOLMCMN1"
HEADER = struct.Struct("<8sII")

# The word list's size levels, most common first: a level's place here is its size step.
SIZE_LEVELS = (10, 20, 35, 40, 50, 55, 60, 70, 80, 95)
# WordNet's tag counts at and above which a word is in a count step, most used first.
COUNT_STEPS = (1000, 300, 100, 30, 10, 3, 1)

# tolm.dat's layout: where the header's counts lie, the slot area's base and a slot's size.
_INDEX_COUNT_AT = 70
_SLOT_COUNT_AT = 72
_EXTRA_SUFFIXES_AT = 80
_SLOT_AREA_BASE = 5490
_SUFFIX_ENTRY_SIZE = 8
_INDEX_ENTRY_SIZE = 4
SLOT_SIZE = 30
_DIGITS = frozenset(b"0123456789")


def level_byte(size_level, count):
    """An entry's level, lower for a more common one: its size step in the high half, and in
    the low half how often WordNet's texts tag it, which parts the words of one step."""
    size = next((i for i, level in enumerate(SIZE_LEVELS) if size_level <= level),
                len(SIZE_LEVELS))
    used = next((i for i, least in enumerate(COUNT_STEPS) if count >= least), len(COUNT_STEPS))
    return size << 4 | used


def write_levels(path, chosen):
    """Writes each chosen entry's head word and level, one a line, for make_side_file."""
    with open(path, "w", encoding="utf-8") as f:
        f.write("".join(["%s\t%d\n" % (e.head, level_byte(e.level, e.count)) for e in chosen]))


def read_levels(path):
    """Head word -> level, from the file write_levels writes."""
    levels = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            head, _, level = line.rstrip("\n").rpartition("\t")
            levels[head] = int(level)
    return levels


def head_slots(dictionary):
    """The numbers of the slots of tolm.dat's bytes that begin an entry, in file order."""
    slot_count, = struct.unpack_from("<H", dictionary, _SLOT_COUNT_AT)
    index_count, = struct.unpack_from("<H", dictionary, _INDEX_COUNT_AT)
    extra, = struct.unpack_from("<H", dictionary, _EXTRA_SUFFIXES_AT)
    base = _SLOT_AREA_BASE + _SUFFIX_ENTRY_SIZE * extra + _INDEX_ENTRY_SIZE * index_count
    firsts = dictionary[base:base + SLOT_SIZE * slot_count:SLOT_SIZE]
    return slot_count, [s for s, b in enumerate(firsts) if b not in _DIGITS]


def side_file(dictionary, heads, levels):
    """The side file's bytes for tolm.dat's bytes, whose entries have the head words heads in
    file order (as tolmdb dump lists them), with levels from read_levels. A head word missing
    from levels is taken as of the rarest level."""
    slot_count, starts = head_slots(dictionary)
    if len(starts) != len(heads):
        raise ValueError("%d entries begin in the slots, but %d head words are given"
                         % (len(starts), len(heads)))
    table = bytearray(slot_count)
    rarest = level_byte(SIZE_LEVELS[-1] + 1, 0)
    for slot, head in zip(starts, heads):
        table[slot] = levels.get(head, rarest)
    return HEADER.pack(MAGIC, len(dictionary), zlib.crc32(dictionary)) + bytes(table)
