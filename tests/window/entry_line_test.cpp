// The entry line on a fresh emulated PC: keys in, the result, the text and the field out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calls/key_codes.h"
#include "calls/program_data.h"
#include "calls/screen.h"
#include "pc/pc.h"
#include "window/colour_scheme.h"
#include "window/entry_line.h"
#include "window/key_script.h"
#include "window/window.h"

namespace tolm {
namespace {

using Keys = std::vector<KeyStroke>;

// Takes the left sequence by value and appends the right one, so cases can chain sequences such as
// typed("ab") + esc + esc while the shared constants below stay unchanged.
Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each byte becomes the stroke key_for_character gives for it. The cast to uint8_t keeps bytes
// above 0x7F from turning negative, and control characters such as "\r" go through the same path
// as letters.
Keys typed(const std::string& text) {
    Keys keys;
    for (const char c : text) keys.push_back(key_for_character(static_cast<std::uint8_t>(c)));
    return keys;
}

// Wraps one extended key in a one-element sequence so that it joins typed sequences with +.
// Leaving shift_flags at its default presses the key with no shift state.
Keys key(ExtendedKey k, std::uint8_t shift_flags = 0) {
    return {extended_key(k, shift_flags)};
}

// Enter, Esc and Backspace are built from their control characters, just like typed text.
const Keys enter = typed("\r");
const Keys esc = typed("\x1b");
const Keys backspace = typed("\b");

class EntryLineTest : public ::testing::Test {
  protected:
    // The screen is cleared in the window attribute, then the field gets "previous" and the marker
    // "***" in the text attribute. Each case can then tell whether the entry line blanked or kept
    // them.
    EntryLineTest() {
        reset_pc(pc, "/nonexistent/bin");
        load_program_data(pc);
        read_video_mode(pc);
        // Scheme T tells the window's attribute (6Eh) from the text attribute (6Ah).
        apply_colour_option(scheme, 'T');
        set_clear_attribute(pc, scheme.window_attribute);
        clear_box(pc, 0, 0, 24, 79);
        write_at(pc, entry_field_row, entry_field_left, "previous", text_attribute(scheme));
        write_at(pc, entry_field_row, marker_column, "***", text_attribute(scheme));
    }

    // All keys are queued before the script is installed. The text buffer is filled with '#', so
    // any byte the entry line does not write stays visible. used_up fails the check when keys
    // remain, which means the entry line returned before reading them.
    EntryResult read(const Keys& keys, int mode, KeyScript& script) {
        for (const KeyStroke& k : keys) script.press(k);
        script.install(pc);
        std::fill(std::begin(text), std::end(text), '#');
        const EntryResult result = read_entry_line(pc, scheme, text, mode);
        EXPECT_TRUE(script.used_up());
        return result;
    }

    // Reads 21 cells from column 14 and drops trailing blanks and NULs. Entered "Hello World "
    // therefore reads back as "Hello World".
    std::string field() const { return capture(pc).trimmed(entry_field_row, 14, 21); }
    std::string marker() const { return capture(pc).text(entry_field_row, marker_column, 3); }

    // Members are built in declaration order, so holder must stay declared before pc. Otherwise pc
    // would bind to an empty pointer.
    std::unique_ptr<Pc> holder = std::make_unique<Pc>();
    Pc& pc = *holder;
    ColourScheme scheme = default_colour_scheme;
    // Refilled with '#' before every read.
    char text[entry_text_size + 2];
};

struct EntryCase {
    const char* what;
    int mode;
    Keys keys;
    EntryResult result;
    // The text when a word was entered; the key code in its first byte for a browse or scan key.
    std::string text;
    // What the field on screen shows after the read, with trailing blanks and NULs trimmed.
    std::string field;
};

TEST_F(EntryLineTest, FollowsTheEditingRules) {
    const std::string previous = "previous";
    const EntryCase cases[] = {
        {"Esc on an empty field", lookup_mode, esc, exit_session, "", previous},
        {"Esc drops the word, a second Esc ends", lookup_mode, typed("ab") + esc + esc,
         exit_session, "", ""},
        {"Enter first blanks the field", lookup_mode, enter + esc, exit_session, "", ""},
        {"Backspace first blanks the field", lookup_mode, backspace + esc, exit_session, "", ""},
        {"a digit cannot begin a word", lookup_mode, typed("5") + esc, exit_session, "", ""},
        {"Right browses", lookup_mode, key(ExtendedKey::right), browse_key, "\x1c", previous},
        {"Left browses", lookup_mode, key(ExtendedKey::left), browse_key, "\x1d", previous},
        {"'4' browses", lookup_mode, typed("4"), browse_key, "4", previous},
        {"'6' browses", lookup_mode, typed("6"), browse_key, "6", previous},
        {"Up scans", lookup_mode, key(ExtendedKey::up), scan_key, "\x1e", previous},
        {"Down scans", lookup_mode, key(ExtendedKey::down), scan_key, "\x1f", previous},
        {"'8' scans", lookup_mode, typed("8"), scan_key, "8", previous},
        {"'2' scans", lookup_mode, typed("2"), scan_key, "2", previous},
        {"'?' asks for other words", lookup_mode, typed("?"), other_words_key, "#", previous},
        {"F2 asks for other words", lookup_mode, key(ExtendedKey::f2), other_words_key, "#",
         previous},
        {"'?' and F2 after a letter are ignored", lookup_mode,
         typed("a?") + key(ExtendedKey::f2) + typed("b") + enter, word_entered, "ab", "ab"},
        {"'?' is no command in search-text mode", search_text_mode, typed("?a") + enter,
         word_entered, "a", "a"},
        {"'6' after a letter is ignored", lookup_mode, typed("a6b") + enter, word_entered, "ab",
         "ab"},
        {"the command keys are no commands in search-text mode", search_text_mode,
         key(ExtendedKey::up) + typed("8246") + key(ExtendedKey::right) + typed("a") + enter,
         word_entered, "a", "a"},
        {"the 21st character ends the word", lookup_mode, typed("abcdefghijklmnopqrstu"),
         word_entered, "abcdefghijklmnopqrstu", "abcdefghijklmnopqrstu"},
        {"look-up mode lower-cases and keeps trailing blanks", lookup_mode,
         typed("Hello World ") + enter, word_entered, "hello world ", "Hello World"},
        {"search-text mode keeps the case and drops trailing blanks", search_text_mode,
         typed("Hello World  ") + enter, word_entered, "Hello World", "Hello World"},
        {"Backspace erases", lookup_mode, typed("abc") + backspace + backspace + typed("x") + enter,
         word_entered, "ax", "ax"},
        {"Backspace to an empty field, then Esc", lookup_mode,
         typed("ab") + backspace + backspace + esc, exit_session, "", ""},
        {"Delete drops the word", lookup_mode,
         typed("ab") + key(ExtendedKey::del) + typed("c") + enter, word_entered, "c", "c"},
        {"an unknown extended key is ignored", lookup_mode,
         typed("a") + key(ExtendedKey::f1, shift_alt) + typed("b") + enter, word_entered, "ab",
         "ab"},
        {"apostrophes, hyphens and blanks go on a word, other characters not", lookup_mode,
         typed("o'Ne.il-x 1y") + enter, word_entered, "o'neil-x y", "o'Neil-x y"},
    };
    // Each case gets a fresh KeyScript. The screen is redrawn at the end of the loop body, so no
    // case sees the field of the one before.
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.what);
        KeyScript script;
        const EntryResult result = read(c.keys, c.mode, script);
        EXPECT_EQ(result, c.result);
        // A word leaves a NUL-terminated text and a blanked marker. Every other result leaves the
        // marker as "***".
        if (result == word_entered) {
            EXPECT_EQ(std::string(text), c.text);
            EXPECT_EQ(marker(), "   ");
        } else {
            // For browse, scan and other-words results, only the first byte carries the key. For
            // example, Right gives 0x1C, and other_words_key expects '#' because the text is left
            // untouched. exit_session checks no text.
            if (result != exit_session) {
                EXPECT_EQ(text[0], c.text[0]);
                // No NUL is written behind the key.
                EXPECT_EQ(text[1], '#');
            }
            EXPECT_EQ(marker(), "***");
        }
        EXPECT_EQ(field(), c.field);
        // Fresh field for the next case.
        set_clear_attribute(pc, scheme.window_attribute);
        clear_box(pc, 0, 0, 24, 79);
        write_at(pc, entry_field_row, entry_field_left, "previous", text_attribute(scheme));
        write_at(pc, entry_field_row, marker_column, "***", text_attribute(scheme));
    }
}

// The look is taken while the program waits for Enter, after "abc" and one Backspace.
TEST_F(EntryLineTest, EchoesInTheClearedFieldAndKeepsTheCursorBehindTheWord) {
    KeyScript script;
    script.type("abc").press(backspace[0]).look().enter();
    script.install(pc);
    ASSERT_EQ(read_entry_line(pc, scheme, text, lookup_mode), word_entered);
    ASSERT_EQ(script.screens.size(), 1u);
    const Screen& typing = script.screens[0];
    // The field spans 21 columns: "ab" plus 19 blanks. The cursor sits at column 16, which is 14
    // plus the two characters kept.
    EXPECT_EQ(typing.text(1, 14, 21), "ab" + std::string(19, ' '));
    EXPECT_EQ(typing.cursor.row, 1);
    EXPECT_EQ(typing.cursor.column, 16);
    // Typed characters take the cleared cells' attribute; the blanked marker the text attribute.
    const Screen after = capture(pc);
    // 0x6E is scheme T's window attribute and 0x6A its text attribute, so each check tells which
    // of the two a cell received. Columns 38 to 40 hold the marker.
    EXPECT_TRUE(after.attribute_over(1, 14, 21, 0x6E));
    EXPECT_EQ(after.text(1, 38, 3), "   ");
    EXPECT_TRUE(after.attribute_over(1, 38, 3, 0x6A));
}

}  // namespace
}  // namespace tolm
