/*
 * Runs the window's look-up engine from the command line. One LookupSession, opened on the named
 * or default dictionary, is reused for every word, so each look-up follows the previous one.
 * look_up_word checks the typed word, copies it into the session state, runs look_up, and prints
 * the result as a JSON line or laid out as the window shows it. run_explain also installs an
 * Explainer as the session's trace. Its callbacks print each pass, key read and slot scored as
 * look_up reports them, and then the selected slot and scores are printed.
 */
#include "lookup_command.h"

#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "default_dictionary.h"
#include "dict/dictionary_walk.h"
#include "dict/prefix_codes.h"
#include "display_text.h"
#include "lookup/candidate_search.h"
#include "lookup/lookup_session.h"
#include "phonetic/text.h"
#include "typed_word.h"

namespace tolm {

namespace {

// The forms of the shown entry, back to back in form_list.
struct ShownForms {
    // Points into the session's entry, not a copy of it.
    const char* first;
    int count;

    // Calls visit(k, form) for each form in order.
    template <typename Visit>
    void each(Visit visit) const {
        const char* p = first;
        // strlen plus one steps over each form's null terminator to the start of the next form.
        for (int k = 0; k < count; ++k, p += std::strlen(p) + 1) visit(k, std::string_view(p));
    }
};

ShownForms shown_forms(const LookupSession& s) {
    // The count comes from the look-up state, since the form list carries no count of its own.
    return {s.entry.form_list, s.state.forms_count};
}

// Appends text as a JSON string: in UTF-8 (bytes from 80h on as the PC's characters), with the
// quote, the backslash and control bytes escaped in the short forms where JSON has them.
void put_json_text(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The switch compares chars. The seven named escapes all lie below 80h, so whether char is
        // signed does not change which case is taken.
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (byte >= 0x80) {
                    // Each high byte is converted on its own into the PC's character for it, in
                    // UTF-8.
                    append_utf8_text(out, std::string_view(&c, 1));
                } else if (byte < 0x20) {
                    out += "\\u00";
                    out += hex[byte >> 4];
                    out += hex[byte & 0x0F];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void put_json_key(std::string& out, const char* key) {
    // An empty buffer means no member has been written yet, so the first key opens the object with
    // '{' and every later key is preceded by a comma. print_json closes the object with '}'.
    out += out.empty() ? "{\"" : ",\"";
    out += key;
    out += "\":";
}

void put_json_field(std::string& out, const char* key, std::string_view text) {
    put_json_key(out, key);
    put_json_text(out, text);
}

void put_json_field(std::string& out, const char* key, long number) {
    put_json_key(out, key);
    out += std::to_string(number);
}

// One JSON object a line, its members in a fixed order; written straight as text.
void print_json(const std::string& word, const LookupSession& s) {
    const LookupState& st = s.state;
    std::string out;
    put_json_field(out, "word", word);
    put_json_field(out, "match", match_name(st.match_state));
    put_json_field(out, "marker", match_marker(st.match_state));
    // With no match there is no entry to show, so only word, match, marker and key are written.
    if (st.match_state != match_none) {
        const ShownForms forms = shown_forms(s);
        put_json_field(out, "chosen", st.chosen_form);
        // The head is the first form, or an empty string when the entry has none.
        put_json_field(out, "head", forms.count > 0 ? forms.first : "");
        put_json_key(out, "forms");
        out += '[';
        forms.each([&](int k, std::string_view form) {
            if (k > 0) out += ',';
            put_json_text(out, form);
        });
        out += ']';
        put_json_field(out, "gloss", s.entry.gloss_text);
        put_json_field(out, "gloss_break", s.entry.gloss_break);
    }
    // The key is written whether or not a match was found, so a failed look-up still shows the key
    // that was searched.
    put_json_field(out, "key", static_cast<long>(st.sound_key));
    if (st.match_state != match_none) {
        put_json_field(out, "pass1", st.pass1_count);
        put_json_field(out, "pass2", st.pass2_count);
        put_json_field(out, "slot", st.selected_slot);
        put_json_field(out, "form", st.selected_form);
    }
    out += "}\n";
    std::cout << out;
}

// Appends the shown text and a line end.
void put_line(std::string& out, const char* indent, std::string_view text) {
    out += indent;
    append_shown_text(out, text);
    out += '\n';
}

// The result as the window lays it out: marker and chosen form, head word, the gloss on its
// two lines, the other forms one a line.
void print_readable(const std::string& word, const LookupSession& s) {
    const LookupState& st = s.state;
    std::string out;
    append_shown_text(out, word);
    out += "\n  ";
    out += match_marker(st.match_state);
    if (st.match_state == match_none) {
        out += "  not found\n";
        std::cout << out;
        return;
    }
    put_line(out, "  ", st.chosen_form);
    const ShownForms forms = shown_forms(s);
    put_line(out, "  ", forms.first);
    const std::string_view gloss = s.entry.gloss_text;
    // gloss_break is the index of the byte that splits the gloss into its two lines, and that byte
    // itself is dropped. With the gloss "to go|away" and a break of 5, the lines are "to go" and
    // "away". A break of 0, or one past the end, leaves a single line.
    const std::size_t p = static_cast<std::size_t>(s.entry.gloss_break);
    if (p != 0 && p < gloss.size()) {
        put_line(out, "   ", gloss.substr(0, p));
        put_line(out, "   ", gloss.substr(p + 1));
    } else {
        put_line(out, "   ", gloss);
    }
    forms.each([&](int k, std::string_view form) {
        // Form 0 is the head word, already printed above, so only the other forms follow.
        if (k > 0) put_line(out, "  ", form);
    });
    std::cout << out;
}

// Looks up one word; returns false when it was refused or a damaged entry was met.
bool look_up_word(LookupSession& s, std::string word, bool json) {
    const std::string refused = take_typed_word(word);
    if (!refused.empty()) {
        std::cerr << "tolmdb: \"" << shown_text(word) << "\": " << refused << '\n';
        return false;
    }
    // The session reads the typed word from its state, so the word is copied there before look_up
    // runs.
    copy_text(word.c_str(), s.state.word_text);
    look_up(s.lookup);
    if (json) {
        print_json(word, s);
    } else {
        print_readable(word, s);
    }
    // The fault is reported after the result is printed. The answer still appears, but the word
    // counts as failed.
    if (s.state.supermod_fault_base[0] != '\0') {
        std::cerr << "tolmdb: damaged entry: SuperMod reference '"
                  << shown_text(std::string(1, s.state.supermod_fault_char)) << "' under "
                  << shown_text(s.state.supermod_fault_base) << '\n';
        return false;
    }
    return true;
}

bool open_session(const LookupOptions& options, LookupSession& s) {
    // An empty directory opens the default dictionary.
    return open_named_dictionary(options.directory, s.file);
}

struct Explainer final : LookupTrace {
    const LookupSession& s;
    explicit Explainer(const LookupSession& session) : s(session) {}

    void pass_started(const LookupState& st, int start) override {
        std::cout << (st.second_try ? "second try" : "first try") << ": word "
                  << readable_text(st.word_text) << ", full code "
                  << readable_text(st.typed_full_code) << ", consonant code "
                  << readable_text(st.typed_consonant_code) << ", key " << st.sound_key
                  << ", slots from " << start << '\n';
        // On the second try, an unchanged key means the same slots apply, and the trace says so.
        if (st.second_try && st.sound_key == st.previous_key) {
            std::cout << "  same key as the first try: no slots read, the first try's slots "
                         "scored again\n";
        }
    }
    void keys_read(SoundKey key, int slots, const char* why) override {
        std::cout << "  read key " << key << " (" << why << "): " << slots << " slots\n";
    }
    void form_skipped(int slot, const char* form, const char* why) override {
        std::cout << "    slot " << slot << " " << readable_text(form) << ": skipped, "
                  << (std::strcmp(why, "length") == 0 ? "length differs by 5 or more"
                                                      : "consonant tail difference above the least")
                  << '\n';
    }
    void form_scored(int slot, const char* form, int tail, int score, bool selected) override {
        std::cout << "    slot " << slot << " " << readable_text(form) << ": tail " << tail
                  << ", score " << score << (selected ? "  <- best so far" : "") << '\n';
    }
    void exact_match(int slot, int form) override {
        std::cout << "    slot " << slot << " form " << form << ": exact match\n";
    }
};

}  // namespace

int run_lookup(const LookupOptions& options) {
    auto session = std::make_unique<LookupSession>();
    if (!open_session(options, *session)) return 2;
    // Answers to words read from a file or a pipe go out in blocks, not flushed word by word;
    // someone typing at a terminal still sees each answer before typing the next word.
    std::ostream* const tied = std::cin.tie();
    // isatty returns 0 when standard input is not a terminal. Untying cin then stops every read
    // from flushing cout first.
    if (isatty(STDIN_FILENO) == 0) std::cin.tie(nullptr);
    const bool all_good = for_each_input_word(options.words, [&](const std::string& word) {
        return look_up_word(*session, word, options.json);
    });
    // The tie is restored so that cin behaves as it did before this command.
    std::cin.tie(tied);
    return all_good ? 0 : 1;
}

int run_explain(const LookupOptions& options) {
    auto session = std::make_unique<LookupSession>();
    if (!open_session(options, *session)) return 2;
    // Declared after the session, so it is destroyed first; it keeps a reference to the session.
    const auto explainer = std::make_unique<Explainer>(*session);
    session->lookup.trace = explainer.get();
    bool all_good = true;
    for (const std::string& w : options.words) {
        std::string word = w;
        // The prefix-coded form is printed only for accepted words. The look-up below is passed
        // the original w and runs its own check, so refused words are still reported.
        if (take_typed_word(word).empty()) {
            char coded[word_text_size];
            copy_text(word.c_str(), coded);
            prefix_code(prefix_encode, coded, sizeof coded);
            std::cout << shown_text(word) << ": prefix-coded " << readable_text(coded) << '\n';
        }
        // &= keeps the result false once any word fails, while the remaining words are still
        // looked up.
        all_good &= look_up_word(*session, w, false);
        const LookupState& st = session->state;
        // The selected slot, form and scores exist only for a match, so nothing more is printed
        // for a word that was not found.
        if (st.match_state != match_none) {
            std::cout << "selected: slot " << st.selected_slot << ", form " << st.selected_form
                      << ", " << match_name(st.match_state) << ", best score " << st.best_score
                      << ", least tail " << st.least_tail << '\n';
        }
    }
    return all_good ? 0 : 1;
}

}  // namespace tolm
