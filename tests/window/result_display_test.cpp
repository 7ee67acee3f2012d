// A look-up's result in the window, browsing through the candidates, and entries that do not fit
// the window's fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "window/session_fixture.h"
#include "window/window_picture.h"

namespace tolm {
namespace {

// All five words are filed under one sound key, so they are read together, in this order.
const std::vector<std::string> dictionary = {
    "bat\ta flying animal\tbats",
    "bet\tto risk money on an outcome\tbets|betting",
    "bit\ta tiny piece\tbits",
    "beat\tto strike again and again\tbeats|beaten|beating",
    "boat\ta vessel that carries people or goods across water, kept afloat by its hull\tboats",
};
const char* const boat_gloss =
    "a vessel that carries people or goods across water, kept afloat by its hull";

// The forms shown in the left panel, top down, up to the first empty row.
std::vector<std::string> panel_forms(const Screen& s) {
    std::vector<std::string> forms;
    for (int row = 7; row <= 17 && !s.trimmed(row, 14, 21).empty(); ++row) {
        forms.push_back(s.trimmed(row, 14, 21));
    }
    return forms;
}

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

using ResultDisplay = SessionTest;

TEST_F(ResultDisplay, AFreshResultShowsMarkerFormsGlossAndTheNextWord) {
    install(dictionary);
    KeyScript script;
    script.type("bet").enter().look().type("boots").enter().look().escape();
    EXPECT_EQ(run(script), SessionEnd::closed);
    ASSERT_EQ(script.screens.size(), 2u);

    const Screen& exact = script.screens[0];
    EXPECT_EQ(exact.text(1, 38, 3), "***");
    EXPECT_TRUE(exact.attribute_over(1, 38, 3, 0x1A));
    EXPECT_EQ(exact.text(1, 45, 21), "bet" + std::string(18, ' '));
    EXPECT_TRUE(exact.attribute_over(1, 45, 3, 0x1F));
    EXPECT_EQ(exact.text(3, 14, 52), "bet" + std::string(49, ' '));
    EXPECT_TRUE(exact.attribute_over(3, 14, 3, 0x1A));
    EXPECT_EQ(exact.trimmed(4, 14, 52), " to risk money on an outcome");
    EXPECT_TRUE(exact.attribute_over(4, 15, 27, 0x1A));
    EXPECT_EQ(exact.trimmed(5, 14, 52), "");
    EXPECT_EQ(sorted(panel_forms(exact)), (std::vector<std::string>{"bets", "betting"}));
    EXPECT_TRUE(exact.attribute_over(7, 14, 4, 0x1A));
    EXPECT_EQ(exact.text(20, 13, 22), " bit" + std::string(18, ' '));
    EXPECT_TRUE(exact.attribute_over(20, 13, 22, 0x4E));
    // The window around the result is as it was drawn.
    EXPECT_EQ(exact.text(19, 13, 22), "   Next Browse Word   ");
    EXPECT_EQ(exact.character(18, 12), 0xC7);

    // A result chosen by its score: the form that scored beside the marker, its entry below,
    // the gloss split over two rows without the blank at the break.
    const Screen& scored = script.screens[1];
    EXPECT_EQ(scored.text(1, 38, 3), "** ");
    EXPECT_EQ(scored.trimmed(1, 45, 21), "boats");
    EXPECT_EQ(scored.trimmed(3, 14, 52), "boat");
    const std::string first = scored.trimmed(4, 15, 51);
    const std::string second = scored.trimmed(5, 15, 51);
    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(second.empty());
    EXPECT_EQ(first + " " + second, boat_gloss);
    EXPECT_EQ(panel_forms(scored), (std::vector<std::string>{"boats"}));
    // The cleared areas hold nothing of the previous result.
    EXPECT_EQ(scored.trimmed(8, 14, 21), "");
    // The next word of the last entry is the first entry's.
    EXPECT_EQ(scored.trimmed(20, 14, 21), "bat");
}

TEST_F(ResultDisplay, BrowsingStepsThroughTheEntriesAndWrapsAtBothEnds) {
    install(dictionary);
    KeyScript script;
    script.type("bet").enter();
    // bit, beat, boat, then round to bat; back to boat, beat.
    for (int i = 0; i < 4; ++i) script.press(ExtendedKey::right).look();
    script.press(ExtendedKey::left).look().type("4").look();
    script.type("6").look();
    script.type("boat").enter().look().type("6").look().escape();
    EXPECT_EQ(run(script), SessionEnd::closed);
    ASSERT_EQ(script.screens.size(), 9u);

    struct Step {
        const char* head;
        const char* next;
        const char* row1;
    };
    const Step steps[] = {
        {"bit", "beat", "5  "}, {"beat", "boat", "5  "}, {"boat", "bat", "5  "},
        {"bat", "bet", "5  "},  {"boat", "bat", "5  "},  {"beat", "boat", "5  "},
        {"boat", "bat", "5  "}, {"boat", "bat", "***"},  {"bat", "bet", "5  "},
    };
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const Screen& s = script.screens[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.trimmed(3, 14, 52), steps[i].head);
        EXPECT_EQ(s.trimmed(20, 14, 21), steps[i].next);
        EXPECT_EQ(s.text(1, 38, 3), steps[i].row1);
    }
    // The first browse step puts the number of entries and "Browse Mode" on row 1; later steps
    // leave row 1 alone, until a new look-up counts again.
    for (const int i : {0, 3, 5, 8}) {
        const Screen& s = script.screens[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.text(1, 45, 21), "Browse Mode" + std::string(10, ' '));
        EXPECT_TRUE(s.attribute_over(1, 45, 11, 0x1F));
        EXPECT_TRUE(s.attribute_over(1, 38, 3, 0x1A));
    }
    EXPECT_EQ(script.screens[7].trimmed(1, 45, 21), "boat");

    // The entry at the end of the buffer spans three slots: browsing back from the first entry
    // shows it from its head slot, its gloss split over rows 4 and 5 without the blank at the
    // break.
    const Screen& boat = script.screens[4];
    const std::string first = boat.trimmed(4, 15, 51);
    const std::string second = boat.trimmed(5, 15, 51);
    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(second.empty());
    EXPECT_EQ(first + " " + second, boat_gloss);
    EXPECT_EQ(panel_forms(boat), (std::vector<std::string>{"boats"}));
}

TEST_F(ResultDisplay, ASingleEntryBrowsesToItselfWithAnEmptyNextWord) {
    install({"knife\ta tool for cutting\tknives"});
    KeyScript script;
    script.type("nife").enter().look().press(ExtendedKey::right).look().escape();
    EXPECT_EQ(run(script), SessionEnd::closed);
    ASSERT_EQ(script.screens.size(), 2u);
    for (const Screen& s : script.screens) {
        EXPECT_EQ(s.trimmed(3, 14, 52), "knife");
        EXPECT_EQ(s.text(20, 13, 22), std::string(22, ' '));
    }
    EXPECT_EQ(script.screens[1].text(1, 38, 3), "1  ");
}

TEST_F(ResultDisplay, ExtraFormsAndLongFormsStayInsideTheLeftPanel) {
    // Fourteen forms besides the head word, all but one longer than the panel's 21 columns.
    const std::string head = "abcdefghijklmnopqrst";
    const char* const suffixes[] = {"s",  "es", "ed",   "er",   "ers",  "ing",   "ings",
                                    "ly", "al", "ally", "ness", "ment", "ments", "able"};
    std::string forms;
    for (const char* s : suffixes) forms += (forms.empty() ? "" : "|") + head + s;
    install({head + "\ta made-up word with many long forms\t" + forms,
             "abcdefghijklmnopqrsu\tanother made-up word\t"});
    KeyScript script;
    script.type(head).enter().look().escape();
    EXPECT_EQ(run(script), SessionEnd::closed);
    ASSERT_EQ(script.screens.size(), 1u);
    const Screen& s = script.screens[0];

    // Rows 7 to 16 show ten forms, cut to the panel's width; row 17 counts the rest.
    std::vector<std::string> all;
    for (const char* suffix : suffixes) all.push_back((head + suffix).substr(0, 21));
    for (int row = 7; row <= 16; ++row) {
        const std::string shown = s.trimmed(row, 14, 21);
        EXPECT_NE(std::find(all.begin(), all.end(), shown), all.end()) << row << " " << shown;
    }
    EXPECT_EQ(s.trimmed(17, 14, 21), "... and 4 more");
    // The divider, the rule, the caption and the next-word field are untouched.
    for (int row = 7; row <= 17; ++row) EXPECT_EQ(s.character(row, 35), 0xB3) << row;
    EXPECT_EQ(s.character(18, 12), 0xC7);
    EXPECT_EQ(s.text(18, 13, 22), std::string(22, static_cast<char>(0xC4)));
    EXPECT_EQ(s.character(18, 35), 0xB4);
    EXPECT_EQ(s.text(19, 13, 22), "   Next Browse Word   ");
    EXPECT_EQ(s.trimmed(20, 14, 21), "abcdefghijklmnopqrsu");
    EXPECT_EQ(s.character(20, 35), 0xB3);
    EXPECT_TRUE(s.attribute_over(20, 13, 22, 0x4E));
}

}  // namespace
}  // namespace tolm
