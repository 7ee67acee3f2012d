#include "pipe_command.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string_view>
#include <unordered_set>

#include "phonetic/word_rule.h"
#include "pipe_words.h"
#include "suggest/suggest.h"
#include "suggest_session.h"

namespace tolm {

namespace {

// Editors read the protocol version from the 3.1.20-style number and the program from the
// words in brackets.
constexpr const char* banner_start = "@(#) International Ispell Version 3.1.20 (but really TOLM ";

// Options of other spelling checkers that take a value, so that the value is not read as an
// option.
constexpr std::array<std::string_view, 5> options_with_value = {"-p", "-w", "-W", "-T", "-f"};

struct PipeSession {
    SuggestSession session;
    std::array<Suggestion, suggest_pool_size> found{};
    std::unordered_set<std::string> accepted;  // lower case, for this session
    bool terse = false;
    std::string out;
};

enum class Capitals { as_stored, first, all };

Capitals capitals_of(std::string_view word) {
    int upper = 0;
    int letters = 0;
    for (const char c : word) {
        if (c >= 'A' && c <= 'Z') ++upper;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ++letters;
    }
    if (upper > 1 && upper == letters) return Capitals::all;
    if (word[0] >= 'A' && word[0] <= 'Z') return Capitals::first;
    return Capitals::as_stored;
}

std::string with_capitals(const char* form, Capitals capitals) {
    std::string text = form;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c < 'a' || c > 'z') continue;
        if (capitals == Capitals::all || (capitals == Capitals::first && i == 0)) {
            text[i] = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

bool same_letters(const char* form, std::string_view lower) {
    const std::size_t n = std::strlen(form);
    if (n != lower.size()) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = form[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

// Suggests for lower, a lower-case word the entry line takes. Returns how many were found;
// stored is set when a form is the word itself.
int suggest_for(PipeSession& s, const std::string& lower, bool& stored) {
    const int n = suggest(s.session.suggester, lower.c_str(), s.found.data(), suggest_pool_size);
    stored = false;
    for (int i = 0; i < n && !stored; ++i) stored = same_letters(s.found[i].form, lower);
    return n;
}

bool is_known(PipeSession& s, const std::string& lower) {
    if (s.accepted.count(lower) != 0 || is_stored(s.session.suggester, lower.c_str())) return true;
    bool stored = false;
    suggest_for(s, lower, stored);
    return stored;
}

// A hyphenated word not stored as a whole is right when each of its parts is.
bool parts_known(PipeSession& s, const std::string& lower) {
    std::size_t start = 0;
    while (start <= lower.size()) {
        std::size_t end = lower.find('-', start);
        if (end == std::string::npos) end = lower.size();
        if (!is_known(s, lower.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

void check_word(PipeSession& s, std::string_view word, const LineWord& place) {
    // Letters outside A to Z: no stored word has them, so the dictionary has nothing to say.
    if (place.foreign) {
        if (!s.terse) s.out += "*\n";
        return;
    }
    const std::string offset = std::to_string(place.offset);
    if (word.size() > word_max) {
        s.out.append("# ").append(word).append(" ").append(offset).append("\n");
        return;
    }
    std::string lower(word);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    bool stored = s.accepted.count(lower) != 0 || is_stored(s.session.suggester, lower.c_str());
    int n = 0;
    if (!stored) n = suggest_for(s, lower, stored);
    // A possessive of a stored word, or a hyphenated word of stored parts. Their checks fill the
    // found list anew, so the whole word's suggestions are asked for again after them.
    const bool possessive = lower.size() > 2 && lower.compare(lower.size() - 2, 2, "'s") == 0;
    const bool hyphenated = lower.find('-') != std::string::npos;
    if (!stored && possessive) stored = is_known(s, lower.substr(0, lower.size() - 2));
    if (!stored && hyphenated) stored = parts_known(s, lower);
    if (stored) {
        if (!s.terse) s.out += "*\n";
        return;
    }
    if (possessive || hyphenated) n = suggest_for(s, lower, stored);
    const Capitals capitals = capitals_of(word);
    std::array<std::string, suggest_pool_size> shown;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        std::string text = with_capitals(s.found[i].form, capitals);
        bool repeated = false;
        for (int j = 0; j < count && !repeated; ++j) repeated = shown[j] == text;
        if (!repeated) shown[count++] = std::move(text);
    }
    if (count == 0) {
        s.out.append("# ").append(word).append(" ").append(offset).append("\n");
        return;
    }
    s.out.append("& ").append(word).append(" ").append(std::to_string(count)).append(" ");
    s.out.append(offset).append(":");
    for (int i = 0; i < count; ++i) s.out.append(i == 0 ? " " : ", ").append(shown[i]);
    s.out += '\n';
}

void check_text(PipeSession& s, std::string_view text) {
    for_each_line_word(text, [&](const LineWord& place) {
        check_word(s, text.substr(place.start, place.length), place);
    });
    s.out += '\n';
    std::fwrite(s.out.data(), 1, s.out.size(), stdout);
    std::fflush(stdout);
    s.out.clear();
}

void accept(PipeSession& s, std::string_view rest) {
    std::string lower;
    for (const char c : rest) {
        if (c == ' ' || c == '\t') break;
        lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (!lower.empty()) s.accepted.insert(lower);
}

// Answers one line: a command by its first character, or text to check.
void answer_line(PipeSession& s, std::string_view line) {
    if (line.empty()) {
        check_text(s, line);
        return;
    }
    const std::string_view rest = line.substr(1);
    switch (line[0]) {
        case '!':
            s.terse = true;
            return;
        case '%':
            s.terse = false;
            return;
        case '^':
            // The caret parts no word and counts in the offsets, as editors take them off again.
            check_text(s, line);
            return;
        case '*':  // the personal dictionary
        case '&':  // the same, in lower case
        case '@':  // this session only
            accept(s, rest);
            return;
        case '#':  // saving the personal dictionary: it lives as long as the session
        case '~':  // a formatter's name
        case '+':  // TeX mode on and off
        case '-':
        case '`':  // verbose suggestion mode
        case '$':  // other settings
            return;
        default:
            check_text(s, line);
    }
}

bool is_dictionary_folder(const std::string& directory) {
    struct stat info {};
    return stat((directory + "/tolm.dat").c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

int run_pipe(const std::vector<std::string>& args) {
    bool pipe = false;
    bool version = false;
    std::string directory;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-a") {
            pipe = true;
        } else if (arg == "-v" || arg == "-vv") {
            version = true;
        } else if (arg == "-d" || arg.rfind("-d", 0) == 0) {
            std::string value = arg.size() > 2 ? arg.substr(2) : "";
            if (arg.size() == 2 && i + 1 < args.size()) value = args[++i];
            // A value that is not a dictionary's folder names a language: the default serves it.
            directory = is_dictionary_folder(value) ? value : "";
        } else {
            for (const std::string_view option : options_with_value) {
                if (arg == option && i + 1 < args.size()) ++i;
            }
        }
    }
    const std::string banner = std::string(banner_start) + TOLM_VERSION ")\n";
    if (version) {
        std::fputs(banner.c_str(), stdout);
        return 0;
    }
    if (!pipe) {
        std::cerr << "tolmdb pipe: only the -a pipe is offered: give -a\n";
        return 2;
    }
    auto session = std::make_unique<PipeSession>();
    if (!open_suggest_session(directory, session->session)) return 2;
    std::fputs(banner.c_str(), stdout);
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        answer_line(*session, line);
    }
    return 0;
}

}  // namespace tolm
