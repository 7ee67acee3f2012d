"""The whole generation: candidates from the word data, selection within the file's limits,
and rounds of compiling and looking up until every stored word is found."""

import os
import sys

from . import codec
from . import entries as en
from . import forms as fm
from . import selection
from . import sources
from . import tolmdb

POINTING = {
    fm.PAST: "past of %s", fm.PARTICIPLE: "past participle of %s", fm.THIRD: "present of %s",
    fm.PRESENT: "present of %s", fm.ING: "present participle of %s", fm.PLURAL: "plural of %s",
    fm.COMPARATIVE: "comparative of %s", fm.SUPERLATIVE: "superlative of %s",
    fm.POSSESSIVE: "possessive of %s",
}
MAX_TYPED = 21
# An unreachable form that is a head word of its own keeps its own gloss when WordNet's tagged
# texts use it this often (left, found); else its entry points to its head (came: past of come).
OWN_GLOSS_COUNT = 5


def log(message):
    print("generate: " + message, file=sys.stderr)


def typed(word):
    """The word as the look-up takes it."""
    return word.lower()


def tidy(entry):
    """Drops what the file cannot hold: forms that cannot be typed or written, forms whose
    capitals no class gives. A word that can be typed but not written as a form of its head
    (came under come, whose "com" is one code byte) is kept aside as an orphan, to get an entry
    of its own. Returns False when the entry itself cannot be stored."""
    head = entry.head
    forms = [f for f in entry.forms if len(f) <= MAX_TYPED and f.lower() != head.lower()]
    entry.forms = [f for f in forms if codec.form_refusal(head, f) is None]
    entry.orphans = [f for f in forms if f not in entry.forms and codec.is_word(f)]
    if codec.capital_class([head] + entry.forms) is None:
        entry.forms = [f for f in entry.forms if f == f.lower() or f[0].isupper()]
        head_class = codec.capital_class([head])
        entry.forms = [f for f in entry.forms
                       if codec.capital_class([head, f]) == head_class]
    return codec.refusal(head, entry.gloss, entry.forms) is None


def write_source(path, chosen, header):
    with open(path, "w", encoding="ascii") as f:
        for line in header:
            f.write("# " + line + "\n")
        for e in chosen:
            f.write("%s\t%s\t%s\n" % (e.head, e.gloss, "|".join(e.forms)))
    return len(header)


def pointing_entry(lexicon, form, owner):
    slot = owner.form_slots.get(form, fm.PAST)
    gloss = POINTING.get(slot, "form of %s") % owner.head
    if len(gloss) > codec.LINE_MAX:
        gloss = "form of " + owner.head
    entry = en.Entry(lexicon.spelling(form), gloss, owner.level, owner.count, pointing=True)
    return entry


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
                                  sources.read_poslex(o.poslex), additions)
        entries = en.candidates(self.lexicon, o.gloss_length)
        en.add_forms(self.lexicon, entries, o.possessive_level)
        self.candidates = {k: e for k, e in entries.items() if tidy(e)}
        log("%d candidate entries" % len(self.candidates))

    def keys_of(self, entries):
        words = [typed(e.head) for e in entries]
        return tolmdb.sound_keys(self.tolmdb, words)

    def select(self):
        o = self.options
        ranked = sorted(self.candidates.values(), key=en.Entry.priority)
        keys = self.keys_of(ranked)
        ranked = [e for e in ranked if typed(e.head) in keys]
        plans = [codec.Plan(e.head, e.gloss, e.forms) for e in ranked]
        for e, fixed in zip(ranked, codec.fixed_sizes(plans)):
            en.stretch_gloss(e, fixed, self.lexicon.is_adjective)
            e.slots = codec.slots_for(fixed, e.gloss)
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
            for w in [e.head] + e.forms:
                words.append(typed(w))
                owners.append(e)
        results = tolmdb.look_up(self.tolmdb, directory, words)
        if len(results) != len(words):
            raise RuntimeError("tolmdb lookup answered %d of %d words"
                               % (len(results), len(words)))
        failed = []
        for word, owner, r in zip(words, owners, results):
            wanted = "Close" if word.startswith(("kom", "kon")) else "Exact"
            shown = [typed(f) for f in r.get("forms", [])]
            if r["match"] != wanted or typed(r.get("chosen", "")) != word or word not in shown:
                failed.append((owner, word))
        return failed

    def repair(self, chosen, failed):
        """Gives an unreachable irregular form an entry of its own, drops any other."""
        heads = {typed(e.head) for e in chosen}
        added = []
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
            if tidy(entry):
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
