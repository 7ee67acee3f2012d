// How the compiler writes an entry's inflected forms: each form as a suffix joined to the base
// word in one of six modes, or several forms at once as a SuperMod reference; forms that inflect
// the first part of a compound word ("added up" from "add up") as compound forms.
#pragma once

#include <string>
#include <vector>

namespace tolm {

// Longest suffix text the suffix table holds.
inline constexpr std::size_t suffix_text_max = 7;

// One way to write forms: the suffix table text (a suffix, or ".1" to ".6") joined in mode
// 0..5, to the whole word or, for a compound form, to its first part.
struct FormCode {
    bool compound = false;
    int mode = 0;
    std::string suffix;

    bool operator==(const FormCode&) const = default;
    auto operator<=>(const FormCode&) const = default;
};

// The base word an entry's forms are joined to.
struct WordBase {
    std::string whole;    // the word in lower case, prefix written out
    int kept_prefix = 0;  // characters a mode may not remove: those its prefix code stands for
    std::string stem;     // the part before the compound separator ("add" of "add up")
    std::string tail;     // the separator and the rest (" up"); empty when there is none
};

// The base of a lower-case word and the prefix its code stands for ("" when none).
WordBase word_base(const std::string& lower_word, const std::string& prefix);

// Every way to write form: the codes of mode 0..5 whose suffix fits the suffix table.
std::vector<FormCode> form_options(const WordBase& base, const std::string& form);

// The forms a code stands for (several for a SuperMod reference).
std::vector<std::string> forms_of(const WordBase& base, const FormCode& code);

// Takes out of forms the sets that a SuperMod reference writes at once, and returns their codes.
std::vector<FormCode> take_supermods(const WordBase& base, std::vector<std::string>& forms);

// The suffix table text that refers to SuperMod list n: ".n".
std::string supermod_reference(int n);

}  // namespace tolm
