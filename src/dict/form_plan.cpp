#include "dict/form_plan.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "dict/entry.h"

namespace tolm {

namespace {

// Members a SuperMod list may have; the longest has four.
constexpr int supermod_members_max = 8;

bool starts_with(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// The part of the base a mode keeps, and the letter mode 5 adds.
std::string kept_part(const std::string& base, int mode) {
    if (mode == 5) return base.empty() ? base : base + base.back();
    const std::size_t removed = std::min<std::size_t>(static_cast<std::size_t>(mode), base.size());
    return base.substr(0, base.size() - removed);
}

// The length of the part of word that mode 0..4 keeps.
std::size_t kept_length(std::string_view word, int mode) {
    return word.size() - std::min<std::size_t>(static_cast<std::size_t>(mode), word.size());
}

// How many characters of target the kept part of word in mode covers, or npos when target does
// not begin with it. Compares in place: this runs for every form of every entry.
std::size_t kept_prefix_in(std::string_view word, int mode, std::string_view target) {
    if (mode == 5) {
        if (word.empty()) return 0;
        const bool doubled = target.size() > word.size() && target.substr(0, word.size()) == word &&
                             target[word.size()] == word.back();
        return doubled ? word.size() + 1 : std::string_view::npos;
    }
    const std::size_t kept = kept_length(word, mode);
    return target.substr(0, kept) == word.substr(0, kept) && target.size() >= kept
               ? kept
               : std::string_view::npos;
}

// The members of a SuperMod list ("es ed ing" gives three); returns how many.
int list_members(int n, std::string_view (&members)[supermod_members_max]) {
    const std::string_view list = supermod_lists[n - 1];
    int count = 0;
    std::size_t start = 0;
    while (count < supermod_members_max) {
        const std::size_t end = std::min(list.find(' ', start), list.size());
        members[count++] = list.substr(start, end - start);
        if (end == list.size()) break;
        start = end + 1;
    }
    return count;
}

// Where forms holds kept + member + tail first, or forms.end().
std::vector<std::string>::iterator find_member(std::vector<std::string>& forms,
                                               std::string_view kept, std::string_view member,
                                               std::string_view tail) {
    const std::size_t size = kept.size() + member.size() + tail.size();
    return std::find_if(forms.begin(), forms.end(), [&](const std::string& f) {
        const std::string_view form = f;
        return form.size() == size && form.substr(0, kept.size()) == kept &&
               form.substr(kept.size(), member.size()) == member &&
               form.substr(kept.size() + member.size()) == tail;
    });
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
    auto add_options = [&](std::string_view word, std::string_view target, bool compound) {
        for (int mode = 0; mode < suffix_modes; ++mode) {
            // A mode may not eat into the prefix the stored word keeps as a code byte.
            if (mode < 5 && static_cast<int>(kept_length(word, mode)) < base.kept_prefix) continue;
            const std::size_t kept = kept_prefix_in(word, mode, target);
            if (kept == std::string_view::npos) continue;
            const std::string_view suffix = target.substr(kept);
            if (suffix.size() > suffix_text_max || suffix.substr(0, 1) == ".") continue;
            if (mode == 0 && suffix.empty()) continue;
            options.push_back({compound, mode, std::string(suffix)});
        }
    };
    add_options(base.whole, form, false);
    if (!base.tail.empty() && form.size() > base.tail.size() &&
        form.compare(form.size() - base.tail.size(), base.tail.size(), base.tail) == 0) {
        add_options(base.stem, std::string_view(form).substr(0, form.size() - base.tail.size()),
                    true);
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
    if (n >= 0 && n <= 9) return {'.', static_cast<char>('0' + n)};
    // Built with snprintf: GCC 12 warns falsely on "." + std::to_string(n) in optimised builds.
    char reference[16];
    std::snprintf(reference, sizeof reference, ".%d", n);
    return reference;
}

std::vector<FormCode> take_supermods(const WordBase& base, std::vector<std::string>& forms) {
    std::vector<FormCode> taken;
    // Each list has three members or more, so fewer forms hold none; most entries stop here.
    if (forms.size() < 3) return taken;
    // Lists of four members first, so that a three-member list does not split one of them.
    const int order[supermod_count] = {2, 3, 5, 6, 1, 4};
    for (const bool compound : {false, true}) {
        if (compound && base.tail.empty()) continue;
        const std::string_view word = compound ? base.stem : base.whole;
        const std::string_view tail = compound ? std::string_view(base.tail) : std::string_view();
        for (const int n : order) {
            std::string_view members[supermod_members_max];
            const int count = list_members(n, members);
            // Mode 5 is not used with SuperMod lists: it doubles only the first member's letter.
            for (int mode = 0; mode < 5; ++mode) {
                const std::size_t kept_size = kept_length(word, mode);
                if (static_cast<int>(kept_size) < base.kept_prefix) continue;
                const std::string_view kept = word.substr(0, kept_size);
                const bool all_present = std::all_of(members, members + count, [&](auto m) {
                    return find_member(forms, kept, m, tail) != forms.end();
                });
                if (!all_present) continue;
                for (int i = 0; i < count; ++i)
                    forms.erase(find_member(forms, kept, members[i], tail));
                taken.push_back({compound, mode, supermod_reference(n)});
            }
        }
    }
    return taken;
}

}  // namespace tolm
