// What the phonetic engine and one look-up cost: transcription runs once per candidate form, and
// a look-up reads and scores up to 600 slots.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "dict/dictionary_walk.h"
#include "dict/prefix_codes.h"
#include "lookup/candidate_search.h"
#include "phonetic/text.h"
#include "phonetic/transcribe.h"

namespace tolm {
namespace {

void transcription(benchmark::State& state) {
    const char* words[] = {"photograph", "brotherhood", "hallelujah", "laughter", "queue",
                           "chlorine",   "understand",  "nashun",     "kemistry", "a"};
    PhoneticCode consonant;
    PhoneticCode full;
    for (auto _ : state) {
        for (const char* w : words) {
            transcribe_word(w, consonant, full);
            benchmark::DoNotOptimize(consonant);
        }
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(transcription);

// Successive look-ups of one session over the fixture dictionary.
void look_up_words(benchmark::State& state) {
    auto file = std::make_unique<DictionaryFile>();
    if (!open_dictionary(std::string(FIXTURE_DIR) + "/small/tolm.dat", *file).empty()) {
        state.SkipWithError("fixture dictionary missing");
        return;
    }
    auto entry = std::make_unique<EntryScratch>();
    auto buffer = std::make_unique<CandidateBuffer>();
    auto lookup_state = std::make_unique<LookupState>();
    Lookup lookup{*file->db, file->files, *entry, *buffer, *lookup_state};
    const char* words[] = {"fone", "walkin", "understnd", "mistery", "zzz", "kombat"};
    for (auto _ : state) {
        for (const char* w : words) {
            copy_text(w, lookup_state->word_text);
            look_up(lookup);
            benchmark::DoNotOptimize(lookup_state->match_state);
        }
    }
    state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(look_up_words);

}  // namespace
}  // namespace tolm
