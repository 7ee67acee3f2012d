#include "typed_word.h"

#include <iostream>

#include "phonetic/text.h"

namespace tolm {

std::string take_typed_word(std::string& word) {
    for (char& c : word) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (word.empty()) return "empty word";
    if (word.size() > typed_word_max) return "longer than 21 characters";
    if (!is_letter(word[0])) return "does not begin with a letter";
    for (const char c : word) {
        if (!is_letter(c) && c != ' ' && c != '\'' && c != '-') {
            return "holds a character other than a letter, blank, apostrophe or hyphen";
        }
    }
    return {};
}

bool for_each_input_word(const std::vector<std::string>& words,
                         const std::function<bool(const std::string&)>& answer) {
    bool all = true;
    if (!words.empty()) {
        for (const std::string& word : words) all &= answer(word);
        return all;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) all &= answer(line);
    }
    return all;
}

}  // namespace tolm
