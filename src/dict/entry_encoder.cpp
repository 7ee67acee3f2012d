#include "dict/entry_encoder.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "dict/capitals.h"
#include "dict/entry.h"
#include "dict/phrase_codes.h"
#include "dict/phrase_encoding.h"
#include "dict/prefix_codes.h"
#include "phonetic/text.h"
#include "phonetic/transcribe.h"
#include "phonetic/word_rule.h"

namespace tolm {

namespace {

// The word as the entry line hands it to the look-up.
std::string lower_case(std::string text) {
    lower_word(text.data(), text.size());
    return text;
}

// A word the entry line could type, its length aside.
bool is_word_text(const std::string& word) {
    return has_word_shape(word.data(), word.size()) != 0;
}

std::string packed(const std::vector<std::string>& forms) {
    std::string out;
    for (const std::string& f : forms) {
        out += f;
        out += '\0';
    }
    return out;
}

// The capitalisation class that turns count packed forms, lower-cased, back into wanted, or -1.
int capital_class_of(const std::string& wanted, int count) {
    std::string lower = wanted;
    lower_word(lower.data(), lower.size());
    std::string forms;
    for (int capital = 0; capital <= 3; ++capital) {
        forms = lower;
        capitalise_forms(forms.data(), capital, count);
        if (forms == wanted) return capital;
    }
    return -1;
}

// The stored word of a lower-case head word and the base its forms are joined to. Returns false
// when the prefix coding does not give the word back.
bool code_head(const std::string& lower, std::string& coded, WordBase& base) {
    char code[base_word_size];
    copy_text(lower.c_str(), code);
    prefix_code(prefix_encode, code, sizeof code);
    char back[base_word_size + 4];
    copy_text(code, back);
    prefix_code(prefix_expand, back, sizeof back);
    if (lower != back) return false;
    coded = code;
    const char* prefix = prefix_of_code(code[0]);
    base = word_base(lower, prefix != nullptr ? prefix : "");
    return true;
}

// Where the gloss display is split (0 for one line), or -1 when no split fits.
int choose_gloss_break(const std::string& gloss) {
    const int n = static_cast<int>(gloss.size());
    if (n <= static_cast<int>(gloss_line_max)) return 0;
    // The break drops the blank at p; its tens digit shares a slot header digit whose '1'
    // would mean a 2-slot entry, so 10..19 cannot be written.
    for (int p = static_cast<int>(gloss_line_max); p >= 1; --p) {
        if (p >= 10 && p <= 19) continue;
        if (gloss[static_cast<std::size_t>(p)] != ' ') continue;
        if (n - p - 1 <= static_cast<int>(gloss_line_max)) return p;
    }
    return -1;
}

Byte capital_code(int capital) {
    switch (capital) {
        case 1:
            return code_capitals_1;
        case 2:
            return code_capitals_2;
        case 3:
            return code_capitals_3;
        default:
            return 0;
    }
}

// One suffix of an entry as the code region writes it.
struct SuffixCode {
    bool compound;
    int page;
    int mode;
    int j;  // position within the page
    auto operator<=>(const SuffixCode&) const = default;
};

// The codes of the SuperMod references and of the chosen single forms, in the order they are
// written: plain groups before compound ones, by page and mode. Returns why a suffix has no
// table position, or an empty text.
std::string collect_codes(const EntryPlan& plan, const std::vector<FormCode>& chosen,
                          const std::unordered_map<std::string, int>& suffix_positions,
                          std::vector<SuffixCode>& codes) {
    const int page_size = static_cast<int>(suffix_page_size);
    codes.reserve(plan.supermods.size() + chosen.size());
    for (const std::vector<FormCode>* group : {&plan.supermods, &chosen}) {
        for (const FormCode& f : *group) {
            const auto at = suffix_positions.find(f.suffix);
            if (at == suffix_positions.end()) {
                return "suffix \"" + f.suffix + "\" is not in the table";
            }
            codes.push_back({f.compound, at->second / page_size, f.mode, at->second % page_size});
        }
    }
    std::sort(codes.begin(), codes.end());
    return {};
}

// The code region: a group code before each run of one page and mode, the compound code once
// before the first compound group, and the capitalisation code last.
std::vector<Byte> code_region(const std::vector<SuffixCode>& codes, int capital) {
    std::vector<Byte> region;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const SuffixCode& c = codes[i];
        const bool new_group = i == 0 || codes[i - 1].compound != c.compound ||
                               codes[i - 1].page != c.page || codes[i - 1].mode != c.mode;
        if (new_group) {
            if (c.compound && (i == 0 || !codes[i - 1].compound)) region.push_back(code_compound);
            region.push_back(static_cast<Byte>(code_first_group + suffix_modes * c.page + c.mode));
        }
        region.push_back(static_cast<Byte>(c.j));
    }
    if (capital != 0) region.push_back(capital_code(capital));
    return region;
}

// The entry's bytes without slot headers: word, gloss and code region.
std::vector<Byte> entry_content(const EntryPlan& plan, const std::vector<Byte>& region) {
    std::vector<Byte> content(plan.coded.begin(), plan.coded.end());
    content.push_back(0);
    // Readers step over a '~' in front of the gloss: a gloss of its own beginning with '~' keeps
    // it behind one written for them.
    if (!plan.stored_gloss.empty() && plan.stored_gloss[0] == '~') content.push_back('~');
    content.insert(content.end(), plan.stored_gloss.begin(), plan.stored_gloss.end());
    content.push_back(0);
    content.insert(content.end(), region.begin(), region.end());
    return content;
}

// A gloss split in two lines, or too wide for one, takes three slots: only the headers of a
// 3-slot entry can hold the break.
bool gloss_needs_three_slots(const EntryPlan& plan) {
    return plan.gloss_break != 0 || plan.gloss.size() > gloss_line_max;
}

// Content bytes that count slots hold, their headers left out.
std::size_t content_capacity(std::size_t count) {
    return count * slot_size - (count - 1) * slot_header_size;
}

// The fewest slots (1..3) that hold size content bytes, or 0 when three do not.
std::size_t slots_to_hold(std::size_t size, bool three_slots_only) {
    for (std::size_t n = three_slots_only ? max_entry_slots : 1; n <= max_entry_slots; ++n) {
        if (size <= content_capacity(n)) return n;
    }
    return 0;
}

// Lays content out over slot_count slots, with the slot headers: '1' for two slots; for three,
// the gloss break's two digits, or '9' and '0' for none.
void lay_out_slots(const std::vector<Byte>& content, std::size_t slot_count, int gloss_break,
                   std::vector<Byte>& slots) {
    slots.assign(slot_size * slot_count, 0);
    std::size_t at = 0;
    for (const Byte b : content) {
        if (at == second_slot_header || at == third_slot_header) at += slot_header_size;
        slots[at++] = b;
    }
    if (slot_count == 2) slots[second_slot_header] = two_slot_digit;
    if (slot_count == 3) {
        const int p = gloss_break;
        slots[second_slot_header] = static_cast<Byte>(p == 0 ? no_break_digit : '0' + p / 10);
        slots[third_slot_header] = static_cast<Byte>(p == 0 ? '0' : '0' + p % 10);
    }
}

// Judges every form of source against the base of its head word, which can be stored.
std::vector<FormCheck> check_forms_on(const SourceEntry& source, const WordBase& base) {
    std::string pair = source.head;
    pair += '\0';
    const int head_class = capital_class_of(pair, 1);
    const std::size_t head_size = pair.size();
    std::vector<FormCheck> checks;
    for (const std::string& form : source.forms) {
        FormCheck check;
        const std::string lower = lower_case(form);
        if (!is_word_text(form)) {
            check.reason = "form \"" + form + "\" is not a word";
        } else if (form_options(base, lower).empty()) {
            check.reason = "no suffix mode can write the form \"" + lower + "\"";
        }
        if (head_class >= 0) {
            // The head word and the form packed as choose_capital_class packs them.
            pair.resize(head_size);
            pair += form;
            pair += '\0';
            check.head_capitals = capital_class_of(pair, 2) == head_class;
        }
        checks.push_back(std::move(check));
    }
    return checks;
}

}  // namespace

std::string plan_entry(const SourceEntry& source, EntryPlan& plan) {
    plan = EntryPlan{};
    plan.head = source.head;
    plan.gloss = source.gloss;
    if (!is_word_text(source.head)) {
        return "head word must begin with a letter and hold only letters, blanks, hyphens and "
               "apostrophes";
    }
    if (source.head.size() > word_max) return "head word longer than 21 characters";
    for (const std::string& form : source.forms) {
        if (!is_word_text(form)) return "form \"" + form + "\" is not a word";
        if (form == source.head) continue;
        if (std::find(plan.forms.begin(), plan.forms.end(), form) != plan.forms.end()) continue;
        plan.forms.push_back(form);
    }

    std::vector<std::string> shown{source.head};
    shown.insert(shown.end(), plan.forms.begin(), plan.forms.end());
    plan.capital_class = choose_capital_class(shown);
    if (plan.capital_class < 0) return "no capitalisation class gives these capitals";

    if (!code_head(lower_case(source.head), plan.coded, plan.base)) {
        return "the prefix coding does not give the word back";
    }

    std::vector<std::string> lower_forms;
    for (const std::string& f : plan.forms) lower_forms.push_back(lower_case(f));
    plan.supermods = take_supermods(plan.base, lower_forms);
    for (const std::string& f : lower_forms) {
        std::vector<FormCode> options = form_options(plan.base, f);
        if (options.empty()) return "no suffix mode can write the form \"" + f + "\"";
        plan.single_forms.push_back(f);
        plan.options.push_back(std::move(options));
    }

    for (const char c : source.gloss) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte > 126) return "gloss holds a character that is not printable ASCII";
        if (is_phrase_code_char(c)) {
            return std::string("gloss holds '") + c + "', which reads back as a phrase code";
        }
    }
    plan.stored_gloss = encode_phrases(source.gloss);
    if (source.gloss.size() >= gloss_text_size) return "gloss longer than 101 characters";
    plan.gloss_break = choose_gloss_break(source.gloss);
    if (plan.gloss_break < 0) return "gloss cannot be split into two lines of 50 characters";

    PhoneticCode consonant;
    PhoneticCode full;
    transcribe_word(plan.coded.c_str(), consonant, full);
    plan.key = make_sound_key(consonant);
    return {};
}

std::vector<FormCheck> check_forms(const SourceEntry& source) {
    std::string coded;
    WordBase base;
    if (!is_word_text(source.head) || source.head.size() > word_max ||
        !code_head(lower_case(source.head), coded, base)) {
        return {};
    }
    return check_forms_on(source, base);
}

std::vector<FormCheck> check_forms(const SourceEntry& source, const EntryPlan& plan) {
    // The plan has a stored word only once the head word passed every check made here.
    if (plan.coded.empty()) return check_forms(source);
    return check_forms_on(source, plan.base);
}

int choose_capital_class(const std::vector<std::string>& shown) {
    return capital_class_of(packed(shown), static_cast<int>(shown.size()));
}

std::string encode_entry(const EntryPlan& plan, const std::vector<FormCode>& chosen,
                         const std::unordered_map<std::string, int>& suffix_positions,
                         std::vector<Byte>& slots, EntryFill& fill) {
    std::vector<SuffixCode> codes;
    const std::string reason = collect_codes(plan, chosen, suffix_positions, codes);
    if (!reason.empty()) return reason;
    const std::vector<Byte> region = code_region(codes, plan.capital_class);
    std::vector<Byte> content = entry_content(plan, region);
    fill.gloss = content.size() - plan.coded.size() - 2 - region.size();

    const std::size_t slots_needed = slots_to_hold(content.size(), gloss_needs_three_slots(plan));
    if (slots_needed == 0) return "entry longer than three slots";
    fill.spare = content_capacity(slots_needed) - content.size();
    if (!region.empty() && content.size() < content_capacity(slots_needed)) {
        content.push_back(code_end);
    }
    lay_out_slots(content, slots_needed, plan.gloss_break, slots);
    return {};
}

std::string verify_entry(const EntryPlan& plan, const SuffixTable& table,
                         const std::vector<Byte>& slots) {
    Byte buffer[max_entry_slots * slot_size + entry_read_span] = {};
    std::memcpy(buffer, slots.data(), slots.size());
    static EntryScratch scratch;

    const std::int16_t count = expand_entry(scratch, table, buffer, FormDisplay::shown);
    if (scratch.forms_cut) return "its forms do not fit the form list";
    // Views into the scratch form list, which stays as it is until the next expansion.
    std::vector<std::string_view> forms;
    forms.reserve(static_cast<std::size_t>(std::max<int>(count, 0)));
    const char* p = scratch.form_list;
    for (int i = 0; i < count; ++i, p += std::strlen(p) + 1) forms.emplace_back(p);
    if (forms.empty() || forms[0] != plan.head) return "the head word does not come back";
    forms.erase(forms.begin());
    std::vector<std::string_view> wanted(plan.forms.begin(), plan.forms.end());
    std::sort(forms.begin(), forms.end());
    std::sort(wanted.begin(), wanted.end());
    if (forms != wanted) return "the forms do not come back as written";

    expand_entry(scratch, table, buffer, FormDisplay::matching);
    if (scratch.forms_cut || scratch.bad_supermod[0] != '\0') return "its coded forms are damaged";

    extract_gloss(scratch, buffer);
    expand_phrases(scratch.gloss_text, sizeof scratch.gloss_text);
    if (plan.gloss != scratch.gloss_text) return "the gloss does not come back as written";
    if (scratch.gloss_break != plan.gloss_break) return "the gloss break does not come back";
    return {};
}

}  // namespace tolm
