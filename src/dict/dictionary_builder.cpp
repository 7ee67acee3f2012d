#include "dict/dictionary_builder.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "dict/entry.h"
#include "dict/entry_encoder.h"

namespace tolm {

namespace {

const char identifying_text[] = "TOLM phonetic dictionary, written by tolmdb\r\n\x1a";

// Picks for every single form the code whose suffix the most forms of the whole dictionary
// could use, so that the suffix table stays small.
std::vector<std::vector<FormCode>> choose_codes(const std::vector<EntryPlan>& plans) {
    std::map<std::string, int> popularity;
    for (const EntryPlan& plan : plans) {
        for (const auto& options : plan.options) {
            std::set<std::string> suffixes;
            for (const FormCode& o : options) suffixes.insert(o.suffix);
            for (const std::string& s : suffixes) ++popularity[s];
        }
    }
    std::vector<std::vector<FormCode>> chosen;
    for (const EntryPlan& plan : plans) {
        std::vector<FormCode> codes;
        for (const auto& options : plan.options) {
            const FormCode* best = &options[0];
            for (const FormCode& o : options) {
                const int a = popularity[o.suffix];
                const int b = popularity[best->suffix];
                if (a > b || (a == b && o.suffix.size() < best->suffix.size())) best = &o;
            }
            codes.push_back(*best);
        }
        chosen.push_back(std::move(codes));
    }
    return chosen;
}

// The entries that have a plan, with their source lines.
struct Plans {
    std::vector<EntryPlan> plans;
    std::vector<int> lines;
};

// Plans every entry; those that cannot be planned go to refused.
Plans plan_entries(const std::vector<SourceEntry>& entries, std::vector<SourceError>& refused) {
    Plans planned;
    for (const SourceEntry& entry : entries) {
        EntryPlan plan;
        const std::string reason = plan_entry(entry, plan);
        if (!reason.empty()) {
            refused.push_back({entry.line, reason});
            continue;
        }
        planned.plans.push_back(std::move(plan));
        planned.lines.push_back(entry.line);
    }
    return planned;
}

// The suffix table and where each of its texts lies.
struct BuiltTable {
    SuffixTable table{};
    std::map<std::string, int> positions;
    std::size_t extra = 0;  // entries on the fourth page
};

// The suffix table: the SuperMod references, then the chosen suffixes by use, most used first.
void build_suffix_table(const std::vector<std::vector<FormCode>>& chosen, BuiltTable& built) {
    std::map<std::string, int> uses;
    for (const auto& codes : chosen) {
        for (const FormCode& c : codes) ++uses[c.suffix];
    }
    std::vector<std::pair<int, std::string>> by_use;
    for (const auto& [suffix, n] : uses) by_use.push_back({-n, suffix});
    std::sort(by_use.begin(), by_use.end());
    std::vector<std::string> texts;
    for (int n = 1; n <= supermod_count; ++n) texts.push_back("." + std::to_string(n));
    for (const auto& [n, suffix] : by_use) {
        if (texts.size() < suffix_table_capacity) texts.push_back(suffix);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        built.positions[texts[i]] = static_cast<int>(i);
        std::strncpy(built.table.entries[i], texts[i].c_str(), suffix_entry_size - 1);
    }
    built.extra = texts.size() > suffix_full_entries ? texts.size() - suffix_full_entries : 0;
}

// An encoded entry and the key it is filed under.
struct Written {
    SoundKey key;
    std::vector<Byte> slots;
};

// Encodes every planned entry and reads it back; those that fail go to refused. Returns the
// encoded entries sorted by key, in source order within a key.
std::vector<Written> encode_entries(const Plans& planned,
                                    const std::vector<std::vector<FormCode>>& chosen,
                                    const BuiltTable& built, std::vector<SourceError>& refused) {
    std::vector<Written> written;
    for (std::size_t i = 0; i < planned.plans.size(); ++i) {
        const EntryPlan& plan = planned.plans[i];
        std::vector<Byte> slots;
        std::string reason = encode_entry(plan, chosen[i], built.positions, slots);
        if (reason.empty()) reason = verify_entry(plan, built.table, slots);
        if (!reason.empty()) {
            refused.push_back({planned.lines[i], reason});
            continue;
        }
        written.push_back({plan.key, std::move(slots)});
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
std::vector<Byte> file_bytes(const BuiltTable& built, const std::vector<IndexEntry>& index,
                             std::size_t slot_total, const std::vector<Written>& written) {
    const std::size_t suffix_entries = suffix_full_entries + built.extra;
    const std::size_t index_at = suffix_table_offset + suffix_entry_size * suffix_entries;
    std::vector<Byte> file(index_at + index_entry_size * index.size(), 0);
    std::memcpy(file.data(), identifying_text, sizeof identifying_text - 1);

    DictHeader header{};
    header.index_count = static_cast<std::uint16_t>(index.size());
    header.slot_count = static_cast<std::uint16_t>(slot_total);
    header.extra_suffix_count = static_cast<std::uint16_t>(built.extra);
    header.version = database_version;
    encode_header(header, file.data() + header_offset);

    std::memcpy(file.data() + suffix_table_offset, built.table.entries,
                suffix_entry_size * suffix_entries);
    for (std::size_t i = 0; i < index.size(); ++i) {
        encode_index_entry(index[i], file.data() + index_at + index_entry_size * i);
    }
    for (const Written& w : written) file.insert(file.end(), w.slots.begin(), w.slots.end());
    return file;
}

}  // namespace

BuildResult build_dictionary(const std::vector<SourceEntry>& entries, bool skip_bad) {
    BuildResult result;
    const Plans planned = plan_entries(entries, result.refused);
    const std::vector<std::vector<FormCode>> chosen = choose_codes(planned.plans);
    BuiltTable built;
    build_suffix_table(chosen, built);
    const std::vector<Written> written = encode_entries(planned, chosen, built, result.refused);
    std::sort(result.refused.begin(), result.refused.end(),
              [](const SourceError& a, const SourceError& b) { return a.line < b.line; });
    if (!result.refused.empty() && !skip_bad) {
        result.fatal = "entries that cannot be stored";
        return result;
    }

    std::vector<IndexEntry> index;
    std::size_t slot_total = 0;
    result.fatal = build_key_index(written, index, slot_total);
    if (!result.fatal.empty()) return result;
    result.file = file_bytes(built, index, slot_total, written);
    result.entries = static_cast<int>(written.size());
    result.ok = true;
    return result;
}

}  // namespace tolm
