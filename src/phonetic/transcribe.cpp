#include "phonetic/transcribe.h"

#include "phonetic/symbols.h"
#include "phonetic/text.h"

namespace tolm {

namespace {

// A work copy of the word that every step edits in place; positions past its end hold nothing.
struct Work {
    char w[transcribe_word_max + 1];

    int length() const { return text_length(w); }
    char at(int i) const { return i >= 0 && i < length() ? w[i] : '\0'; }
    const char* from(int i) const { return i <= length() ? w + i : w + length(); }
    int begins(const char* text) const { return has_prefix(text, w); }
    // 0-based index of the first occurrence of text, or -1.
    int find(const char* text) const { return find_pattern(text, w) - 1; }
};

int one_of(char c, const char* list) {
    return char_pos(c, list) != 0 ? 1 : 0;
}

// Leads whose follower letter is silent; looked up with char_pos, so kept as parallel texts.
const char double_leads[] = {
    sym::com, sym::con, sym::in,    sym::en,   sym::non, sym::un,  sym::int_,  sym::out, sym::st,
    sym::mis, sym::pos, sym::trans, sym::over, sym::par, sym::per, sym::under, sym::tr,  sym::pl,
    'g',      'w',      'r',        sym::col,  sym::kol, sym::sup, sym::sin,   '\0'};
const char double_followers[] = "mnnnnntttsssrrrrrlhhhllpn";

void silence_doubled_letter(Work& k) {
    const int lead = char_pos(k.w[0], double_leads);
    if (lead != 0 && k.at(1) == double_followers[lead - 1]) k.w[1] = sym::silent;
}

void silence_first_letter(Work& k) {
    static const char firsts[] = "kpppmgtce";
    static const char seconds[] = "nnstnnszu";
    for (int i = 0; firsts[i] != '\0'; ++i) {
        if (k.at(0) == firsts[i] && k.at(1) == seconds[i]) {
            k.w[0] = k.w[1];
            return;
        }
    }
}

void replace_digraphs(Work& k) {
    static const char pairs[] = "phdjdgwrch";
    static const char replacements[] = "f-j-j-r-!-";
    int i = 0;
    while (k.at(i) != '\0' && k.at(i + 1) != '\0') {
        int matched = 0;
        for (int p = 0; pairs[p] != '\0'; p += 2) {
            if (k.w[i] == pairs[p] && k.w[i + 1] == pairs[p + 1]) {
                k.w[i] = replacements[p];
                k.w[i + 1] = replacements[p + 1];
                matched = 1;
                break;
            }
        }
        i += matched ? 2 : 1;
    }
}

void replace_q(Work& k) {
    for (int i = 0; k.w[i] != '\0'; ++i) {
        if (k.w[i] != 'q') continue;
        k.w[i] = 'k';
        if (i == 0 && k.at(1) == 'u' && k.at(3) != 'u') k.w[1] = 'w';
    }
}

void soften_caes(Work& k) {
    if (k.begins("caes") || k.begins("caec")) k.w[0] = 's';
}

void replace_c(Work& k) {
    for (int i = 0; k.w[i] != '\0'; ++i) {
        if (k.w[i] == 'c') k.w[i] = one_of(k.at(i + 1), "izey") ? 's' : 'k';
    }
}

void silence_h_after_r(Work& k) {
    const int r = k.find("rh");
    if (r < 0) return;
    const int h = r + 1;
    if (!has_prefix("ood", k.from(h + 1)) && !has_prefix("ead", k.from(h + 1))) {
        k.w[h] = sym::silent;
    }
}

int soft_g(const Work& k) {
    if (k.at(1) == 'y' || k.begins("gis")) return 1;
    if (has_prefix("in", k.from(1)) && char_pos('m', k.from(1)) == 0) return 1;
    return k.at(1) == 'e' && one_of(k.at(2), "mnors");
}

void first_place_rules(Work& k) {
    struct Merge {
        const char* from;
        char to;
    };
    static const char dys_des[] = {sym::dys, sym::des, '\0'};
    static const char to_sen[] = {sym::cyn, sym::syn, sym::cin, sym::cen, sym::sin, '\0'};
    static const char en[] = {sym::en, '\0'};
    static const char col[] = {sym::col, '\0'};
    static const char phr[] = {sym::phr, '\0'};
    static const char phl[] = {sym::phl, '\0'};
    static const char cl[] = {sym::cl, '\0'};
    static const char phas[] = {sym::phas, '\0'};
    static const char chr[] = {sym::chr, '\0'};
    static const Merge merges[] = {
        {en, sym::in},    {col, sym::kol},     {phr, sym::fr},     {phl, sym::fl}, {cl, sym::kl},
        {phas, sym::fas}, {dys_des, sym::dis}, {to_sen, sym::sen}, {chr, sym::kr},
    };
    struct Lead {
        const char* begins;
        const char* overlay;
    };
    static const char ch_l[] = {sym::ch, 'l', '\0'};
    static const char kr_silent[] = {sym::kr, sym::silent, '\0'};
    static const char kl_silent[] = {sym::kl, sym::silent, '\0'};
    static const char app_silent[] = {sym::app, sym::silent, '\0'};
    static const char sk_silent[] = {sym::sk, sym::silent, '\0'};
    static const Lead leads[] = {
        {"kr", kr_silent}, {ch_l, kl_silent}, {"ap", app_silent},
        {"sk", sk_silent}, {"isl", "i-"},     {"aisl", "i--"},
    };

    if (k.at(0) == 'g') {
        if (soft_g(k)) k.w[0] = 'j';
        return;
    }
    for (const Merge& m : merges) {
        if (k.at(0) != '\0' && char_pos(k.w[0], m.from) != 0) {
            k.w[0] = m.to;
            return;
        }
    }
    for (const Lead& l : leads) {
        if (k.begins(l.begins)) {
            overlay_text(k.w, l.overlay);
            return;
        }
    }
}

void replace_later_z(Work& k) {
    for (int i = 1; k.at(i) != '\0'; ++i) {
        if (k.w[i] == 'z') k.w[i] = 's';
    }
}

void vowel_w(Work& k) {
    const int found = char_pos('w', k.from(1));
    if (found == 0) return;
    const int m = found;
    const char before = k.at(m - 1);
    const char after = k.at(m + 1);
    if (after == 'h' || after == 'a' || (after == 'e' && k.at(0) != 'a')) return;
    const char* around = k.from(m - 1);
    if (has_prefix("awo", around) || has_prefix("ewi", around) || has_prefix("ewo", around)) return;
    if (one_of(before, "aoe") || after == 'n') {
        k.w[m] = 'u';
    } else if (k.begins("two") || k.begins("ans") || k.begins("sword")) {
        k.w[m] = sym::silent;
    }
}

void replace_gh(Work& k) {
    if (same_text(k.w, "laughter")) {
        k.w[3] = 'f';
        k.w[4] = sym::silent;
        return;
    }
    const int i = k.find("gh");
    if (i < 0) return;
    const char before = k.at(i - 1);
    const char after = k.at(i + 2);
    static const char gh_as_f_leads[] = {'s', 'k', 'l', 'r', 't', sym::tr, sym::in, '\0'};
    if (after == 't') {
        overlay_text(k.w + i, "tee");
    } else if (!k.begins("sou") && before == 'u' && k.at(0) != '\0' &&
               one_of(k.w[0], gh_as_f_leads)) {
        overlay_text(k.w + i, "f-");
    } else if (before == 'a' && (after == 'a' || after == 'e')) {
        k.w[i + 1] = sym::silent;
    } else if (!k.begins("pig") && !k.begins("big") && one_of(before, "aeiou")) {
        cut_front(k.w + i, 2);
    }
}

void silence_ohn(Work& k) {
    const int o = k.find("ohn");
    if (o >= 0) k.w[o + 1] = sym::silent;
}

void drop_final_h(Work& k) {
    if (has_suffix("ah", k.w)) k.w[k.length() - 1] = '\0';
    if (has_suffix("oh", k.w)) k.w[k.length() - 1] = '\0';
}

void draw_full_code(const Work& k, PhoneticCode& full_code) {
    std::size_t n = 0;
    if (k.w[0] != '\0') full_code[n++] = k.w[0];
    for (int i = 1; k.w[i] != '\0' && n + 1 < phonetic_code_size; ++i) {
        if (k.w[i] != sym::silent && k.w[i] != k.w[i - 1]) full_code[n++] = k.w[i];
    }
    full_code[n] = '\0';
}

void draw_consonant_code(const PhoneticCode& full_code, PhoneticCode& consonant_code) {
    std::size_t n = 0;
    if (full_code[0] != '\0') consonant_code[n++] = full_code[0];
    for (int i = 1; full_code[0] != '\0' && full_code[i] != '\0'; ++i) {
        if (char_pos(full_code[i], consonant_alphabet) != 0) consonant_code[n++] = full_code[i];
    }
    consonant_code[n] = '\0';
}

}  // namespace

void transcribe_word(const char* word, PhoneticCode& consonant_code, PhoneticCode& full_code) {
    Work k{};
    copy_text(word, k.w);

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

    draw_full_code(k, full_code);
    draw_consonant_code(full_code, consonant_code);
}

}  // namespace tolm
