// Ranked suggestions for a typed word: the forms of the entries under the look-up's keys and a
// wider neighbourhood of keys, ranked by the look-up's phonetic score, a letter edit distance and
// how common the entry is. The caller owns every buffer; a pipe loop or the window calls it once a
// word with the same work area.
#pragma once

#include <cstdint>

#include "dict/entry.h"
#include "dict/file_service.h"
#include "lookup/lookup_state.h"
#include "suggest/candidate_keys.h"
#include "suggest/commonness.h"
#include "suggest/spelling_distance.h"

namespace tolm {

// Room of a suggested form or head word: 21 letters with a prefix written out, and the NUL.
inline constexpr std::size_t suggestion_text_size = 32;

// One suggestion: the form as shown (capitals applied), its entry's head word, and a score
// from 0 to 100, higher for a better one.
struct Suggestion {
    char form[suggestion_text_size];
    char head[suggestion_text_size];
    std::int16_t score;
};

// Candidates kept for the final ranking, the best by spelling first: the most suggestions a word
// gets.
inline constexpr int suggest_pool_size = 12;

struct PoolEntry {
    Byte entry[entry_read_span];         // its entry's bytes, to show it when chosen
    char form[suggestion_text_size];     // as stored: prefix code kept, to transcribe
    char letters[suggestion_text_size];  // its letters, prefix written out
    std::int16_t form_index;             // in its entry
    std::int16_t spelling;               // spelling_distance to the typed word
    std::int16_t rank;                   // of its entry under its key: 0 for the most common
    std::int16_t level;                  // its entry's commonness level; -1 when not known
    std::int16_t penalty;                // what the ranking adds up; lower is better
    KeySource source;
};

// The work area of suggest: one instance per caller, reused word after word.
struct SuggestWork {
    CandidateBuffer buffer;
    EntryScratch entry;
    CandidateKeys keys;
    // The typed word's codes, and its respelling's, with a candidate's beside them, for the
    // look-up's phonetic score.
    LookupState typed;
    LookupState respelled;
    bool has_respelling;
    SpelledText spelled;  // the typed word's letters
    SpellingRows rows;
    Byte levels[candidate_slots];  // the commonness levels of the slots in buffer
    PoolEntry pool[suggest_pool_size];
    int pool_count;
    int pool_worst;  // the place of the worst pool entry once the pool is full
};

struct Suggester {
    Database& db;
    FileService& files;
    SuggestWork& work;
    // The dictionary's open commonness side file; none, or one not open, ranks without it.
    const Commonness* common = nullptr;
};

// Fills out[0..capacity) with the best suggestions for word (lower-case, as the entry line takes
// it), best first, each form once, and returns how many (at most suggest_pool_size). A word
// stored as it is comes first, with score 100.
int suggest(Suggester& suggester, const char* word, Suggestion* out, int capacity);

// Whether word (lower-case) is a form of an entry filed under its own sound key: the quick check
// before suggestions are asked for. A word stored under another key is not seen here; suggest
// gives it first.
bool is_stored(Suggester& suggester, const char* word);

}  // namespace tolm
