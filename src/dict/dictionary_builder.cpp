#include "dict/dictionary_builder.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "dict/entry.h"
#include "dict/entry_encoder.h"
#include "dict/form_plan.h"

namespace tolm {

namespace {

const char identifying_text[] = "TOLM phonetic dictionary, written by tolmdb\r\n\x1a";

// Picks for every single form the code whose suffix the most forms of the whole dictionary
// could use, so that the suffix table stays small. Reads the plans of the planned entries.
std::vector<std::vector<FormCode>> choose_codes(const CompiledSource& compiled,
                                                const std::vector<std::size_t>& planned) {
    std::unordered_map<std::string, int> popularity;
    std::vector<const std::string*> suffixes;
    for (const std::size_t i : planned) {
        for (const auto& options : compiled.entries[i].plan.options) {
            // Each suffix counts once for a form, however many modes offer it.
            suffixes.clear();
            for (const FormCode& o : options) {
                const bool seen = std::any_of(suffixes.begin(), suffixes.end(),
                                              [&](const std::string* s) { return *s == o.suffix; });
                if (!seen) suffixes.push_back(&o.suffix);
            }
            for (const std::string* s : suffixes) ++popularity[*s];
        }
    }
    std::vector<std::vector<FormCode>> chosen;
    chosen.reserve(planned.size());
    for (const std::size_t i : planned) {
        std::vector<FormCode> codes;
        for (const auto& options : compiled.entries[i].plan.options) {
            const FormCode* best = &options[0];
            int best_count = popularity[best->suffix];
            for (const FormCode& o : options) {
                const int a = popularity[o.suffix];
                if (a > best_count || (a == best_count && o.suffix.size() < best->suffix.size())) {
                    best = &o;
                    best_count = a;
                }
            }
            codes.push_back(*best);
        }
        chosen.push_back(std::move(codes));
    }
    return chosen;
}

// The suffix table and where each of its texts lies.
struct BuiltTable {
    SuffixTable table{};
    std::unordered_map<std::string, int> positions;
    std::size_t texts = 0;   // texts in the table, the SuperMod references first
    std::size_t wanted = 0;  // texts the chosen codes want, more than texts when it is full
};

// The suffix table: the SuperMod references, then the chosen suffixes by use, most used first.
void build_suffix_table(const std::vector<std::vector<FormCode>>& chosen, BuiltTable& built) {
    std::unordered_map<std::string, int> uses;
    for (const auto& codes : chosen) {
        for (const FormCode& c : codes) ++uses[c.suffix];
    }
    std::vector<std::pair<int, std::string>> by_use;
    for (const auto& [suffix, n] : uses) by_use.push_back({-n, suffix});
    std::sort(by_use.begin(), by_use.end());
    std::vector<std::string> texts;
    for (int n = 1; n <= supermod_count; ++n) texts.push_back(supermod_reference(n));
    for (const auto& [n, suffix] : by_use) {
        if (texts.size() < suffix_table_capacity) texts.push_back(suffix);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        built.positions[texts[i]] = static_cast<int>(i);
        std::strncpy(built.table.entries[i], texts[i].c_str(), suffix_entry_size - 1);
    }
    built.texts = texts.size();
    built.wanted = static_cast<std::size_t>(supermod_count) + by_use.size();
}

// Says how far the suffix table fell short, or gives an empty text when it held every suffix.
std::string table_shortfall(const CompiledSource& compiled) {
    if (compiled.wanted_texts <= suffix_table_capacity) return {};
    const std::size_t room = suffix_table_capacity - supermod_count;
    return "the suffix table is full: the entries want " +
           std::to_string(compiled.wanted_texts - supermod_count) + " suffixes and " +
           std::to_string(room) + " fit beside the " + std::to_string(supermod_count) +
           " SuperMod references";
}

// An encoded entry and the key it is filed under.
struct Written {
    SoundKey key;
    std::vector<Byte> slots;
};

// The entries that can be stored, sorted by key, in source order within a key; the others go
// to refused.
std::vector<Written> written_entries(CompiledSource& compiled, std::vector<SourceError>& refused) {
    std::vector<Written> written;
    for (CompiledEntry& entry : compiled.entries) {
        if (!entry.reason.empty()) {
            refused.push_back({entry.line, entry.reason});
            continue;
        }
        written.push_back({entry.plan.key, std::move(entry.slots)});
    }
    std::stable_sort(written.begin(), written.end(),
                     [](const Written& a, const Written& b) { return a.key < b.key; });
    return written;
}

// The key index over entries sorted by key, and the slot count. Returns why the format cannot
// hold them, or an empty text.
std::string build_key_index(const std::vector<Written>& written, std::vector<IndexEntry>& index,
                            std::size_t& slot_total) {
    slot_total = 0;
    for (const Written& w : written) {
        if (index.empty() || index.back().key != w.key) {
            index.push_back({w.key, static_cast<std::uint16_t>(slot_total)});
        }
        slot_total += w.slots.size() / slot_size;
        if (slot_total > 0xFFFF) return "more than 65535 slots";
    }
    if (index.size() > key_index_capacity) {
        return "more than 6000 sound keys (" + std::to_string(index.size()) + ")";
    }
    return {};
}

// The bytes of the file: identifying text, header, suffix table, key index and slots.
std::vector<Byte> file_bytes(const CompiledSource& compiled, std::size_t extra,
                             const std::vector<IndexEntry>& index, std::size_t slot_total,
                             const std::vector<Written>& written) {
    const std::size_t suffix_entries = suffix_full_entries + extra;
    const std::size_t index_at = suffix_table_offset + suffix_entry_size * suffix_entries;
    std::vector<Byte> file(index_at + index_entry_size * index.size(), 0);
    std::memcpy(file.data(), identifying_text, sizeof identifying_text - 1);

    DictHeader header{};
    header.index_count = static_cast<std::uint16_t>(index.size());
    header.slot_count = static_cast<std::uint16_t>(slot_total);
    header.extra_suffix_count = static_cast<std::uint16_t>(extra);
    header.version = database_version;
    encode_header(header, file.data() + header_offset);

    std::memcpy(file.data() + suffix_table_offset, compiled.table.entries,
                suffix_entry_size * suffix_entries);
    for (std::size_t i = 0; i < index.size(); ++i) {
        encode_index_entry(index[i], file.data() + index_at + index_entry_size * i);
    }
    for (const Written& w : written) file.insert(file.end(), w.slots.begin(), w.slots.end());
    return file;
}

}  // namespace

CompiledSource compile_entries(const std::vector<SourceEntry>& entries) {
    CompiledSource compiled;
    compiled.entries.resize(entries.size());
    std::vector<std::size_t> planned;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        CompiledEntry& entry = compiled.entries[i];
        entry.line = entries[i].line;
        entry.reason = plan_entry(entries[i], entry.plan);
        if (entry.reason.empty()) planned.push_back(i);
    }

    // The suffix table is made from the entries that are stored, so that building the dump of
    // the file makes the same table: while an entry does not fit the table of the others, it is
    // left out and the table made again without it.
    bool first_round = true;
    for (bool refused = true; refused; first_round = false) {
        refused = false;
        const std::vector<std::vector<FormCode>> chosen = choose_codes(compiled, planned);
        BuiltTable built;
        build_suffix_table(chosen, built);
        compiled.table = built.table;
        compiled.table_texts = built.texts;
        if (first_round) compiled.wanted_texts = built.wanted;

        std::vector<std::size_t> fitting;
        for (std::size_t p = 0; p < planned.size(); ++p) {
            CompiledEntry& entry = compiled.entries[planned[p]];
            entry.reason =
                encode_entry(entry.plan, chosen[p], built.positions, entry.slots, entry.fill);
            if (entry.reason.empty()) {
                entry.reason = verify_entry(entry.plan, built.table, entry.slots);
            }
            if (entry.reason.empty()) {
                fitting.push_back(planned[p]);
            } else {
                entry.slots.clear();
                refused = true;
            }
        }
        planned = std::move(fitting);
    }
    return compiled;
}

BuildResult build_dictionary(const std::vector<SourceEntry>& entries, bool skip_bad) {
    BuildResult result;
    CompiledSource compiled = compile_entries(entries);
    const std::size_t extra =
        compiled.table_texts > suffix_full_entries ? compiled.table_texts - suffix_full_entries : 0;
    const std::vector<Written> written = written_entries(compiled, result.refused);
    std::sort(result.refused.begin(), result.refused.end(),
              [](const SourceError& a, const SourceError& b) { return a.line < b.line; });
    result.table_full = table_shortfall(compiled);
    if (!result.refused.empty() && !skip_bad) {
        result.fatal =
            result.table_full.empty() ? "entries that cannot be stored" : result.table_full;
        return result;
    }

    std::vector<IndexEntry> index;
    std::size_t slot_total = 0;
    result.fatal = build_key_index(written, index, slot_total);
    if (!result.fatal.empty()) return result;
    result.file = file_bytes(compiled, extra, index, slot_total, written);
    result.entries = static_cast<int>(written.size());
    result.ok = true;
    return result;
}

}  // namespace tolm
