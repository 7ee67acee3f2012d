// The scan: its search rules, and its screens on a fresh emulated PC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/key_codes.h"
#include "lookup/scan_match.h"
#include "window/session_fixture.h"
#include "window/window_picture.h"

namespace tolm {
namespace {

TEST(ScanMatch, FindsTheTextAsEachKindOfScanRequires) {
    struct Case {
        const char* scan_text;
        const char* gloss;
        int implicit;
        int explicit_;
    };
    const Case cases[] = {
        {"fruit", "a fruit, sweet and round", 1, 1},
        {"fruit", "fruitful", 1, 0},
        {"fruit", "a grapefruit", 1, 0},
        {"fruit", "fruit", 1, 1},
        {"fruit", "ripe fruit", 1, 1},
        {"fruit", "fruit-bearing", 1, 1},
        {"Fruit", "a fruit", 0, 0},
        {"fruit", "a Fruit", 0, 0},
        {"fruit", "a frui", 0, 0},
        {"fruit", "", 0, 0},
        // A first candidate that fails does not hide a later one.
        {"fruit", "fruitful fruit", 1, 1},
        {"fruit", "frump fruits", 1, 0},
        {"New York", "of New York state", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scan_text) + " in " + c.gloss);
        EXPECT_EQ(scan_matches(c.scan_text, c.gloss, ScanKind::implicit_scan), c.implicit);
        EXPECT_EQ(scan_matches(c.scan_text, c.gloss, ScanKind::explicit_scan), c.explicit_);
    }
}

TEST(ScanMatch, RefusesShortLowerCaseTextsAndTheCommonWords) {
    for (const char* text :
         {"ab", "x", "the", "great", "with", "without", "small", "large", "and", "but"}) {
        EXPECT_EQ(scan_text_refused(text), 1) << text;
    }
    for (const char* text : {"US", "A", "The", "abc", "Great", "greater"}) {
        EXPECT_EQ(scan_text_refused(text), 0) << text;
    }
}

// One sound key holds all the entries, so the file keeps them in this order: twenty one-line
// glosses, a split gloss that comes to the last row of the first page, then the ones only an
// implicit scan finds, and glosses no scan for "Zebra" finds.
std::vector<std::string> scan_dictionary() {
    const char* const vowels[] = {"a",  "e",  "i",  "o",  "u",  "aa", "ee", "oo", "ai",
                                  "ea", "oa", "ou", "ei", "oi", "ua", "ia", "ae", "oe",
                                  "ao", "eo", "ui", "au", "eu", "ie", "io", "uo"};
    std::vector<std::string> lines;
    int n = 0;
    const auto add = [&](const std::string& gloss) {
        lines.push_back(std::string("b") + vowels[n++] + "t\t" + gloss + "\t");
    };
    for (int i = 1; i <= 20; ++i) add("Zebra stripe " + std::to_string(i));
    add("Zebra stripe 21, with a gloss long enough that the window shows it on two lines");
    add("Zebra stripe 22");
    add("Zebras grazing");
    add("striped like aZebra");
    add("zebra written small");
    add("an American horse");
    return lines;
}

std::string head(int i) {
    const char* const vowels[] = {"a",  "e",  "i",  "o",  "u",  "aa", "ee", "oo", "ai",
                                  "ea", "oa", "ou", "ei", "oi", "ua", "ia", "ae", "oe",
                                  "ao", "eo", "ui", "au", "eu", "ie", "io", "uo"};
    return std::string("b") + vowels[i - 1] + "t";
}

struct Row {
    std::string head;
    std::string gloss;
};

std::vector<Row> page_rows(const Screen& s) {
    std::vector<Row> rows;
    for (int row = 3; row <= 23; ++row) {
        if (s.text(row, 23, 2) == "..") {
            rows.push_back({"", s.trimmed(row, 23, 30)});
            break;
        }
        const std::string h = s.trimmed(row, 4, 21);
        const std::string g = s.trimmed(row, 25, 50);
        if (h.empty() && g.empty()) break;
        rows.push_back({h, g});
    }
    return rows;
}

using ScanMode = SessionTest;

TEST_F(ScanMode, ListsMatchesPageByPageUntilTheEndOfTheFile) {
    struct Kind {
        ExtendedKey key;
        const char* title;
        int prompt_column;
        const char* prompt;
        // The heads after entry 22 on the second page.
        std::vector<int> implicit_only;
    };
    const Kind kinds[] = {
        {ExtendedKey::up,
         "IMPLICIT SCAN",
         17,
         "Enter a character string to use in the search",
         {23, 24}},
        {ExtendedKey::down, "EXPLICIT SCAN", 20, "Enter a search word to use in the scan.", {}},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.title);
        install(scan_dictionary());
        KeyScript script;
        script.type("bet").enter().press(kind.key).look().type("Zebra").enter();
        // A key other than Esc typed while the scan works is dropped.
        script.while_working(key_for_character('q'));
        script.look().type("x").look().type("x").look().escape().press(ExtendedKey::right).look();
        script.escape();
        EXPECT_EQ(run(script), SessionEnd::closed);
        ASSERT_EQ(script.screens.size(), 5u);

        const Screen& start = script.screens[0];
        EXPECT_EQ(start.character(2, 2), 0xDA);
        EXPECT_EQ(start.character(2, 76), 0xBF);
        EXPECT_EQ(start.character(24, 2), 0xC0);
        EXPECT_EQ(start.character(24, 76), 0xD9);
        EXPECT_EQ(start.character(2, 12), 0xD0);
        EXPECT_EQ(start.character(2, 35), 0xC1);
        EXPECT_EQ(start.character(2, 43), 0xC1);
        EXPECT_EQ(start.character(2, 66), 0xD0);
        EXPECT_EQ(start.text(1, 13, 22), std::string(22, ' '));
        EXPECT_EQ(start.text(6, 33, 13), kind.title);
        EXPECT_EQ(start.trimmed(8, kind.prompt_column, 50), kind.prompt);
        EXPECT_EQ(start.trimmed(10, 19, 50), "On a full window use any key to continue.");
        EXPECT_EQ(start.trimmed(12, 20, 50), "At End of File, enter a new search word-");
        EXPECT_EQ(start.trimmed(13, 23, 50), "or use <ESC> to return to LOOK-UP.");
        EXPECT_EQ(start.trimmed(15, 22, 50), "Hitting <ESC> will abort the search.");
        EXPECT_EQ(start.trimmed(17, 20, 50), "Note: The SCAN search is case-sensitive.");
        EXPECT_TRUE(start.attribute_over(15, 22, 36, 0x1A));
        EXPECT_TRUE(start.attribute_over(17, 20, 40, 0x1F));

        // A full page: twenty one-line matches, then the first line of the split gloss alone on
        // the last row.
        const Screen& full = script.screens[1];
        EXPECT_EQ(full.trimmed(1, 45, 21), "Any key to continue");
        EXPECT_TRUE(full.attribute_over(1, 45, 19, 0x1F));
        EXPECT_EQ(full.trimmed(1, 14, 21), "Zebra");
        const std::vector<Row> page1 = page_rows(full);
        ASSERT_EQ(page1.size(), 21u);
        for (int i = 1; i <= 20; ++i) {
            EXPECT_EQ(page1[i - 1].head, head(i));
            EXPECT_EQ(page1[i - 1].gloss, "Zebra stripe " + std::to_string(i));
        }
        EXPECT_EQ(page1[20].head, head(21));
        const std::string line1 = page1[20].gloss;
        EXPECT_EQ(line1.rfind("Zebra stripe 21,", 0), 0u);
        EXPECT_TRUE(full.attribute_over(3, 4, 3, 0x1E));
        EXPECT_TRUE(full.attribute_over(3, 25, 15, 0x1A));

        // The next page shows the split gloss again, whole, then the rest and the end.
        const Screen& end = script.screens[2];
        EXPECT_EQ(end.trimmed(1, 45, 21), "Awaiting Input");
        const std::vector<Row> page2 = page_rows(end);
        std::vector<Row> expected = {{head(21), line1}, {"", ""}, {head(22), "Zebra stripe 22"}};
        for (const int i : kind.implicit_only) {
            expected.push_back({head(i), i == 23 ? "Zebras grazing" : "striped like aZebra"});
        }
        expected.push_back({"", "..END of FILE.."});
        ASSERT_EQ(page2.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (i == 1) {
                EXPECT_EQ(line1 + " " + page2[1].gloss,
                          "Zebra stripe 21, with a gloss long enough that the window shows it on "
                          "two lines");
                continue;
            }
            EXPECT_EQ(page2[i].head, expected[i].head) << i;
            EXPECT_EQ(page2[i].gloss, expected[i].gloss) << i;
        }
        const int end_row = 3 + static_cast<int>(expected.size()) - 1;
        EXPECT_EQ(end.trimmed(end_row, 23, 30), "..END of FILE..");
        EXPECT_TRUE(end.attribute_over(end_row, 23, 15, 0x1F));

        // Any key clears the page and the entry field for a new scan text.
        const Screen& again = script.screens[3];
        EXPECT_EQ(again.text(1, 14, 21), std::string(21, ' '));
        EXPECT_TRUE(page_rows(again).empty());
        EXPECT_EQ(again.trimmed(1, 45, 21), "Awaiting Input");

        // Leaving redraws the whole window; the look-up state is cleared, so browsing does
        // nothing.
        expect_main_window(script.screens.back(), default_colours);
    }
}

TEST_F(ScanMode, EscStopsAScanAndEveryScanStartsAtTheFirstSlot) {
    install(scan_dictionary());
    KeyScript script;
    script.press(ExtendedKey::up).type("Zebra").enter().while_working(key_for_character(27));
    script.look().type("x").type("Zebras").enter().look().type("x").escape().escape();
    EXPECT_EQ(run(script), SessionEnd::closed);
    ASSERT_EQ(script.screens.size(), 2u);

    // Stopped after the first entry.
    const Screen& aborted = script.screens[0];
    EXPECT_EQ(aborted.trimmed(1, 45, 21), "Awaiting Input");
    const std::vector<Row> rows = page_rows(aborted);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].head, head(1));
    EXPECT_EQ(aborted.trimmed(4, 23, 30), "..SCAN Aborted..");
    EXPECT_TRUE(aborted.attribute_over(4, 23, 16, 0x1F));

    const std::vector<Row> next = page_rows(script.screens[1]);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].head, head(23));
    EXPECT_EQ(next[1].gloss, "..END of FILE..");
}

// Keys typed while the scan works are taken one an entry, each once its entry is done: keys before
// Esc are dropped, and Esc stops the scan behind the entry that took it, so no later match is
// shown, also when the entries in between hold none.
TEST_F(ScanMode, EscTypedWhileTheScanWorksStopsItBehindTheEntryThatTookIt) {
    // Entries 1, 7 and 11 hold "Zebra"; only entry 11 holds "Yak".
    std::vector<std::string> lines;
    for (int i = 1; i <= 11; ++i) {
        const char* gloss = i == 1 ? "Zebra herd" : i == 7 ? "Zebra foal" : "a plain gloss";
        lines.push_back(head(i) + "\t" + (i == 11 ? "Zebra, Yak" : gloss) + "\t");
    }
    struct Case {
        const char* text;
        int dropped;  // keys typed before Esc
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"Zebra", 0, {1}}, {"Zebra", 5, {1}}, {"Zebra", 6, {1, 7}}, {"Zebra", 9, {1, 7}},
        {"Yak", 0, {}},    {"Yak", 9, {}},    {"Yak", 10, {11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " after " + std::to_string(c.dropped));
        install(lines);
        KeyScript script;
        script.press(ExtendedKey::up).type(c.text).enter();
        for (int i = 0; i < c.dropped; ++i) script.while_working(key_for_character('q'));
        script.while_working(key_for_character(27));
        script.look().type("x").escape().escape();
        EXPECT_EQ(run(script), SessionEnd::closed);
        ASSERT_EQ(script.screens.size(), 1u);
        const std::vector<Row> rows = page_rows(script.screens[0]);
        ASSERT_EQ(rows.size(), c.shown.size() + 1);
        for (std::size_t i = 0; i < c.shown.size(); ++i) EXPECT_EQ(rows[i].head, head(c.shown[i]));
        EXPECT_EQ(rows.back().gloss, "..SCAN Aborted..");
    }
}

// A scan is over before Esc can reach it; Esc at a full page stops it there.
TEST_F(ScanMode, EscAtAFullPageStopsTheScan) {
    install(scan_dictionary());
    KeyScript script;
    script.press(ExtendedKey::up).type("Zebra").enter().look().escape().look();
    script.type("x").escape().escape();
    EXPECT_EQ(run(script), SessionEnd::closed);
    ASSERT_EQ(script.screens.size(), 2u);
    EXPECT_EQ(script.screens[0].trimmed(1, 45, 21), "Any key to continue");

    const Screen& aborted = script.screens[1];
    EXPECT_EQ(aborted.trimmed(1, 45, 21), "Awaiting Input");
    const std::vector<Row> rows = page_rows(aborted);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].gloss, "..SCAN Aborted..");
}

TEST_F(ScanMode, RefusedTextsAreNamedAndTheOthersScanned) {
    install(scan_dictionary());
    struct Text {
        const char* text;
        bool refused;
    };
    const Text texts[] = {{"ab", true},    {"x", true},         {"the", true},
                          {"great", true}, {"US", false},       {"A", false},
                          {"The", false},  {"American", false}, {"zebra", false}};
    KeyScript script;
    script.press(ExtendedKey::down);
    for (const Text& t : texts) {
        script.type(t.text).enter().look();
        if (!t.refused) script.type("x");
    }
    script.escape().escape();
    EXPECT_EQ(run(script), SessionEnd::closed);
    ASSERT_EQ(script.screens.size(), std::size(texts));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(texts[i].text);
        const Screen& s = script.screens[i];
        EXPECT_EQ(s.trimmed(1, 45, 21), texts[i].refused ? "Not Valid for SCAN" : "Awaiting Input");
        EXPECT_TRUE(s.attribute_over(1, 45, 14, 0x1F));
    }
    // "American" is stored as a phrase code, so no scan finds it; "zebra" finds the one gloss
    // that has it in lower case.
    EXPECT_EQ(script.screens[7].trimmed(3, 23, 30), "..END of FILE..");
    const std::vector<Row> zebra = page_rows(script.screens[8]);
    ASSERT_EQ(zebra.size(), 2u);
    EXPECT_EQ(zebra[0].head, head(25));
}

}  // namespace
}  // namespace tolm
