/*
 * Checks typed words and passes each word, taken from the arguments or else from standard input,
 * to the caller's answer.
 */
#include "typed_word.h"

#include <iostream>

#include "phonetic/text.h"
#include "phonetic/word_rule.h"

namespace tolm {

std::string take_typed_word(std::string& word) {
    // Lowers the word before the checks, so it stays changed even when refused.
    lower_word(word.data(), word.size());
    if (word.empty()) return "empty word";
    if (word.size() > word_max) return "longer than 21 characters";
    if (is_letter(word[0]) == 0) return "does not begin with a letter";
    if (has_word_shape(word.data(), word.size()) == 0) {
        return "holds a character other than a letter, blank, apostrophe or hyphen";
    }
    return {};
}

bool for_each_input_word(const std::vector<std::string>& words,
                         const std::function<bool(const std::string&)>& answer) {
    bool all = true;
    if (!words.empty()) {
        // Uses &= rather than && so later words are still answered after one fails.
        for (const std::string& word : words) all &= answer(word);
        return all;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        // Drops a trailing carriage return so CRLF input gives the same words.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) all &= answer(line);
    }
    return all;
}

}  // namespace tolm
