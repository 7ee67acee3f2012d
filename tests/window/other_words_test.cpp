// The other words on a fresh emulated PC: the frame lists what the suggestion engine gives for
// the last typed word, a pick becomes the window's look-up result, and Esc leaves the window as
// it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dict/dictionary_walk.h"
#include "suggest/suggest.h"
#include "support/commonness_file.h"
#include "window/other_words.h"
#include "window/session_fixture.h"
#include "window/window_picture.h"

namespace tolm {
namespace {

// "led" is a form of "lead" and a head word of its own under the same key: the look-up of "led"
// takes the head word, while the suggestions name it as a form of "lead". "taught" lies under
// the key of "teach", which a look-up of "taught" does not read.
const std::vector<std::string> dictionary = {
    "bet\tto risk money on an outcome\tbets|betting",
    "bat\ta flying animal\tbats",
    "bit\ta tiny piece\tbits",
    "but\ton the other hand\t",
    "Boston\ta city in Massachusetts\t",
    "lead\tto show the way\tleads|led|leading",
    "led\ta diode that gives light\tleds",
    "teach\tto show how to do something\tteaches|taught|teaching|teacher",
};

// Where the frame lists a suggestion: its number, its form, and its head word in brackets.
constexpr int first_row = 7;
constexpr int number_column = 16;
constexpr int form_column = 19;
constexpr int head_column = 41;
constexpr int row_left = 15;
constexpr int row_width = 49;

class OtherWordsTest : public SessionTest {
  protected:
    void SetUp() override { install(dictionary); }

    // What the suggestion engine gives for word on the same file, run directly.
    // With the side file beside the dictionary when with_commonness.
    std::vector<Suggestion> engine(const char* word, bool with_commonness = false) {
        DictionaryFile file;
        EXPECT_EQ(open_dictionary(database().string(), file), "");
        const auto work = std::make_unique<SuggestWork>();
        Commonness common;
        if (with_commonness) {
            const std::string side = (database().parent_path() / commonness_file_name).string();
            open_commonness(common, file.files, side.c_str(), *file.db, database().c_str(),
                            work->buffer.slots, sizeof work->buffer.slots);
            EXPECT_GE(common.handle, 0);
        }
        Suggester suggester{*file.db, file.files, *work, &common};
        Suggestion found[other_words_max];
        const int n = suggest(suggester, word, found, other_words_max);
        close_commonness(common, file.files);
        return {found, found + n};
    }
};

// The frame lists the engine's suggestions in order, each numbered, the head word beside a form
// of another word, the first highlighted.
void expect_listed(const Screen& frame, const std::vector<Suggestion>& expected) {
    EXPECT_EQ(frame.trimmed(5, 14, 51), std::string(20, ' ') + "OTHER WORDS");
    for (int i = 0; i < other_words_max; ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        const int row = first_row + i;
        if (i >= static_cast<int>(expected.size())) {
            EXPECT_EQ(frame.trimmed(row, row_left, row_width), "");
            continue;
        }
        const Suggestion& s = expected[static_cast<std::size_t>(i)];
        EXPECT_EQ(frame.text(row, number_column, 1), std::to_string(i + 1));
        EXPECT_EQ(frame.trimmed(row, form_column, head_column - form_column), s.form);
        const std::string head =
            std::string(s.head) == s.form ? "" : "(" + std::string(s.head) + ")";
        EXPECT_EQ(frame.trimmed(row, head_column, row_left + row_width - head_column), head);
        EXPECT_EQ(frame.attribute_over(row, row_left, row_width, default_colours.field), i == 0);
    }
}

// Cells outside the frame's rectangle (rows 3 to 20, columns 13 to 65) are those of before, but
// for the joints of the window's rules, which become plain edges of the window's frame.
void expect_outside_frame_unchanged(const Screen& before, const Screen& frame) {
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            if (row >= 3 && row <= 20 && column >= 13 && column <= 65) continue;
            if ((row == 6 && (column == 12 || column == 66)) || (row == 18 && column == 12)) {
                EXPECT_EQ(frame.character(row, column), 0xBA) << row << " " << column;
                continue;
            }
            EXPECT_EQ(frame.character(row, column), before.character(row, column))
                << row << " " << column;
            EXPECT_EQ(frame.attribute(row, column), before.attribute(row, column))
                << row << " " << column;
        }
    }
}

// After Esc the word shown before the key is still the one the take key takes.
TEST_F(OtherWordsTest, TheFrameListsTheEngineSuggestionsAndEscLeavesTheWindowAsItWas) {
    struct Case {
        const char* what;
        const char* word;
        KeyScript before;  // what is done before the key
        KeyStroke key;
        bool browsed;
        bool found;
    };
    const KeyStroke question = key_for_character('?');
    Case cases[] = {
        {"after a look-up", "bett", KeyScript().type("bett").enter(), question, false, true},
        {"F2 too", "bett", KeyScript().type("bett").enter(), extended_key(ExtendedKey::f2, 0),
         false, true},
        {"a head word named beside its form", "ledd", KeyScript().type("ledd").enter(), question,
         false, true},
        {"after a look-up that found nothing", "bxt", KeyScript().type("bxt").enter(), question,
         false, false},
        {"after browsing, for the word typed", "bett",
         KeyScript().type("bett").enter().press(ExtendedKey::right), question, true, true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Suggestion> expected = engine(c.word);
        ASSERT_GE(expected.size(), 2u);
        c.before.look().press(c.key).look().escape().look().type("\t");
        if (!c.found) c.before.escape();
        EXPECT_EQ(run(c.before), c.found ? SessionEnd::taken : SessionEnd::closed);
        ASSERT_EQ(c.before.screens.size(), 3u);
        const Screen& before = c.before.screens[0];
        const Screen& frame = c.before.screens[1];
        expect_listed(frame, expected);
        expect_outside_frame_unchanged(before, frame);
        EXPECT_EQ(c.before.screens[2].cells, before.cells);
        const std::string shown =
            !c.found ? "" : before.trimmed(c.browsed ? 3 : 1, c.browsed ? 14 : 45, 21);
        EXPECT_EQ(program.taken_word, shown);
    }
}

// With the commonness side file beside the dictionary, read through the emulated PC's files, the
// frame still lists what the engine gives, now ranked by it.
TEST_F(OtherWordsTest, TheFrameRanksByTheSideFileBesideTheDictionary) {
    const std::vector<Suggestion> plain = engine("bxt");
    ASSERT_GE(plain.size(), 2u);
    write_file(database().parent_path() / commonness_file_name,
               commonness_bytes(database().string(), {{plain[0].head, 0x70}}));
    const std::vector<Suggestion> expected = engine("bxt", true);
    ASSERT_EQ(expected.size(), plain.size());
    EXPECT_STRNE(expected[0].form, plain[0].form);
    KeyScript script;
    script.type("bxt").enter().press(key_for_character('?')).look().escape().escape();
    EXPECT_EQ(run(script), SessionEnd::closed);
    ASSERT_EQ(script.screens.size(), 1u);
    expect_listed(script.screens[0], expected);
}

// A pick is looked up as if typed: the entry line shows it, the result is its entry, browsing
// goes on from there and the take key takes it.
TEST_F(OtherWordsTest, APickBecomesTheLookUpResult) {
    struct Case {
        const char* what;
        const char* word;
        std::vector<KeyStroke> pick;
        int picked;
        const char* gloss;  // of the picked entry
    };
    const auto up = extended_key(ExtendedKey::up, 0);
    const auto down = extended_key(ExtendedKey::down, 0);
    const auto enter = key_for_character('\r');
    const std::vector<Case> cases = {
        {"a digit", "bett", {key_for_character('2')}, 1, nullptr},
        {"Up wraps to the last, Down back to the first, Enter picks",
         "bett",
         {up, down, enter},
         0,
         nullptr},
        {"the form of another head word than the look-up's",
         "ledd",
         {key_for_character('1')},
         0,
         "to show the way"},
        {"a form the look-up of the form does not reach",
         "tuaght",
         {key_for_character('1')},
         0,
         "to show how to do something"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Suggestion> expected = engine(c.word);
        ASSERT_GT(expected.size(), static_cast<std::size_t>(c.picked));
        const Suggestion& s = expected[static_cast<std::size_t>(c.picked)];
        KeyScript script;
        script.type(c.word).enter().type("?");
        for (const KeyStroke& k : c.pick) script.press(k);
        script.look().press(ExtendedKey::right).look().type("\t");
        EXPECT_EQ(run(script), SessionEnd::taken);
        ASSERT_EQ(script.screens.size(), 2u);
        const Screen& result = script.screens[0];
        EXPECT_EQ(result.trimmed(1, 14, 21), s.form);
        EXPECT_EQ(result.text(1, 38, 3), "***");
        EXPECT_EQ(result.trimmed(1, 45, 21), s.form);
        EXPECT_EQ(result.trimmed(3, 14, 21), s.head);
        if (c.gloss != nullptr) {
            EXPECT_EQ(result.trimmed(4, 15, 51), c.gloss);
        }
        // The window under the frame is back: the help beside the result.
        EXPECT_EQ(result.trimmed(8, 38, 26), "LOOK-UP: Enter word & <CR>");
        // Browsing goes on from the pick: to the next browse word it showed, if any.
        const Screen& browsed = script.screens[1];
        const std::string next = result.trimmed(20, 14, 21);
        EXPECT_EQ(browsed.trimmed(3, 14, 21), next.empty() ? std::string(s.head) : next);
        EXPECT_EQ(browsed.trimmed(1, 45, 21), "Browse Mode");
        EXPECT_EQ(program.taken_word, browsed.trimmed(3, 14, 21));
    }
}

// The two entries of the homograph case really differ for the plain look-up.
TEST_F(OtherWordsTest, ThePlainLookUpOfThePickedFormsLandsElsewhere) {
    KeyScript script;
    script.type("led").enter().look().type("taught").enter().look().escape();
    EXPECT_EQ(run(script), SessionEnd::closed);
    ASSERT_EQ(script.screens.size(), 2u);
    EXPECT_EQ(script.screens[0].trimmed(4, 15, 51), "a diode that gives light");
    EXPECT_EQ(script.screens[1].text(1, 38, 3), " ? ");
}

TEST_F(OtherWordsTest, UpAndDownMoveTheHighlight) {
    KeyScript script;
    script.type("bett").enter().type("?").press(ExtendedKey::down).press(ExtendedKey::down);
    script.look().press(ExtendedKey::up).look().escape().escape();
    EXPECT_EQ(run(script), SessionEnd::closed);
    ASSERT_EQ(script.screens.size(), 2u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(script.screens[0].attribute_over(first_row + i, row_left, row_width,
                                                   default_colours.field),
                  i == 2)
            << i;
        EXPECT_EQ(script.screens[1].attribute_over(first_row + i, row_left, row_width,
                                                   default_colours.field),
                  i == 1)
            << i;
    }
}

TEST_F(OtherWordsTest, TheKeyDoesNothingBeforeALookUpAndAfterAScan) {
    KeyScript script;
    script.look()
        .type("?")
        .press(ExtendedKey::f2)
        .look()
        .type("bett")
        .enter()
        .press(ExtendedKey::up)
        .escape()
        .look()
        .type("?")
        .look()
        .escape();
    EXPECT_EQ(run(script), SessionEnd::closed);
    ASSERT_EQ(script.screens.size(), 4u);
    expect_main_window(script.screens[1], default_colours);
    EXPECT_EQ(script.screens[1].cells, script.screens[0].cells);
    EXPECT_EQ(script.screens[3].cells, script.screens[2].cells);
}

TEST_F(OtherWordsTest, AWordWithNoSuggestionsSaysSoAndAnyKeyCloses) {
    ASSERT_TRUE(engine("kitchen").empty());
    KeyScript script;
    script.type("bet").enter().type("kitchen").enter().look().type("?").look().type("x").look();
    script.escape();
    EXPECT_EQ(run(script), SessionEnd::closed);
    ASSERT_EQ(script.screens.size(), 3u);
    const Screen& frame = script.screens[1];
    EXPECT_EQ(frame.trimmed(5, 14, 51), std::string(20, ' ') + "OTHER WORDS");
    EXPECT_EQ(frame.trimmed(11, 14, 51), std::string(18, ' ') + "No other words");
    for (int row = first_row; row < first_row + other_words_max; ++row) {
        if (row != 11) {
            EXPECT_EQ(frame.trimmed(row, row_left, row_width), "") << row;
        }
    }
    expect_outside_frame_unchanged(script.screens[0], frame);
    EXPECT_EQ(script.screens[2].cells, script.screens[0].cells);
}

}  // namespace
}  // namespace tolm
