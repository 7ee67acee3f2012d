/*
 * Prints suggestions for each word given. run_suggest opens a session and sizes the result buffer
 * from options.count. It then calls suggest_word for each input word: the word is checked with
 * take_typed_word, suggestions are asked for up to the buffer's size, and they are printed either
 * as one JSON line or as readable lines. The result is 2 when the session cannot be opened, 0 when
 * for_each_input_word reports every word good, and 1 otherwise.
 */
#include "suggest_command.h"

#include <cstring>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "display_text.h"
#include "suggest/suggest.h"
#include "suggest_session.h"
#include "typed_word.h"

namespace tolm {

namespace {

struct SuggestRun {
    SuggestSession session;
    std::vector<Suggestion> found;
};

void print_json(const std::string& word, const Suggestion* s, int n) {
    nlohmann::ordered_json out;
    out["word"] = utf8_text(word);
    out["suggestions"] = nlohmann::ordered_json::array();
    for (int i = 0; i < n; ++i) {
        out["suggestions"].push_back({{"form", utf8_text(s[i].form)},
                                      {"head", utf8_text(s[i].head)},
                                      {"score", s[i].score}});
    }
    // With the replace handler, bytes that are not valid UTF-8 become U+FFFD instead of making
    // dump throw.
    std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

// The word on a line of its own, then a line a suggestion: its score, its form, and its entry's
// head word in brackets when that is another word.
void print_readable(const std::string& word, const Suggestion* s, int n) {
    std::cout << shown_text(word) << '\n';
    if (n == 0) std::cout << "  no suggestions\n";
    for (int i = 0; i < n; ++i) {
        const int score = s[i].score;
        // Right-aligns the score in three columns. A score of 7 gets two spaces of padding, 42
        // gets one and 100 gets none, and two more spaces follow in every case.
        std::cout << (score < 100 ? " " : "") << (score < 10 ? " " : "") << "  " << score << "  "
                  << shown_text(s[i].form);
        if (std::strcmp(s[i].head, s[i].form) != 0)
            std::cout << "  (" << shown_text(s[i].head) << ')';
        std::cout << '\n';
    }
}

bool suggest_word(SuggestRun& s, std::string word, bool json) {
    // Works on a copy of the word. When the returned text is not empty, the word is reported and
    // skipped, and false marks the run as not all good.
    const std::string refused = take_typed_word(word);
    if (!refused.empty()) {
        std::cerr << "tolmdb: \"" << shown_text(word) << "\": " << refused << '\n';
        return false;
    }
    const int n = suggest(s.session.suggester, word.c_str(), s.found.data(),
                          static_cast<int>(s.found.size()));
    if (json) {
        print_json(word, s.found.data(), n);
    } else {
        print_readable(word, s.found.data(), n);
    }
    return true;
}

}  // namespace

int run_suggest(const SuggestOptions& options) {
    auto session = std::make_unique<SuggestRun>();
    if (!open_suggest_session(options.directory, session->session)) return 2;
    // A count of zero or below leaves the buffer empty, so suggest is called with a limit of 0.
    session->found.resize(static_cast<std::size_t>(options.count > 0 ? options.count : 0));
    const bool all_good = for_each_input_word(options.words, [&](const std::string& word) {
        return suggest_word(*session, word, options.json);
    });
    return all_good ? 0 : 1;
}

}  // namespace tolm
