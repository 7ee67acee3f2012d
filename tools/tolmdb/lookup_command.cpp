#include "lookup_command.h"

#include <unistd.h>

#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>

#include "dict/dictionary_walk.h"
#include "dict/prefix_codes.h"
#include "display_text.h"
#include "lookup/candidate_search.h"
#include "phonetic/text.h"
#include "typed_word.h"

namespace tolm {

namespace {

// The dictionary tolm opens with no argument: share/tolm/tolm.dat beside the program's folder.
std::string default_directory() {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "../share/tolm";
    exe[n] = '\0';
    std::string dir(exe);
    dir.erase(dir.rfind('/'));
    return dir + "/../share/tolm";
}

// One session's look-up state over an open dictionary.
struct Session {
    DictionaryFile file;
    EntryScratch entry{};
    CandidateBuffer buffer{};
    LookupState state{};
    Lookup lookup{*file.db, file.files, entry, buffer, state};
};

std::vector<std::string> display_forms(const Session& s) {
    std::vector<std::string> forms;
    const char* p = s.entry.form_list;
    for (int i = 0; i < s.state.forms_count; ++i, p += std::strlen(p) + 1) forms.emplace_back(p);
    return forms;
}

// The texts of a JSON line in UTF-8; a byte the writer still cannot take is replaced, never thrown.
std::vector<std::string> utf8_texts(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    for (const std::string& text : texts) out.push_back(utf8_text(text));
    return out;
}

void print_json(const std::string& word, const Session& s) {
    const LookupState& st = s.state;
    nlohmann::ordered_json out;
    out["word"] = utf8_text(word);
    out["match"] = match_name(st.match_state);
    out["marker"] = match_marker(st.match_state);
    if (st.match_state != match_none) {
        const std::vector<std::string> forms = display_forms(s);
        out["chosen"] = utf8_text(st.chosen_form);
        out["head"] = forms.empty() ? "" : utf8_text(forms[0]);
        out["forms"] = utf8_texts(forms);
        out["gloss"] = utf8_text(s.entry.gloss_text);
        out["gloss_break"] = s.entry.gloss_break;
    }
    out["key"] = st.sound_key;
    if (st.match_state != match_none) {
        out["pass1"] = st.pass1_count;
        out["pass2"] = st.pass2_count;
        out["slot"] = st.selected_slot;
        out["form"] = st.selected_form;
    }
    std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

// The result as the window lays it out: marker and chosen form, head word, the gloss on its
// two lines, the other forms one a line.
void print_readable(const std::string& word, const Session& s) {
    const LookupState& st = s.state;
    std::cout << shown_text(word) << '\n' << "  " << match_marker(st.match_state);
    if (st.match_state == match_none) {
        std::cout << "  not found\n";
        return;
    }
    std::cout << "  " << shown_text(st.chosen_form) << '\n';
    const std::vector<std::string> forms = display_forms(s);
    std::cout << "  " << shown_text(forms[0]) << '\n';
    const std::string gloss = s.entry.gloss_text;
    const std::size_t p = static_cast<std::size_t>(s.entry.gloss_break);
    if (p != 0 && p < gloss.size()) {
        std::cout << "   " << shown_text(gloss.substr(0, p)) << '\n'
                  << "   " << shown_text(gloss.substr(p + 1)) << '\n';
    } else {
        std::cout << "   " << shown_text(gloss) << '\n';
    }
    for (std::size_t i = 1; i < forms.size(); ++i)
        std::cout << "  " << shown_text(forms[i]) << '\n';
}

// Looks up one word; returns false when it was refused or a damaged entry was met.
bool look_up_word(Session& s, std::string word, bool json) {
    const std::string refused = take_typed_word(word);
    if (!refused.empty()) {
        std::cerr << "tolmdb: \"" << shown_text(word) << "\": " << refused << '\n';
        return false;
    }
    copy_text(word.c_str(), s.state.word_text);
    look_up(s.lookup);
    if (json) {
        print_json(word, s);
    } else {
        print_readable(word, s);
    }
    if (s.state.supermod_fault_base[0] != '\0') {
        std::cerr << "tolmdb: damaged entry: SuperMod reference '"
                  << shown_text(std::string(1, s.state.supermod_fault_char)) << "' under "
                  << shown_text(s.state.supermod_fault_base) << '\n';
        return false;
    }
    return true;
}

bool open_session(const LookupOptions& options, Session& s) {
    const std::string dir = options.directory.empty() ? default_directory() : options.directory;
    const std::string path = dir + "/tolm.dat";
    std::string error = open_dictionary(path, s.file);
    if (error.empty()) error = dictionary_refusal(path, s.file);
    if (error.empty()) return true;
    std::cerr << "tolmdb: " << error << '\n';
    return false;
}

struct Explainer final : LookupTrace {
    const Session& s;
    explicit Explainer(const Session& session) : s(session) {}

    void pass_started(const LookupState& st, int start) override {
        std::cout << (st.second_try ? "second try" : "first try") << ": word "
                  << readable_text(st.word_text) << ", full code "
                  << readable_text(st.typed_full_code) << ", consonant code "
                  << readable_text(st.typed_consonant_code) << ", key " << st.sound_key
                  << ", slots from " << start << '\n';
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
    auto session = std::make_unique<Session>();
    if (!open_session(options, *session)) return 2;
    const bool all_good = for_each_input_word(options.words, [&](const std::string& word) {
        return look_up_word(*session, word, options.json);
    });
    return all_good ? 0 : 1;
}

int run_explain(const LookupOptions& options) {
    auto session = std::make_unique<Session>();
    if (!open_session(options, *session)) return 2;
    const auto explainer = std::make_unique<Explainer>(*session);
    session->lookup.trace = explainer.get();
    bool all_good = true;
    for (const std::string& w : options.words) {
        std::string word = w;
        if (take_typed_word(word).empty()) {
            char coded[word_text_size];
            copy_text(word.c_str(), coded);
            prefix_code(prefix_encode, coded, sizeof coded);
            std::cout << shown_text(word) << ": prefix-coded " << readable_text(coded) << '\n';
        }
        all_good &= look_up_word(*session, w, false);
        const LookupState& st = session->state;
        if (st.match_state != match_none) {
            std::cout << "selected: slot " << st.selected_slot << ", form " << st.selected_form
                      << ", " << match_name(st.match_state) << ", best score " << st.best_score
                      << ", least tail " << st.least_tail << '\n';
        }
    }
    return all_good ? 0 : 1;
}

}  // namespace tolm
