"""Which candidates go into the file, within its limits: every word up to a base level of
commonness, then the more common of the rest as long as keys and slots last, words whose sound
key is already present first."""

KEY_LIMIT = 6000
SLOT_LIMIT = 65535


def choose(entries, key_of, slots_of, base_level, key_limit, slot_limit, key_slot_limit):
    """entries in order of priority; returns the chosen ones in the same order."""
    keys = {}
    total = 0
    chosen = set()
    levels = sorted({e.level for e in entries})
    for level in levels:
        tier = [e for e in entries if e.level == level]
        if level <= base_level:
            passes = [tier]
        else:
            passes = [[e for e in tier if key_of(e) in keys], tier]
        for group in passes:
            for e in group:
                if id(e) in chosen:
                    continue
                key, slots = key_of(e), slots_of(e)
                if key not in keys and len(keys) >= key_limit:
                    continue
                if total + slots > slot_limit or keys.get(key, 0) + slots > key_slot_limit:
                    continue
                keys[key] = keys.get(key, 0) + slots
                total += slots
                chosen.add(id(e))
    return [e for e in entries if id(e) in chosen]
