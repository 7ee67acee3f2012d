#include "lookup/candidate_search.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lookup_fixture.h"

namespace tolm {
namespace {

TEST(Scoring, VowelWeights) {
    struct Case {
        const char* code;
        int weight;
    };
    for (const Case& c : {Case{"kat", 21}, Case{"kot", 28}, Case{"bo", 46}, Case{"k", 0},
                          Case{"", 0}, Case{"a", 10}}) {
        EXPECT_EQ(vowel_weight(c.code), c.weight) << c.code;
    }
}

TEST(Scoring, ScoreOfACandidate) {
    LookupState s{};
    copy_text("kat", s.typed_full_code);
    copy_text("kot", s.candidate_full_code);
    s.typed_vowel_weight = vowel_weight(s.typed_full_code);
    EXPECT_EQ(score_candidate(s, 0), 87);
    EXPECT_EQ(score_candidate(s, 1), 67);
    copy_text("kat", s.candidate_full_code);
    EXPECT_EQ(score_candidate(s, 0), 100);
}

TEST(LookupState, ResetKeepsTheSelectionAndTexts) {
    LookupState s{};
    s.pass1_count = 5;
    s.pass2_count = 2;
    s.match_state = match_close;
    s.second_try = 1;
    s.kom_kon_flag = 1;
    s.previous_key = 9;
    s.entry_count = 3;
    s.selected_slot = 4;
    s.selected_form = 2;
    copy_text("chosen", s.chosen_form);
    copy_text("next", s.next_browse_word);
    copy_text("ab", s.first_try_prefix);
    reset_lookup(s);
    EXPECT_EQ(s.pass1_count + s.pass2_count + s.match_state + s.second_try + s.kom_kon_flag +
                  s.previous_key + s.entry_count,
              0);
    EXPECT_EQ(s.selected_slot, 4);
    EXPECT_EQ(s.selected_form, 2);
    EXPECT_STREQ(s.chosen_form, "chosen");
    EXPECT_STREQ(s.next_browse_word, "next");
    EXPECT_STREQ(s.first_try_prefix, "ab");
}

class Search : public LookupFixture {};

TEST_F(Search, ExactMatches) {
    open({
        "walk	to go on foot	walks|walked|walking",
        "walks	a path	",
        "combat	a fight	combats",
        "phone	a device	phones|phoned",
        "mystery	a puzzle	mysteries",
    });
    struct Case {
        const char* typed;
        std::int16_t match;
        const char* head;
        int form;
        const char* chosen;
    };
    const Case cases[] = {
        // A head word beats an earlier entry that has the word as a form.
        {"walks", match_exact, "walks", 0, "walks"},
        {"walked", match_exact, "walk", 2, "walked"},
        {"phoned", match_exact, "phone", 2, "phoned"},
        // A word typed with "kom" is found, but only as close.
        {"kombat", match_close,
         "\x5B"
         "bat",
         0, "combat"},
        {"kombats", match_close,
         "\x5B"
         "bat",
         1, "combats"},
        // Found exactly only after respelling: close.
        {"mistery", match_close, "mystery", 0, "mystery"},
        {"fone", match_close, "phone", 0, "phone"},
    };
    for (const Case& c : cases) {
        const LookupState& s = look(c.typed);
        EXPECT_EQ(s.match_state, c.match) << c.typed;
        EXPECT_EQ(head_of(s.selected_slot), c.head) << c.typed;
        EXPECT_EQ(s.selected_form, c.form) << c.typed;
        EXPECT_STREQ(s.chosen_form, c.chosen) << c.typed;
    }
}

TEST_F(Search, ScoredMatchesAndPasses) {
    open({
        "cat	a pet	cats",
        "cot	a bed	cots",
        "mystery	a puzzle	",
        "understand	to grasp	understands",
    });
    // "kot" transcribes like "cot": a form of the same codes scores 100.
    const LookupState& cot = look("kot");
    EXPECT_EQ(cot.match_state, match_close);
    EXPECT_EQ(head_of(cot.selected_slot), "cot");
    EXPECT_EQ(cot.best_score, 100);

    // Equal best scores keep the earlier form: "kit" is as far from "cat" as from "cot".
    const LookupState& kit = look("kit");
    EXPECT_EQ(head_of(kit.selected_slot), "cat");
    EXPECT_EQ(kit.pass2_count, 0);

    // Nothing found on the first try: its slots are dropped, and the respelled word's pass
    // fills the buffer from slot 0.
    const LookupState& mistery = look("mistery");
    EXPECT_EQ(mistery.pass1_count, 0);
    EXPECT_GT(mistery.pass2_count, 0);
    EXPECT_EQ(mistery.selected_slot, 0);

    // Nothing anywhere.
    const LookupState& none = look("zzz");
    EXPECT_EQ(none.match_state, match_none);
    EXPECT_EQ(none.pass1_count + none.pass2_count, 0);
}

TEST_F(Search, SecondTryWithTheSameKeyRescoresTheFirstSlots) {
    // "bartin" respells to "bartign": the g comes after the three symbols of the key.
    open({"barton	a name	"});
    const LookupState& s = look("bartin");
    EXPECT_EQ(s.second_try, 1);
    EXPECT_EQ(s.sound_key, s.previous_key);
    EXPECT_EQ(s.pass1_count, 1);
    EXPECT_EQ(s.pass2_count, 0);
    EXPECT_NE(s.match_state, match_none);
    EXPECT_STREQ(s.word_text, "bartign");
}

TEST_F(Search, VariantOrderDecidesBetweenEqualScores) {
    // Nothing under b-k-t; "bak" under the two-symbol key b-k and "ba" with its form "bak" under
    // the one-symbol key b. Both forms "bak" score the same: the two-symbol key is read first.
    open({"ba	a sound	bak", "bak	a word	"});
    const LookupState& s = look("bakt");
    EXPECT_EQ(head_of(s.selected_slot), "bak");
    EXPECT_EQ(s.selected_form, 0);
}

TEST_F(Search, LeastTailStopsLaterFormsWithALargerTail) {
    // "bikeet" (b-k-t, tail 0) scores low but sets the least tail to 0, so "bak" (tail 1) in the
    // variant slots behind it is not scored, though it would score higher.
    open({"bikeet	a word	", "bak	a word	"});
    KeyRecorder recorder;
    session->lookup.trace = &recorder;
    const LookupState& s = look("bakt");
    session->lookup.trace = nullptr;
    EXPECT_EQ(head_of(s.selected_slot), "bikeet");
    EXPECT_EQ(s.least_tail, 0);
    const std::pair<std::string, std::string> bak{"bak", "tail"};
    EXPECT_NE(std::find(recorder.skipped.begin(), recorder.skipped.end(), bak),
              recorder.skipped.end());
}

TEST_F(Search, BufferFull) {
    // 650 entries under the key of b-k-t fill the buffer past 600 slots.
    std::vector<std::string> lines;
    const char* vowels = "aeiou";
    for (int i = 0; i < 650; ++i) {
        std::string w = "b";
        w += vowels[i % 5];
        w += 'k';
        w += vowels[(i / 5) % 5];
        w += 't';
        for (int n = i / 25; n > 0; n /= 5) w += vowels[n % 5];
        lines.push_back(w + "\tx\t");
    }
    open(lines);
    const LookupState& scored = look("bkt");
    EXPECT_EQ(scored.pass1_count, 600);
    EXPECT_EQ(scored.match_state, match_buffer_full);
    EXPECT_EQ(scored.second_try, 0);

    const LookupState& exact = look("bakat");
    EXPECT_EQ(exact.match_state, match_exact);
}

}  // namespace
}  // namespace tolm
