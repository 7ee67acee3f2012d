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

void put_word(std::vector<Byte>& out, std::size_t at, std::uint16_t value) {
    out[at] = static_cast<Byte>(value & 0xFF);
    out[at + 1] = static_cast<Byte>(value >> 8);
}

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

}  // namespace

CompiledSource compile_entries(const std::vector<SourceEntry>& entries) {
    CompiledSource compiled;
    compiled.entries.resize(entries.size());
    std::vector<EntryPlan> plans;
    std::vector<std::size_t> planned;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        CompiledEntry& entry = compiled.entries[i];
        entry.line = entries[i].line;
        entry.reason = plan_entry(entries[i], entry.plan);
        if (!entry.reason.empty()) continue;
        plans.push_back(entry.plan);
        planned.push_back(i);
    }

    const std::vector<std::vector<FormCode>> chosen = choose_codes(plans);

    // The suffix table: the SuperMod references, then suffixes by use, most used first.
    std::map<std::string, int> uses;
    for (const auto& codes : chosen) {
        for (const FormCode& c : codes) ++uses[c.suffix];
    }
    std::vector<std::pair<int, std::string>> by_use;
    for (const auto& [suffix, n] : uses) by_use.push_back({-n, suffix});
    std::sort(by_use.begin(), by_use.end());
    std::vector<std::string> table_texts;
    for (int n = 1; n <= supermod_count; ++n) table_texts.push_back("." + std::to_string(n));
    for (const auto& [n, suffix] : by_use) {
        if (table_texts.size() < suffix_table_capacity) table_texts.push_back(suffix);
    }
    std::map<std::string, int> positions;
    for (std::size_t i = 0; i < table_texts.size(); ++i) {
        positions[table_texts[i]] = static_cast<int>(i);
        std::strncpy(compiled.table.entries[i], table_texts[i].c_str(), suffix_entry_size - 1);
    }
    compiled.table_texts = table_texts.size();

    for (std::size_t p = 0; p < plans.size(); ++p) {
        CompiledEntry& entry = compiled.entries[planned[p]];
        entry.reason = encode_entry(plans[p], chosen[p], positions, entry.slots, entry.fill);
        if (entry.reason.empty())
            entry.reason = verify_entry(plans[p], compiled.table, entry.slots);
        if (!entry.reason.empty()) entry.slots.clear();
    }
    return compiled;
}

BuildResult build_dictionary(const std::vector<SourceEntry>& entries, bool skip_bad) {
    BuildResult result;
    CompiledSource compiled = compile_entries(entries);
    const std::size_t full = suffix_full_pages * suffix_page_size;
    const std::size_t extra = compiled.table_texts > full ? compiled.table_texts - full : 0;

    struct Written {
        SoundKey key;
        std::vector<Byte> slots;
    };
    std::vector<Written> written;
    for (CompiledEntry& entry : compiled.entries) {
        if (!entry.reason.empty()) {
            result.refused.push_back({entry.line, entry.reason});
            continue;
        }
        written.push_back({entry.plan.key, std::move(entry.slots)});
    }
    std::sort(result.refused.begin(), result.refused.end(),
              [](const SourceError& a, const SourceError& b) { return a.line < b.line; });
    if (!result.refused.empty() && !skip_bad) {
        result.fatal = "entries that cannot be stored";
        return result;
    }
    std::stable_sort(written.begin(), written.end(),
                     [](const Written& a, const Written& b) { return a.key < b.key; });

    std::vector<IndexEntry> index;
    std::size_t slot_total = 0;
    for (const Written& w : written) {
        if (index.empty() || index.back().key != w.key) {
            index.push_back({w.key, static_cast<std::uint16_t>(slot_total)});
        }
        slot_total += w.slots.size() / slot_size;
        if (slot_total > 0xFFFF) {
            result.fatal = "more than 65535 slots";
            return result;
        }
    }
    if (index.size() > key_index_capacity) {
        result.fatal = "more than 6000 sound keys (" + std::to_string(index.size()) + ")";
        return result;
    }

    std::vector<Byte>& file = result.file;
    const std::size_t suffix_entries = full + extra;
    file.assign(90 + suffix_entry_size * suffix_entries + 4 * index.size(), 0);
    std::memcpy(file.data(), identifying_text, sizeof identifying_text - 1);
    put_word(file, 70, static_cast<std::uint16_t>(index.size()));
    put_word(file, 72, static_cast<std::uint16_t>(slot_total));
    put_word(file, 80, static_cast<std::uint16_t>(extra));
    put_word(file, 88, database_version);
    std::memcpy(file.data() + 90, compiled.table.entries, suffix_entry_size * suffix_entries);
    std::size_t at = 90 + suffix_entry_size * suffix_entries;
    for (const IndexEntry& e : index) {
        put_word(file, at, e.key);
        put_word(file, at + 2, e.first_slot);
        at += 4;
    }
    for (const Written& w : written) file.insert(file.end(), w.slots.begin(), w.slots.end());
    result.entries = static_cast<int>(written.size());
    result.ok = true;
    return result;
}

}  // namespace tolm
