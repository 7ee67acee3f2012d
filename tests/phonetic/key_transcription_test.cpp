// The key drawn alone against the key of the full codes, over every form the default dictionary
// stores and its slips among the first letters: the suggestions read hundreds of keys a word
// through the shorter path, so every word must give the same key both ways.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>

#include "dict/dictionary_walk.h"
#include "dict/entry.h"
#include "phonetic/transcribe.h"

namespace tolm {
namespace {

TEST(KeyTranscription, EveryStoredFormKeyedAsByItsFullCodes) {
    DictionaryFile file;
    ASSERT_EQ(open_dictionary(DEFAULT_DICTIONARY, file), "");
    auto scratch = std::make_unique<EntryScratch>();
    long forms_seen = 0;
    long differ = 0;
    for_each_entry(file, [&](const EntryVisit& visit) {
        const int forms =
            expand_entry(*scratch, file.db->suffix_table, visit.entry, FormDisplay::matching);
        const char* form = scratch->form_list;
        for (int k = 0; k < forms; ++k, form += std::strlen(form) + 1) {
            ++forms_seen;
            const int length = static_cast<int>(std::strlen(form));
            // The form, and the form with one of its first letters left out or swapped with the
            // next, as the suggestions edit a typed word.
            for (int edit = -1; edit < 2 * 5 && edit < 2 * length; ++edit) {
                char word[64];
                std::memcpy(word, form, static_cast<std::size_t>(length) + 1);
                const int at = edit / 2;
                if (edit >= 0 && edit % 2 == 0) {
                    std::memmove(word + at, word + at + 1, static_cast<std::size_t>(length - at));
                } else if (edit >= 0 && at + 1 < length) {
                    std::swap(word[at], word[at + 1]);
                }
                PhoneticCode consonant;
                PhoneticCode full;
                transcribe_word(word, consonant, full);
                if (transcribe_key(word) != make_sound_key(consonant) && ++differ <= 10) {
                    ADD_FAILURE() << word;
                }
            }
        }
    });
    EXPECT_EQ(differ, 0);
    // The walk read the dictionary, not an empty file.
    EXPECT_GT(forms_seen, 50000);
}

}  // namespace
}  // namespace tolm
