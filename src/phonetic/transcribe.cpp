#include "phonetic/transcribe.h"

#include <cstdint>
#include <initializer_list>

#include "phonetic/char_ranks.h"
#include "phonetic/symbols.h"

namespace tolm {

namespace {

// 1 when text begins with prefix; text is NUL-terminated, so a shorter text fails at its NUL.
int starts(const char* text, const char* prefix) {
    for (; *prefix != '\0'; ++prefix, ++text) {
        if (*prefix != *text) return 0;
    }
    return 1;
}

// 1 when c is one of the characters of list; never for NUL.
int one_of(char c, const char* list) {
    if (c == '\0') return 0;
    for (; *list != '\0'; ++list) {
        if (*list == c) return 1;
    }
    return 0;
}

// A work copy of the word that every step edits in place, with its length kept beside it so that
// no step scans for the end; positions past its end hold nothing. letters notes the lower-case
// letters of the word as it came: a step whose letters it lacks has nothing to do, since no
// step writes a c, h, q or z, and only the q step writes a w.
struct Work {
    char w[transcribe_word_max + 1];
    int n;
    std::uint32_t letters;

    bool has(char letter) const { return (letters >> (letter - 'a') & 1U) != 0; }

    char at(int i) const { return i >= 0 && i < n ? w[i] : '\0'; }
    const char* from(int i) const { return i <= n ? w + i : w + n; }
    int begins(const char* text) const { return starts(w, text); }
    // 0-based index of the first occurrence of text (two or more characters), or -1.
    int find(const char* text) const {
        for (int s = 0; s + 1 < n; ++s) {
            if (w[s] == text[0] && w[s + 1] == text[1] && starts(w + s + 2, text + 2)) return s;
        }
        return -1;
    }
    // Writes text over the characters from i on; the length never changes.
    void overlay(int i, const char* text) {
        for (; i < n && *text != '\0'; ++i, ++text) w[i] = *text;
    }
};

// Leads whose follower letter is silent, and the follower of each.
constexpr char double_leads[] = {
    sym::com, sym::con, sym::in,    sym::en,   sym::non, sym::un,  sym::int_,  sym::out, sym::st,
    sym::mis, sym::pos, sym::trans, sym::over, sym::par, sym::per, sym::under, sym::tr,  sym::pl,
    'g',      'w',      'r',        sym::col,  sym::kol, sym::sup, sym::sin,   '\0'};
constexpr char double_followers[] = "mnnnnntttsssrrrrrlhhhllpn";
constexpr CharRanks double_lead_rank = char_ranks(double_leads);

void silence_doubled_letter(Work& k) {
    const int lead = double_lead_rank(k.w[0]);
    if (lead != 0 && k.at(1) == double_followers[lead - 1]) k.w[1] = sym::silent;
}

// The letters after which each first letter is silent: kn, pn, ps, pt, mn, gn, tn, cz, eu.
const char* silent_first_before(char first) {
    switch (first) {
        case 'k':
        case 'm':
        case 'g':
            return "n";
        case 'p':
            return "nst";
        case 't':
            return "s";
        case 'c':
            return "z";
        case 'e':
            return "u";
        default:
            return "";
    }
}

void silence_first_letter(Work& k) {
    const char second = k.at(1);
    if (one_of(second, silent_first_before(k.at(0)))) k.w[0] = second;
}

void replace_digraphs(Work& k) {
    const bool any = ((k.has('p') || k.has('c')) && k.has('h')) ||
                     (k.has('d') && (k.has('j') || k.has('g'))) || (k.has('w') && k.has('r'));
    if (!any) return;
    int i = 0;
    while (i + 1 < k.n) {
        const char a = k.w[i];
        const char b = k.w[i + 1];
        char to = '\0';
        if (a == 'p' && b == 'h') {
            to = 'f';
        } else if (a == 'd' && (b == 'j' || b == 'g')) {
            to = 'j';
        } else if (a == 'w' && b == 'r') {
            to = 'r';
        } else if (a == 'c' && b == 'h') {
            to = sym::ch;
        }
        if (to == '\0') {
            ++i;
            continue;
        }
        k.w[i] = to;
        k.w[i + 1] = sym::silent;
        i += 2;
    }
}

void replace_q(Work& k) {
    if (!k.has('q')) return;
    for (int i = 0; i < k.n; ++i) {
        if (k.w[i] != 'q') continue;
        k.w[i] = 'k';
        if (i == 0 && k.at(1) == 'u' && k.at(3) != 'u') k.w[1] = 'w';
    }
}

void soften_caes(Work& k) {
    if (k.w[0] == 'c' && (k.begins("caes") || k.begins("caec"))) k.w[0] = 's';
}

void replace_c(Work& k) {
    if (!k.has('c')) return;
    for (int i = 0; i < k.n; ++i) {
        if (k.w[i] == 'c') k.w[i] = one_of(k.at(i + 1), "izey") ? 's' : 'k';
    }
}

void silence_h_after_r(Work& k) {
    if (!k.has('h')) return;
    const int r = k.find("rh");
    if (r < 0) return;
    const int h = r + 1;
    if (!starts(k.from(h + 1), "ood") && !starts(k.from(h + 1), "ead")) k.w[h] = sym::silent;
}

int soft_g(const Work& k) {
    if (k.at(1) == 'y' || k.begins("gis")) return 1;
    if (starts(k.from(1), "in") && !one_of('m', k.from(1))) return 1;
    return k.at(1) == 'e' && one_of(k.at(2), "mnors");
}

// The lead symbol a first symbol merges into; built from the merges in order, so that the first
// merge that names a symbol wins.
struct Merge {
    char from;
    char to;
};
constexpr Merge merges[] = {
    {sym::en, sym::in},   {sym::col, sym::kol},  {sym::phr, sym::fr},  {sym::phl, sym::fl},
    {sym::cl, sym::kl},   {sym::phas, sym::fas}, {sym::dys, sym::dis}, {sym::des, sym::dis},
    {sym::cyn, sym::sen}, {sym::syn, sym::sen},  {sym::cin, sym::sen}, {sym::cen, sym::sen},
    {sym::sin, sym::sen}, {sym::chr, sym::kr},
};

struct MergeTable {
    char to[256];
};

constexpr MergeTable merge_table() {
    MergeTable t{};
    for (const Merge& m : merges) {
        char& to = t.to[static_cast<unsigned char>(m.from)];
        if (to == '\0') to = m.to;
    }
    return t;
}
constexpr MergeTable merged_lead = merge_table();

void first_place_rules(Work& k) {
    struct Lead {
        const char* begins;
        const char* overlay;
    };
    static constexpr char ch_l[] = {sym::ch, 'l', '\0'};
    static constexpr char kr_silent[] = {sym::kr, sym::silent, '\0'};
    static constexpr char kl_silent[] = {sym::kl, sym::silent, '\0'};
    static constexpr char app_silent[] = {sym::app, sym::silent, '\0'};
    static constexpr char sk_silent[] = {sym::sk, sym::silent, '\0'};
    static constexpr Lead leads[] = {
        {"kr", kr_silent}, {ch_l, kl_silent}, {"ap", app_silent},
        {"sk", sk_silent}, {"isl", "i-"},     {"aisl", "i--"},
    };

    if (k.at(0) == 'g') {
        if (soft_g(k)) k.w[0] = 'j';
        return;
    }
    const char to = merged_lead.to[static_cast<unsigned char>(k.w[0])];
    if (to != '\0') {
        k.w[0] = to;
        return;
    }
    switch (k.w[0]) {
        case 'k':
        case sym::ch:
        case 'a':
        case 's':
        case 'i':
            break;
        default:
            return;
    }
    for (const Lead& l : leads) {
        if (k.begins(l.begins)) {
            k.overlay(0, l.overlay);
            return;
        }
    }
}

void replace_later_z(Work& k) {
    if (!k.has('z')) return;
    for (int i = 1; i < k.n; ++i) {
        if (k.w[i] == 'z') k.w[i] = 's';
    }
}

void vowel_w(Work& k) {
    if (!k.has('w') && !k.has('q')) return;
    int m = 1;
    while (m < k.n && k.w[m] != 'w') ++m;
    if (m >= k.n) return;
    const char before = k.at(m - 1);
    const char after = k.at(m + 1);
    if (after == 'h' || after == 'a' || (after == 'e' && k.at(0) != 'a')) return;
    const char* around = k.from(m - 1);
    if (starts(around, "awo") || starts(around, "ewi") || starts(around, "ewo")) return;
    if (one_of(before, "aoe") || after == 'n') {
        k.w[m] = 'u';
    } else if (k.begins("two") || k.begins("ans") || k.begins("sword")) {
        k.w[m] = sym::silent;
    }
}

void replace_gh(Work& k) {
    if (!k.has('h')) return;
    if (k.n == 8 && k.begins("laughter")) {
        k.w[3] = 'f';
        k.w[4] = sym::silent;
        return;
    }
    const int i = k.find("gh");
    if (i < 0) return;
    const char before = k.at(i - 1);
    const char after = k.at(i + 2);
    static constexpr char gh_as_f_leads[] = {'s', 'k', 'l', 'r', 't', sym::tr, sym::in, '\0'};
    if (after == 't') {
        k.overlay(i, "tee");
    } else if (!k.begins("sou") && before == 'u' && k.at(0) != '\0' &&
               one_of(k.w[0], gh_as_f_leads)) {
        k.overlay(i, "f-");
    } else if (before == 'a' && (after == 'a' || after == 'e')) {
        k.w[i + 1] = sym::silent;
    } else if (!k.begins("pig") && !k.begins("big") && one_of(before, "aeiou")) {
        // Cuts the gh: the tail and its NUL move two places to the front.
        for (int j = i; j + 2 <= k.n; ++j) k.w[j] = k.w[j + 2];
        k.n -= 2;
    }
}

void silence_ohn(Work& k) {
    if (!k.has('h')) return;
    const int o = k.find("ohn");
    if (o >= 0) k.w[o + 1] = sym::silent;
}

void drop_final_h(Work& k) {
    if (!k.has('h')) return;
    for (const char vowel : {'a', 'o'}) {
        if (k.n >= 2 && k.w[k.n - 2] == vowel && k.w[k.n - 1] == 'h') k.w[--k.n] = '\0';
    }
}

constexpr CharRanks consonant_rank = char_ranks(consonant_alphabet);

// Draws the full code (the symbols that are not silent, a run of one symbol as one) and, beside
// it, the consonant code (the first symbol and the consonants of the rest).
void draw_codes(const Work& k, PhoneticCode& consonant_code, PhoneticCode& full_code) {
    const char* const w = k.w;
    const int length = k.n;
    std::size_t n = 0;
    std::size_t c = 0;
    if (length > 0) {
        full_code[n++] = w[0];
        consonant_code[c++] = w[0];
    }
    // Without branches on the symbols, which no predictor guesses: every symbol is written, and
    // the ends move on only for those drawn.
    char before = length > 0 ? w[0] : '\0';
    for (int i = 1; i < length && n + 1 < phonetic_code_size; ++i) {
        const char symbol = w[i];
        const std::size_t drawn = symbol != sym::silent && symbol != before ? 1 : 0;
        before = symbol;
        full_code[n] = symbol;
        consonant_code[c] = symbol;
        n += drawn;
        c += drawn & (consonant_rank(symbol) != 0 ? 1 : 0);
    }
    full_code[n] = '\0';
    consonant_code[c] = '\0';
}

// The bit of each lower-case letter in Work::letters; 0 for every other byte.
struct LetterBits {
    std::uint32_t bit[256];
};

constexpr LetterBits letter_bit_table() {
    LetterBits t{};
    for (int c = 'a'; c <= 'z'; ++c) t.bit[c] = 1U << (c - 'a');
    return t;
}
constexpr LetterBits letter_bits = letter_bit_table();

// The key's symbols of a drawn code as draw_codes draws it: the first symbol and the next two
// consonants, stopping there; the full code's cut at 21 symbols holds for them too.
SoundKey draw_key(const Work& k) {
    const char* const w = k.w;
    const int length = k.n;
    char code[4] = {};
    if (length == 0) return make_sound_key(code);
    code[0] = w[0];
    int c = 1;
    std::size_t n = 1;
    char before = w[0];
    for (int i = 1; i < length && n + 1 < phonetic_code_size && c < 3; ++i) {
        const char symbol = w[i];
        const bool drawn = symbol != sym::silent && symbol != before;
        before = symbol;
        if (!drawn) continue;
        ++n;
        if (consonant_rank(symbol) != 0) code[c++] = symbol;
    }
    return make_sound_key(code);
}

// Copies word into a work copy and applies every rule in order.
void apply_rules(const char* word, Work& k) {
    int n = 0;
    std::uint32_t letters = 0;
    for (; n < static_cast<int>(transcribe_word_max) && word[n] != '\0'; ++n) {
        k.w[n] = word[n];
        letters |= letter_bits.bit[static_cast<unsigned char>(word[n])];
    }
    k.w[n] = '\0';
    k.n = n;
    k.letters = letters;

    silence_doubled_letter(k);
    silence_first_letter(k);
    replace_digraphs(k);
    replace_q(k);
    soften_caes(k);
    replace_c(k);
    silence_h_after_r(k);
    first_place_rules(k);
    replace_later_z(k);
    vowel_w(k);
    replace_gh(k);
    silence_ohn(k);
    drop_final_h(k);
}

}  // namespace

void transcribe_word(const char* word, PhoneticCode& consonant_code, PhoneticCode& full_code) {
    Work k;
    apply_rules(word, k);
    draw_codes(k, consonant_code, full_code);
}

SoundKey transcribe_key(const char* word) {
    Work k;
    apply_rules(word, k);
    return draw_key(k);
}

}  // namespace tolm
