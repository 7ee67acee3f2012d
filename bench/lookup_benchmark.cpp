// What the phonetic engine and one look-up cost: transcription runs once per candidate form, and
// a look-up reads and scores up to 600 slots. The look-ups that tell what a user waits for run
// on the default dictionary over the list bench/lookup_words.py makes (about 60% of its words
// respelled by ear); the fixture's few words only show the engine's floor.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dict/dictionary_walk.h"
#include "dict/prefix_codes.h"
#include "lookup/candidate_search.h"
#include "lookup/lookup_session.h"
#include "phonetic/text.h"
#include "phonetic/transcribe.h"
#include "phonetic/word_rule.h"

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

// Looks every word up once an iteration, as successive look-ups of one session.
void look_up_all(benchmark::State& state, const std::string& path,
                 const std::vector<std::string>& words) {
    auto session = std::make_unique<LookupSession>();
    if (!open_dictionary(path, session->file).empty()) {
        state.SkipWithError(("no dictionary at " + path).c_str());
        return;
    }
    if (words.empty()) {
        state.SkipWithError("no words to look up");
        return;
    }
    for (auto _ : state) {
        for (const std::string& w : words) {
            copy_text(w.c_str(), session->state.word_text);
            look_up(session->lookup);
            benchmark::DoNotOptimize(session->state.match_state);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(words.size()));
}

// The fixture dictionary's few entries: short candidate lists.
void fixture_look_up(benchmark::State& state) {
    look_up_all(state, std::string(FIXTURE_DIR) + "/small/tolm.dat",
                {"fone", "walkin", "understnd", "mistery", "zzz", "kombat"});
}
BENCHMARK(fixture_look_up);

// The words of the benchmark list the entry line would take, in lower case.
std::vector<std::string> list_words() {
    std::vector<std::string> words;
    std::ifstream in(LOOKUP_WORDS);
    std::string line;
    while (std::getline(in, line)) {
        lower_word(line.data(), line.size());
        if (line.size() <= word_max && has_word_shape(line.data(), line.size()) != 0) {
            words.push_back(line);
        }
    }
    return words;
}

// The default dictionary over the benchmark list: what tolmdb lookup does a word, less the
// reading and writing of lines.
void default_dictionary_look_up(benchmark::State& state) {
    static const std::vector<std::string> words = list_words();
    look_up_all(state, std::string(DEFAULT_DICTIONARY_DIR) + "/tolm.dat", words);
}
BENCHMARK(default_dictionary_look_up)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolm
