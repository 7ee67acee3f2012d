"""The whole generation: candidates from the word data, selection within the file's limits,
and rounds of compiling and looking up until every stored word is found."""

import os
import sys

from . import entries as en
from . import forms as fm
from . import gloss as gl
from . import selection
from . import sources
from . import tolmdb
from .text import is_word, typed

# An unreachable form that is a head word of its own keeps its own gloss when WordNet's tagged
# texts use it this often (left, found); else its entry points to its head (came: past of come).
OWN_GLOSS_COUNT = 5


def log(message):
    print("generate: " + message, file=sys.stderr)


def tidy(tolmdb_path, entries):
    """Drops what the file cannot hold, as tolmdb plan judges it: forms that cannot be typed or
    written, forms whose capitals no class gives. A word that can be typed but not written as a
    form of its head (came under come, whose "com" is one code byte) is kept aside as an orphan,
    to get an entry of its own. Returns the entries that can be stored, each once."""
    entries = list({id(e): e for e in entries}.values())
    for e in entries:
        e.forms = [f for f in e.forms if is_word(f) and f.lower() != e.head.lower()]
    # (reason, capitals) of every entry: the records' other fields are used as they come.
    judged_entries = []
    head_capitals = []
    changed = []
    for i, (record, e) in enumerate(zip(tolmdb.plan_each(tolmdb_path, _planned(entries)),
                                        entries)):
        judged = list(zip(e.forms, record["forms"]))
        written = [f for f, j in judged if not j["reason"]]
        if written != e.forms:
            changed.append(i)
        e.forms = written
        e.orphans = [f for f, j in judged if j["reason"]]
        head_capitals.append({f for f, j in judged if j["capitals"]})
        judged_entries.append((record["reason"], record["capitals"]))
    # Only the entries that lost forms are asked again.
    asked = _planned([entries[i] for i in changed])
    for record, i in zip(tolmdb.plan_each(tolmdb_path, asked), changed):
        judged_entries[i] = (record["reason"], record["capitals"])
    recapitalised = []
    for e, (_, capitals), same_class in zip(entries, judged_entries, head_capitals):
        if capitals is None:
            # No class gives every capital: the forms are kept that the head word's own class
            # gives and that are not capitalised inside the word (CDs under CD).
            e.forms = [f for f in e.forms if (f == f.lower() or f[0].isupper())
                       and f in same_class]
            recapitalised.append(e)
    refused = {id(e) for e, (reason, _) in zip(entries, judged_entries) if reason}
    for record, e in zip(tolmdb.plan_each(tolmdb_path, _planned(recapitalised)), recapitalised):
        if record["reason"]:
            refused.add(id(e))
        else:
            refused.discard(id(e))
    return [e for e in entries if id(e) not in refused]


def _planned(entries):
    return [(e.head, e.gloss, e.forms) for e in entries]


def size(tolmdb_path, ranked, adjective=lambda word: False):
    """Gives every entry its slots, with the suffix table they all make, after spending the
    spare bytes of its slots on a longer gloss."""
    # (room, slots) of every entry: its stored gloss's bytes and those its slots spare.
    rooms = [(gloss_bytes + spare, slots)
             for _, slots, gloss_bytes, spare in tolmdb.plan_sizes(tolmdb_path, _planned(ranked))]
    # Synonyms share their glosses: the longer glosses of each pair are found once.
    found = {}
    longer = []
    for e in ranked:
        glosses = found.get((e.full_gloss, e.gloss))
        if glosses is None:
            glosses = found[(e.full_gloss, e.gloss)] = en.longer_glosses(e, adjective)
        longer.append(glosses)
    del found
    # The stored size of a gloss of one line does not depend on its entry: each is asked once,
    # under a head word that can be stored, without forms. How a gloss of two lines is stored
    # depends on the entry, so such a gloss is asked under its own entry, for its slots.
    probes = {}
    for e, glosses in zip(ranked, longer):
        for g in glosses:
            if len(g) > gl.LINE_MAX:
                probes.setdefault((g, e.head), (e.head, g, e.forms))
            else:
                probes.setdefault((g, None), (e.head, g, []))
    stored = {}
    for (storable, slots, gloss_bytes, _), probe in zip(
            tolmdb.plan_sizes(tolmdb_path, list(probes.values())), probes):
        if storable:
            stored[probe] = slots if probe[1] else gloss_bytes
    del probes
    for e, (room, slots), glosses in zip(ranked, rooms, longer):

        def fits(g, head=e.head, room=room, slots=slots):
            if len(g) > gl.LINE_MAX:
                return stored.get((g, head), slots + 1) <= slots
            return stored.get((g, None), room + 1) <= room

        en.stretch_gloss(e, glosses, fits)
    # A gloss that is stored no longer keeps the entry in its slots, and one stored shorter (a
    # phrase it completes) may free one: the slots are asked again of the glosses chosen.
    for (_, slots, _, _), e in zip(tolmdb.plan_sizes(tolmdb_path, _planned(ranked)), ranked):
        e.slots = slots


def write_source(path, chosen, header):
    with open(path, "w", encoding="ascii") as f:
        for line in header:
            f.write("# " + line + "\n")
        f.write("".join(["%s\t%s\t%s\n" % (e.head, e.gloss, "|".join(e.forms)) for e in chosen]))
    return len(header)


def pointing_entry(lexicon, form, owner):
    slot = owner.form_slots.get(form, fm.PAST)
    gloss = fm.pointing_gloss(slot, owner.head)
    if len(gloss) > gl.LINE_MAX:
        gloss = "form of " + owner.head
    entry = en.Entry(lexicon.spelling(form), gloss, owner.level, owner.count, pointing=True)
    return entry


def _wanted_match(word):
    """The match a stored word must get when typed as it is spelled."""
    return "Close" if word.startswith(("kom", "kon")) else "Exact"


class Generator:
    def __init__(self, options):
        self.options = options
        self.tolmdb = options.tolmdb
        self.work = options.work

    def load(self):
        o = self.options
        additions = en.read_additions(o.additions)
        self.lexicon = en.Lexicon(sources.read_scowl(o.scowl, o.max_level),
                                  sources.read_wordnet(o.wordnet),
                                  sources.read_closed_class(o.closed_class), additions)
        entries = en.candidates(self.lexicon, o.gloss_length)
        # WordNet's glosses are read only for the candidates: their files are let go.
        self.lexicon.wordnet.synsets = sources.Synsets()
        en.add_forms(self.lexicon, entries)
        en.vet(self.lexicon, entries, sources.read_misspellings(o.misspellings), o.base_level)
        kept = {id(e) for e in tidy(self.tolmdb, list(entries.values()))}
        self.candidates = {k: e for k, e in entries.items() if id(e) in kept}
        log("%d candidate entries" % len(self.candidates))

    def keys_of(self, entries):
        words = [typed(e.head) for e in entries]
        return tolmdb.sound_keys(self.tolmdb, words)

    def select(self):
        o = self.options
        ranked = sorted(self.candidates.values(), key=en.Entry.priority)
        keys = self.keys_of(ranked)
        ranked = [e for e in ranked if typed(e.head) in keys]
        size(self.tolmdb, ranked, self.lexicon.is_adjective)
        for e in ranked:
            e.key = keys[typed(e.head)]
        chosen = selection.choose(ranked, lambda e: e.key, lambda e: e.slots, o.base_level,
                                  selection.KEY_LIMIT - o.reserve_keys,
                                  selection.SLOT_LIMIT - o.reserve_slots, o.key_slot_limit)
        log("%d entries chosen, %d estimated slots" % (len(chosen),
                                                        sum(e.slots for e in chosen)))
        return chosen

    def compile(self, chosen, path):
        source = os.path.join(self.work, "round.src")
        write_source(source, chosen, [])
        written, refused, message = tolmdb.build(self.tolmdb, source, path)
        if not written:
            raise RuntimeError("tolmdb build failed: " + message)
        return refused

    def failures(self, chosen, directory):
        """(entry, word) of every stored word that the look-up does not find in its entry."""
        words, owners = [], []
        for e in chosen:
            words.append(typed(e.head))
            owners.append(e)
            for w in e.forms:
                words.append(typed(w))
                owners.append(e)
        failed = []
        answered = 0
        found = tolmdb.look_up_found(self.tolmdb, directory, words, _wanted_match)
        for ok, word, owner in zip(found, words, owners):
            answered += 1
            if not ok:
                failed.append((owner, word))
        if answered != len(words):
            raise RuntimeError("tolmdb lookup answered %d of %d words" % (answered, len(words)))
        return failed

    def repair(self, chosen, failed):
        """Gives an unreachable irregular form an entry of its own, drops any other."""
        heads = {typed(e.head) for e in chosen}
        proposed = []
        for owner, word in failed:
            if word == typed(owner.head):
                owner.dropped = True
                continue
            owner.forms = [f for f in owner.forms if typed(f) != word]
            if word in heads or " " in word:
                continue
            entry = self.candidates.get(word)
            if entry is None or entry.count < OWN_GLOSS_COUNT:
                entry = pointing_entry(self.lexicon, word, owner)
            proposed.append((word, entry))
        storable = {id(e) for e in tidy(self.tolmdb, [e for _, e in proposed])}
        added = []
        for word, entry in proposed:
            if word not in heads and id(entry) in storable:
                heads.add(word)
                added.append(entry)
        keys = self.keys_of(added)
        for e in added:
            e.key = keys.get(typed(e.head))
        kept = [e for e in chosen if not getattr(e, "dropped", False)]
        return sorted(kept + [e for e in added if e.key is not None], key=en.Entry.priority)

    def run(self):
        self.load()
        chosen = self.select()
        dat = os.path.join(self.work, "tolm.dat")
        chosen = self.repair(chosen, [(e, typed(f)) for e in chosen for f in e.orphans])
        for round_number in range(1, 8):
            refused = self.compile(chosen, dat)
            if refused:
                bad = {line - 1 for line, _ in refused}
                for line, reason in refused[:5]:
                    log("refused %s: %s" % (chosen[line - 1].head, reason))
                chosen = [e for i, e in enumerate(chosen) if i not in bad]
                continue
            failed = self.failures(chosen, self.work)
            log("round %d: %d entries, %d words not found" % (round_number, len(chosen),
                                                              len(failed)))
            if not failed:
                break
            chosen = self.repair(chosen, failed)
        else:
            raise RuntimeError("stored words still not found after the last round")
        figures = tolmdb.stats(self.tolmdb, dat)
        log(", ".join("%s %s" % (k, figures[k]) for k in ("entries", "forms", "slots", "keys")))
        return chosen
