#include "dict/form_plan.h"

#include <algorithm>
#include <cstdio>

#include "dict/entry.h"

namespace tolm {

namespace {

bool starts_with(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// The part of the base a mode keeps, and the letter mode 5 adds.
std::string kept_part(const std::string& base, int mode) {
    if (mode == 5) return base.empty() ? base : base + base.back();
    const std::size_t removed = std::min<std::size_t>(static_cast<std::size_t>(mode), base.size());
    return base.substr(0, base.size() - removed);
}

}  // namespace

WordBase word_base(const std::string& lower_word, const std::string& prefix) {
    WordBase base;
    base.whole = lower_word;
    base.kept_prefix = static_cast<int>(prefix.size());
    std::size_t split = lower_word.find(' ');
    if (split == std::string::npos) split = lower_word.find('-');
    if (split != std::string::npos) {
        base.stem = lower_word.substr(0, split);
        base.tail = lower_word.substr(split);
    }
    return base;
}

std::vector<FormCode> form_options(const WordBase& base, const std::string& form) {
    std::vector<FormCode> options;
    auto add_options = [&](const std::string& word, const std::string& target, bool compound) {
        for (int mode = 0; mode < suffix_modes; ++mode) {
            const std::string kept = kept_part(word, mode);
            // A mode may not eat into the prefix the stored word keeps as a code byte.
            if (mode < 5 && static_cast<int>(kept.size()) < base.kept_prefix) continue;
            if (!starts_with(target, kept)) continue;
            const std::string suffix = target.substr(kept.size());
            if (suffix.size() > suffix_text_max || starts_with(suffix, ".")) continue;
            if (mode == 0 && suffix.empty()) continue;
            options.push_back({compound, mode, suffix});
        }
    };
    add_options(base.whole, form, false);
    if (!base.tail.empty() && form.size() > base.tail.size() &&
        form.compare(form.size() - base.tail.size(), base.tail.size(), base.tail) == 0) {
        add_options(base.stem, form.substr(0, form.size() - base.tail.size()), true);
    }
    return options;
}

std::vector<std::string> forms_of(const WordBase& base, const FormCode& code) {
    const std::string& word = code.compound ? base.stem : base.whole;
    const std::string tail = code.compound ? base.tail : std::string();
    const std::string kept = kept_part(word, code.mode);
    if (!starts_with(code.suffix, ".")) return {kept + code.suffix + tail};
    std::vector<std::string> forms;
    const int n = code.suffix.size() == 2 ? code.suffix[1] - '0' : 0;
    if (n < 1 || n > supermod_count) return forms;
    std::string member;
    for (const char* c = supermod_lists[n - 1];; ++c) {
        if (*c != ' ' && *c != '\0') {
            member += *c;
            continue;
        }
        forms.push_back(kept + member + tail);
        member.clear();
        if (*c == '\0') break;
    }
    return forms;
}

std::string supermod_reference(int n) {
    // Built with snprintf: GCC 12 warns falsely on "." + std::to_string(n) in optimised builds.
    char reference[16];
    std::snprintf(reference, sizeof reference, ".%d", n);
    return reference;
}

std::vector<FormCode> take_supermods(const WordBase& base, std::vector<std::string>& forms) {
    std::vector<FormCode> taken;
    // Lists of four members first, so that a three-member list does not split one of them.
    const int order[supermod_count] = {2, 3, 5, 6, 1, 4};
    for (const bool compound : {false, true}) {
        if (compound && base.tail.empty()) continue;
        for (const int n : order) {
            // Mode 5 is not used with SuperMod lists: it doubles only the first member's letter.
            for (int mode = 0; mode < 5; ++mode) {
                const std::string& word = compound ? base.stem : base.whole;
                if (static_cast<int>(kept_part(word, mode).size()) < base.kept_prefix) continue;
                const FormCode code{compound, mode, supermod_reference(n)};
                const std::vector<std::string> members = forms_of(base, code);
                const bool all_present = std::all_of(members.begin(), members.end(), [&](auto& m) {
                    return std::find(forms.begin(), forms.end(), m) != forms.end();
                });
                if (!all_present) continue;
                for (const std::string& m : members) {
                    forms.erase(std::find(forms.begin(), forms.end(), m));
                }
                taken.push_back(code);
            }
        }
    }
    return taken;
}

}  // namespace tolm
