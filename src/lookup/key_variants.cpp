/*
 * Reads extra slots for a look-up behind those of its main sound key. The extra keys are an
 * irregular past form's code, three fixed codes for the consonant code lvs, or the keys of the
 * typed code's first two symbols and first symbol. read_key_variants picks the case from word_text
 * and typed_consonant_code and reads each key behind the previous one, within the slots still
 * free.
 */
#include "lookup/key_variants.h"

#include <initializer_list>

#include "phonetic/symbols.h"
#include "phonetic/text.h"

namespace tolm {

namespace {

// Reads the slots of the key of code into slot at, at most budget of them.
std::int16_t read_code(Lookup& lookup, const char* code, int at, int budget, const char* why) {
    const SoundKey key = make_sound_key(code);
    const std::uint16_t n = read_slots(lookup.db, lookup.files, key, lookup.buffer.slot(at),
                                       static_cast<std::uint16_t>(budget < 0 ? 0 : budget));
    if (lookup.trace != nullptr) lookup.trace->keys_read(key, n, why);
    return static_cast<std::int16_t>(n);
}

struct Irregular {
    const char* word;
    bool prefix_test;
    const char* code;
};

const char com_code[] = {sym::com, '\0'};
const char sen_g[] = {sym::sen, 'g', '\0'};
const char sen_k[] = {sym::sen, 'k', '\0'};
const Irregular irregular_forms[] = {
    {"went", false, "g"},   {"ate", false, "et"},   {"came", false, com_code},
    {"sang", false, sen_g}, {"sung", false, sen_g}, {"sank", false, sen_k},
    {"sunk", true, sen_k},
};

}  // namespace

std::int16_t read_key_variants(Lookup& lookup, std::int16_t first_free) {
    LookupState& s = lookup.state;
    const int budget = candidate_slots - first_free;
    // Example: a first try with code brk records br, so a second try whose code begins with br
    // reads no variants.
    if (s.second_try == 1 && has_prefix(s.first_try_prefix, s.typed_consonant_code)) return 0;
    if (text_length(s.typed_consonant_code) < 2) return 0;

    for (const Irregular& irregular : irregular_forms) {
        const bool match = irregular.prefix_test ? has_prefix(irregular.word, s.word_text)
                                                 : same_text(irregular.word, s.word_text);
        // Only the first matching irregular word counts, and its code's slots are the only
        // variants read.
        if (match) return read_code(lookup, irregular.code, first_free, budget, "irregular form");
    }

    if (same_text(s.typed_consonant_code, "lvs")) {
        int read = 0;
        for (const char* code : {"l", "lv", "lf"}) {
            read += read_code(lookup, code, first_free + read, budget - read, "lvs variant");
        }
        return static_cast<std::int16_t>(read);
    }

    char two[3] = {s.typed_consonant_code[0], s.typed_consonant_code[1], '\0'};
    if (s.second_try == 0) copy_text(two, s.first_try_prefix);
    int r2 = 0;
    // A code of exactly two symbols makes two equal to the whole code, which the main key already
    // read.
    if (text_length(s.typed_consonant_code) > 2) {
        r2 = read_code(lookup, two, first_free, budget, "two-symbol variant");
    }
    // Example: brk on the first try reads br, then b. A respelled bk skips its two-symbol read,
    // and its first symbol equals that of br, so it returns 0.
    if (s.second_try == 1 && s.first_try_prefix[0] == two[0]) return static_cast<std::int16_t>(r2);
    two[1] = '\0';
    const int r1 = read_code(lookup, two, first_free + r2, budget - r2, "one-symbol variant");
    return static_cast<std::int16_t>(r2 + r1);
}

}  // namespace tolm
