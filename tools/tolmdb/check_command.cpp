#include <cstring>
#include <iostream>

#include "dict/dictionary_walk.h"
#include "dict/entry.h"
#include "dict/entry_encoder.h"
#include "dict/phrase_codes.h"
#include "dict/prefix_codes.h"
#include "file_commands.h"
#include "phonetic/text.h"
#include "phonetic/transcribe.h"
#include "phonetic/word_rule.h"

namespace tolm {

namespace {

struct Checker {
    DictionaryFile& file;
    int faults = 0;

    void fault(const std::string& where, const std::string& what) {
        ++faults;
        std::cout << where << ": " << what << '\n';
    }

    void check_header() {
        const DictHeader& h = file.db->dict_header;
        if (h.version != database_version) {
            fault("header", "version " + std::to_string(h.version) + ", not 50");
        }
        const std::int64_t expected = slot_area_offset(h) + std::int64_t{30} * h.slot_count;
        if (file.file_size != expected) {
            fault("header", "file is " + std::to_string(file.file_size) +
                                " bytes; its counts say " + std::to_string(expected));
        }
        const IndexEntry* index = file.db->key_index;
        if (h.index_count == 0 && h.slot_count != 0) fault("index", "slots but no keys");
        if (h.index_count > 0 && index[0].first_slot != 0) fault("index", "slot 0 under no key");
        for (int i = 0; i < h.index_count; ++i) {
            const std::string where = "key " + std::to_string(index[i].key);
            if (i > 0 && index[i].key <= index[i - 1].key)
                fault(where, "keys not sorted or not unique");
            if (i > 0 && index[i].first_slot <= index[i - 1].first_slot) {
                fault(where, "first slot does not rise");
            }
            if (index[i].first_slot >= h.slot_count)
                fault(where, "first slot beyond the slot count");
        }
    }

    // The code region walked as the reader walks it, with every byte checked.
    void check_codes(const std::string& where, const Byte* entry, int size, bool has_separator) {
        const std::int16_t start = code_start(entry);
        if (start == 0) return;
        const int suffixes = 675 + file.db->dict_header.extra_suffix_count;
        int cur = start;
        int boundary = start < 30 ? 30 : 60;
        auto advance = [&] {
            if (++cur == boundary) {
                cur += 2;
                boundary += 30;
            }
        };
        bool after_compound = false;
        while (cur < size && entry[cur] >= code_first_group) {
            const Byte b = entry[cur];
            advance();
            if (b == code_end) return;
            if (b == 250 || b == 251) return fault(where, "code byte " + std::to_string(b));
            if (b >= code_capitals_3) {
                if (cur < size && entry[cur] != code_end) {
                    fault(where, "capitalisation code is not the last code");
                }
                return;
            }
            if (b == code_compound) {
                if (!has_separator) fault(where, "compound code on a word with no blank or hyphen");
                after_compound = true;
                if (cur >= size || entry[cur] < code_first_group || entry[cur] > 248) {
                    return fault(where, "compound code not followed by a suffix group code");
                }
                continue;
            }
            after_compound = false;
            const int page = (b - code_first_group) / suffix_modes;
            const int mode = (b - code_first_group) % suffix_modes;
            while (cur < size && entry[cur] < code_first_group) {
                const int index = 225 * page + entry[cur];
                if (index >= suffixes) {
                    fault(where, "suffix " + std::to_string(index) + " beyond the table");
                } else {
                    const char* text = file.db->suffix_table.entries[index];
                    if (text[0] == '.') {
                        const int n = std::atoi(text + 1);
                        if (n < 1 || n > supermod_count) {
                            fault(where, std::string("damaged SuperMod reference ") + text);
                        } else if (mode == 5) {
                            fault(where, "SuperMod reference under mode 5");
                        }
                    }
                }
                advance();
            }
        }
        if (after_compound) fault(where, "compound code at the end of the codes");
    }

    void check_entry(const EntryVisit& v) {
        static EntryScratch scratch;
        const char* word = reinterpret_cast<const char*>(v.entry);
        const std::string where =
            "slot " + std::to_string(v.slot) + " (" + std::string(word, strnlen(word, 30)) + ")";
        if (v.overruns_key) fault(where, "entry reaches past the slots of its key");
        if (strnlen(word, 30) == 30) return fault(where, "word has no end in its first slot");

        char expanded[base_word_size + 8];
        copy_text(word, expanded);
        prefix_code(prefix_expand, expanded, sizeof expanded);
        if (std::strlen(expanded) > word_max) fault(where, "word longer than 21 characters");
        const std::string text(word);
        check_codes(where, v.entry, v.size,
                    text.find(' ') != std::string::npos || text.find('-') != std::string::npos);

        expand_entry(scratch, file.db->suffix_table, v.entry, 0);
        if (scratch.forms_cut) fault(where, "forms do not fit the form list");
        if (scratch.bad_supermod[0] != '\0') {
            fault(where, std::string("damaged SuperMod reference ") + scratch.bad_supermod);
        }

        PhoneticCode consonant;
        PhoneticCode full;
        transcribe_word(word, consonant, full);
        if (make_sound_key(consonant) != v.key) {
            fault(where, "filed under key " + std::to_string(v.key) + ", transcribes to " +
                             std::to_string(make_sound_key(consonant)));
        }

        extract_gloss(scratch, v.entry);
        char gloss[4 * gloss_text_size];
        copy_text(scratch.gloss_text, gloss);
        expand_phrases(gloss, sizeof gloss);
        const int length = static_cast<int>(std::strlen(gloss));
        const int p = scratch.gloss_break;
        if (length >= static_cast<int>(gloss_text_size)) {
            fault(where, "gloss longer than 101 characters");
        }
        const int line = static_cast<int>(gloss_line_max);
        if (p == 0 && length > line) fault(where, "gloss wider than a line and not split");
        if (p != 0 && (p >= length || p > line || length - p - 1 > line)) {
            fault(where, "gloss split at " + std::to_string(p) + " does not give two lines");
        }
    }
};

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
    for_each_entry(
        file, [&](const EntryVisit& v) { checker.check_entry(v); },
        [&](int, int slot) {
            checker.fault("slot " + std::to_string(slot),
                          "continuation slot where an entry begins");
        });
    if (checker.faults == 0) {
        std::cout << path << ": no faults\n";
        return 0;
    }
    std::cout << path << ": " << checker.faults << " faults\n";
    return 1;
}

}  // namespace tolm
