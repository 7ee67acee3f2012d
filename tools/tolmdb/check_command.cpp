/*
 * Checks a dictionary file for damage and prints each fault to standard output as "where: what",
 * counting the faults in a Checker that holds the open file. run_check opens the file, checks the
 * header and key index, then the suffix table, then every entry that for_each_entry visits. Each
 * entry is checked for its word, code bytes, forms, sound key and gloss, and is then planned again
 * the way build would plan it. Only when all of this finds no fault is the file rebuilt from its
 * own dump and compared byte for byte. The exit status is 0 with no faults, 1 with faults, and 2
 * when the file cannot be opened.
 */
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "dict/dictionary_builder.h"
#include "dict/dictionary_walk.h"
#include "dict/entry.h"
#include "dict/entry_encoder.h"
#include "dict/phrase_codes.h"
#include "dict/prefix_codes.h"
#include "dict/source.h"
#include "display_text.h"
#include "file_commands.h"
#include "phonetic/text.h"
#include "phonetic/transcribe.h"
#include "phonetic/word_rule.h"

namespace tolm {

namespace {

// Suffixes and glosses are printable ASCII: anything else would act on a terminal showing it.
bool printable(const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        // Printable means 0x20 to 0x7E; an empty text passes.
        if (byte < 0x20 || byte > 0x7E) return false;
    }
    return true;
}

struct IndexFault {
    std::string what;
    int count = 0;
    SoundKey first_key = 0;

    void add(SoundKey key) {
        // count++ == 0 holds only on the first call, so first_key keeps the first damaged key and
        // count keeps the total.
        if (count++ == 0) first_key = key;
    }
};

struct Checker {
    DictionaryFile& file;
    // Incremented by every fault; run_check uses it to decide whether to rebuild and what to
    // return.
    int faults = 0;

    void fault(const std::string& where, const std::string& what) {
        ++faults;
        std::cout << where << ": " << what << '\n';
    }

    void check_header() {
        const DictHeader& h = file.db->dict_header;
        if (h.version != database_version) {
            fault("header", "version " + std::to_string(h.version) + ", not " +
                                std::to_string(database_version));
        }
        // The cast makes slot_size * slot_count a 64-bit product, so a large damaged count cannot
        // wrap before it is compared with the real size.
        const std::int64_t expected =
            slot_area_offset(h) + static_cast<std::int64_t>(slot_size) * h.slot_count;
        if (file.file_size != expected) {
            fault("header", "file is " + std::to_string(file.file_size) +
                                " bytes; its counts say " + std::to_string(expected));
        }
        const IndexEntry* index = file.db->key_index;
        if (h.index_count == 0 && h.slot_count != 0) fault("index", "slots but no keys");
        // Keys own slots from their first_slot on, so a first key that does not start at slot 0
        // leaves the slots before it under no key.
        if (h.index_count > 0 && index[0].first_slot != 0) fault("index", "slot 0 under no key");
        // Each kind of index damage once, at its first key: a damaged index can repeat it at
        // every key.
        IndexFault unsorted{"keys not sorted or not unique"};
        IndexFault falling{"first slot does not rise"};
        IndexFault beyond{"first slot beyond the slot count"};
        for (int i = 0; i < h.index_count; ++i) {
            // Using <= catches repeated keys as well as keys out of order.
            if (i > 0 && index[i].key <= index[i - 1].key) unsorted.add(index[i].key);
            if (i > 0 && index[i].first_slot <= index[i - 1].first_slot) falling.add(index[i].key);
            if (index[i].first_slot >= h.slot_count) beyond.add(index[i].key);
        }
        for (const IndexFault* f : {&unsorted, &falling, &beyond}) {
            if (f->count == 0) continue;
            fault(
                "key " + std::to_string(f->first_key),
                f->what + (f->count > 1 ? " (and at " + std::to_string(f->count - 1) + " more keys)"
                                        : std::string()));
        }
    }

    // Every suffix table entry is a text and its NUL, zeros behind: what build writes, so that a
    // rebuild from the dump gives the same bytes.
    void check_suffix_table() {
        const std::size_t suffixes = suffix_full_entries + file.db->dict_header.extra_suffix_count;
        // The header's extra count is capped at the table's capacity, so a damaged count cannot
        // send the loop past the table.
        for (std::size_t i = 0; i < suffixes && i < suffix_table_capacity; ++i) {
            const char* entry = file.db->suffix_table.entries[i];
            std::size_t end = 0;
            while (end < suffix_entry_size && entry[end] != '\0') ++end;
            if (end == suffix_entry_size) {
                fault("suffix " + std::to_string(i), "no NUL within its 8 bytes");
                // With no NUL inside the entry there are no bytes behind it to check.
                continue;
            }
            for (std::size_t k = end; k < suffix_entry_size; ++k) {
                if (entry[k] != '\0') {
                    fault("suffix " + std::to_string(i), "bytes behind its NUL are not zero");
                    break;
                }
            }
        }
    }

    // The code region walked as the reader walks it, with every byte checked.
    void check_codes(const std::string& where, const Byte* entry, bool has_separator) {
        // The walk counts suffixes against the header's suffix total, so a position past the
        // stored suffixes counts as a fault even when it is inside the table's capacity.
        CodeCursor cursor = code_cursor(entry);
        const std::size_t suffixes = suffix_full_entries + file.db->dict_header.extra_suffix_count;
        bool after_compound = false;
        Byte code;
        while (next_code(cursor, code)) {
            if (code == code_end) return;
            // Bytes strictly between the compound code and the first capitalisation code have no
            // meaning, and the rest of the region cannot be read after one.
            if (code > code_compound && code < code_capitals_3) {
                return fault(where, "code byte " + std::to_string(code));
            }
            if (code >= code_capitals_3) {
                // Only code_end, or the end of the region, may follow a capitalisation code.
                if (!cursor_done(cursor) && cursor_peek(cursor) != code_end) {
                    fault(where, "capitalisation code is not the last code");
                }
                return;
            }
            if (code == code_compound) {
                if (!has_separator) fault(where, "compound code on a word with no blank or hyphen");
                after_compound = true;
                // A compound code only makes sense in front of a suffix group code; anything else
                // ends the walk.
                if (cursor_done(cursor) || cursor_peek(cursor) < code_first_group ||
                    cursor_peek(cursor) > code_last_group) {
                    return fault(where, "compound code not followed by a suffix group code");
                }
                continue;
            }
            after_compound = false;
            const int page = suffix_page(code);
            const int mode = suffix_mode(code);
            Byte j;
            while (next_suffix(cursor, j)) {
                const std::size_t position = suffix_position(page, j);
                if (position >= suffixes) {
                    fault(where, "suffix " + std::to_string(position) + " beyond the table");
                    // The walk goes on with the next suffix, so one entry can report several bad
                    // positions.
                    continue;
                }
                const char* text = file.db->suffix_table.entries[position];
                if (!printable(text)) {
                    fault(where,
                          "suffix " + std::to_string(position) +
                              " holds a byte that is not printable ASCII: " + shown_text(text));
                    continue;
                }
                if (text[0] != '.') continue;
                // A suffix that starts with '.' is a SuperMod reference whose number must be 1 to
                // supermod_count. For example, "." alone gives atoi 0 and is reported as damaged.
                const int n = std::atoi(text + 1);
                if (n < 1 || n > supermod_count) {
                    fault(where, "damaged SuperMod reference " + shown_text(text));
                } else if (mode == mode_double_last) {
                    fault(where, "SuperMod reference under mode 5");
                }
            }
        }
        // Flags the case where the loop ended right after a compound code, with no code read after
        // it.
        if (after_compound) fault(where, "compound code at the end of the codes");
    }

    void check_entry(const EntryVisit& v) {
        // One buffer is kept and reused by every entry.
        static EntryScratch scratch;
        const char* word = reinterpret_cast<const char*>(v.entry);
        const std::string where = "slot " + std::to_string(v.slot) + " (" +
                                  shown_text(std::string(word, strnlen(word, slot_size))) + ")";
        if (v.overruns_key) fault(where, "entry reaches past the slots of its key");
        if (strnlen(word, slot_size) == slot_size)
            return fault(where, "word has no end in its first slot");

        char expanded[base_word_size + 8];
        copy_text(word, expanded);
        // The length limit applies to the word with its prefix code expanded, not to the stored
        // bytes.
        prefix_code(prefix_expand, expanded, sizeof expanded);
        if (std::strlen(expanded) > word_max) fault(where, "word longer than 21 characters");
        const std::string text(word);
        // A compound code is only allowed on a word that holds a blank or a hyphen.
        check_codes(where, v.entry,
                    text.find(' ') != std::string::npos || text.find('-') != std::string::npos);

        expand_entry(scratch, file.db->suffix_table, v.entry, FormDisplay::matching);
        if (scratch.forms_cut) fault(where, "forms do not fit the form list");
        if (scratch.bad_supermod[0] != '\0') {
            fault(where, "damaged SuperMod reference " + shown_text(scratch.bad_supermod));
        }

        PhoneticCode consonant;
        PhoneticCode full;
        transcribe_word(word, consonant, full);
        // An entry must sit under the key its own consonant transcription makes; otherwise a
        // look-up under that key would not find it.
        if (make_sound_key(consonant) != v.key) {
            fault(where, "filed under key " + std::to_string(v.key) + ", transcribes to " +
                             std::to_string(make_sound_key(consonant)));
        }

        extract_gloss(scratch, v.entry);
        char gloss[4 * gloss_text_size];
        copy_text(scratch.gloss_text, gloss);
        // Phrase codes are expanded before the checks, so the length and line rules apply to the
        // text as shown; the buffer is four times the stored size to hold the expansion.
        expand_phrases(gloss, sizeof gloss);
        const int length = static_cast<int>(std::strlen(gloss));
        if (!printable(gloss)) {
            fault(where, "gloss holds a byte that is not printable ASCII: " + shown_text(gloss));
        }
        const int p = scratch.gloss_break;
        if (length >= static_cast<int>(gloss_text_size)) {
            fault(where, "gloss longer than 101 characters");
        }
        const int line = static_cast<int>(gloss_line_max);
        if (p == 0 && length > line) fault(where, "gloss wider than a line and not split");
        // A break p splits the gloss into p characters and length - p - 1 characters, the
        // character at p being dropped. For example, length 60 and p 30 give lines of 30 and 29
        // characters, and each line must fit gloss_line_max.
        if (p != 0 && (p >= length || p > line || length - p - 1 > line)) {
            fault(where, "gloss split at " + std::to_string(p) + " does not give two lines");
        }
        // Forms that were cut or have a bad SuperMod are already faults, and planning from them
        // would judge an incomplete entry.
        if (!scratch.forms_cut && scratch.bad_supermod[0] == '\0') {
            check_rebuild(where, v, text, scratch);
        }
    }

    // The entry as dump prints it must be one that build takes and stores as it is stored here:
    // the compiler's own checks judge it.
    void check_rebuild(const std::string& where, const EntryVisit& v, const std::string& word,
                       EntryScratch& scratch) {
        const int count = expand_entry(scratch, file.db->suffix_table, v.entry, FormDisplay::shown);
        std::vector<std::string> forms;
        const char* f = scratch.form_list;
        // form_list holds count texts, each ended by NUL and placed right after the previous one;
        // the first form is the head word, and the rest are its forms.
        for (int i = 0; i < count; ++i, f += std::strlen(f) + 1) forms.emplace_back(f);
        if (forms.empty()) return fault(where, "no forms, not even the word");
        extract_gloss(scratch, v.entry);
        expand_phrases(scratch.gloss_text, sizeof scratch.gloss_text);
        const SourceEntry source{0, forms[0], scratch.gloss_text, {forms.begin() + 1, forms.end()}};

        EntryPlan plan;
        const std::string reason = plan_entry(source, plan);
        if (!reason.empty()) return fault(where, "build would refuse it: " + shown_text(reason));
        // A stored word that build would code differently would not come back as the same bytes
        // after a dump and rebuild.
        if (plan.coded != word) {
            fault(where, "build would store \"" + shown_text(source.head) + "\" as \"" +
                             shown_text(plan.coded) + "\"");
        }
        // plan_entry gives fewer forms than the source when some repeat the word or one another.
        if (plan.forms.size() != source.forms.size()) {
            fault(where, "forms repeat the word or one another");
        }
        if (plan.gloss_break != scratch.gloss_break) {
            fault(where, "gloss split at " + std::to_string(scratch.gloss_break) +
                             ", build splits at " + std::to_string(plan.gloss_break));
        }
    }
};

// The file must be what build makes of its dump, byte for byte; this catches what the rules
// above do not name, such as bytes in parts of the tables no entry uses.
void check_reproduced(Checker& checker, const std::string& path) {
    std::ostringstream text;
    std::ostringstream damaged;
    // What the dump reports as damaged goes to a stream that is read no further; only its return
    // value is used.
    if (write_dump(checker.file, text, damaged) != 0) {
        return checker.fault("file", "entries the dump cannot write");
    }
    std::istringstream in(text.str());
    std::vector<SourceEntry> entries;
    std::vector<SourceError> errors;
    read_source(in, entries, errors);
    // The build runs with skip_bad false, so any entry it would skip makes rebuilt.ok false.
    const BuildResult rebuilt = build_dictionary(entries, false);
    if (!errors.empty() || !rebuilt.ok) {
        return checker.fault("file", "build refuses the entries of its dump");
    }
    std::vector<Byte> bytes(static_cast<std::size_t>(checker.file.file_size));
    std::ifstream stored(path, std::ios::binary);
    stored.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // gcount trims the buffer when the file holds fewer bytes than file_size said.
    bytes.resize(static_cast<std::size_t>(stored.gcount()));
    std::size_t at = 0;
    while (at < bytes.size() && at < rebuilt.file.size() && bytes[at] == rebuilt.file[at]) ++at;
    // A length difference counts too: if the first 100 bytes match and one file is longer, the
    // fault names byte 100.
    if (at < bytes.size() || at < rebuilt.file.size()) {
        checker.fault(
            "file", "build makes other bytes of its entries, first at byte " + std::to_string(at));
    }
}

}  // namespace

int run_check(const std::string& path) {
    DictionaryFile file;
    const std::string error = open_dictionary(path, file);
    if (!error.empty()) {
        std::cerr << "tolmdb check: " << error << '\n';
        return 2;
    }
    Checker checker{file};
    checker.check_header();
    checker.check_suffix_table();
    for_each_entry(
        file, [&](const EntryVisit& v) { checker.check_entry(v); },
        [&](int, int slot) {
            checker.fault("slot " + std::to_string(slot),
                          "continuation slot where an entry begins");
        });
    // The rebuild runs only on a file with no other faults, so its single message never repeats a
    // fault already named.
    if (checker.faults == 0) check_reproduced(checker, path);
    if (checker.faults == 0) {
        std::cout << path << ": no faults\n";
        return 0;
    }
    std::cout << path << ": " << checker.faults << " faults\n";
    return 1;
}

}  // namespace tolm
