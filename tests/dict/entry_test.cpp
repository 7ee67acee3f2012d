#include "dict/entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tolm {
namespace {

// Lays content into slots as the file does: bytes 30-31 and 60-61 are slot headers.
std::vector<Byte> layout(const std::vector<Byte>& content, int slots, char tens = '1',
                         char units = '0') {
    std::vector<Byte> bytes(slot_size * 4 + entry_read_span, 0);
    std::size_t at = 0;
    for (const Byte b : content) {
        if (at == 30 || at == 60) at += 2;
        bytes.at(at++) = b;
    }
    if (slots >= 2) bytes[30] = static_cast<Byte>(tens);
    if (slots == 3) bytes[60] = static_cast<Byte>(units);
    return bytes;
}

std::vector<Byte> content(const std::string& word, const std::string& gloss,
                          const std::vector<Byte>& codes) {
    std::vector<Byte> c(word.begin(), word.end());
    c.push_back(0);
    c.insert(c.end(), gloss.begin(), gloss.end());
    c.push_back(0);
    c.insert(c.end(), codes.begin(), codes.end());
    return c;
}

Byte group(int page, int mode) {
    return static_cast<Byte>(225 + 6 * page + mode);
}

class EntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* page0[] = {"s", "ed", "ies", "ing", ".1", ".4", "ingness", ".9", "went"};
        for (std::size_t i = 0; i < std::size(page0); ++i) {
            std::strcpy(table.entries[i], page0[i]);
        }
        std::strcpy(table.entries[225], "er");
    }

    std::vector<std::string> forms(const std::vector<Byte>& entry, int display) {
        const int count = expand_entry(scratch, table, entry.data(), display);
        std::vector<std::string> out;
        const char* p = scratch.form_list;
        for (int i = 0; i < count; ++i, p += std::strlen(p) + 1) out.emplace_back(p);
        return out;
    }

    SuffixTable table{};
    EntryScratch scratch{};
};

using Forms = std::vector<std::string>;

TEST_F(EntryTest, SizesAndCodeStart) {
    const auto one = layout(content("cat", "a pet", {}), 1);
    EXPECT_EQ(entry_size(one.data()), 30);
    EXPECT_EQ(code_start(one.data()), 0);
    const auto two = layout(content("walk", "to go on foot", {group(0, 0), 0, code_end}), 2);
    EXPECT_EQ(entry_size(two.data()), 60);
    EXPECT_EQ(code_start(two.data()), 19);
    const auto three = layout(content("walk", std::string(40, 'g'), {group(0, 0), 0}), 3, '9');
    EXPECT_EQ(entry_size(three.data()), 90);
    EXPECT_EQ(code_start(three.data()), 48);  // content 46 lies at 48 behind the header
}

TEST_F(EntryTest, Expansion) {
    struct Case {
        const char* what;
        std::vector<Byte> entry;
        int display;
        Forms expected;
    };
    const Case cases[] = {
        {"no codes", layout(content("cat", "a pet", {}), 1), 1, {"cat"}},
        {"prefix code written out",
         layout(content("\x7D"
                        "tie",
                        "", {}),
                1),
         1,
         {"untie"}},
        {"prefix code kept",
         layout(content("\x7D"
                        "tie",
                        "", {}),
                1),
         0,
         {"\x7D"
          "tie"}},
        {"mode 0 appends",
         layout(content("walk", "", {group(0, 0), 0, 1, code_end}), 1),
         1,
         {"walk", "walks", "walked"}},
        {"mode 1 replaces",
         layout(content("carry", "", {group(0, 1), 2, code_end}), 1),
         1,
         {"carry", "carries"}},
        {"mode 3 on two letters",
         layout(content("go", "", {group(0, 3), 8, code_end}), 1),
         1,
         {"go", "went"}},
        {"mode 5 doubles",
         layout(content("stop", "", {group(0, 5), 1, 3, code_end}), 1),
         1,
         {"stop", "stopped", "stopping"}},
        {"mode 5 on a lone prefix code",
         layout(content("\x7D", "", {group(0, 5), 1, code_end}), 1),
         1,
         {"un", "unned"}},
        {"mode 5 on a lone prefix code, display 0",
         layout(content("\x7D", "", {group(0, 5), 1, code_end}), 1),
         0,
         {"\x7D",
          "\x7D"
          "ned"}},
        {"second page",
         layout(content("walk", "", {group(1, 0), 0, code_end}), 1),
         1,
         {"walk", "walker"}},
        {"compound",
         layout(content("add up", "", {code_compound, group(0, 0), 0, 1, code_end}), 1),
         1,
         {"add up", "adds up", "added up"}},
        {"compound with a hyphen",
         layout(content("x-ray", "", {code_compound, group(0, 0), 0, code_end}), 1),
         1,
         {"x-ray", "xs-ray"}},
        {"compound without separator ends",
         layout(content("cat", "", {code_compound, group(0, 0), 0, code_end}), 1),
         1,
         {"cat"}},
        {"SuperMod under mode 1",
         layout(content("bake", "", {group(0, 1), 4, code_end}), 1),
         1,
         {"bake", "bakes", "baked", "baking"}},
        {"SuperMod in a compound",
         layout(content("add up", "", {code_compound, group(0, 0), 5, code_end}), 1),
         1,
         {"add up", "adds up", "added up", "adding up"}},
        {"capitals applied",
         layout(content("nasa", "", {code_capitals_1, code_end}), 1),
         1,
         {"NASA"}},
        {"capital code in display 0 adds nothing",
         layout(content("nasa", "", {code_capitals_1, code_end}), 1),
         0,
         {"nasa"}},
        {"capitals after forms",
         layout(content("new york", "", {group(0, 0), 0, code_capitals_2}), 1),
         1,
         {"New York", "New Yorks"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(forms(c.entry, c.display), c.expected) << c.what;
        EXPECT_EQ(scratch.forms_cut, 0) << c.what;
    }
}

TEST_F(EntryTest, GroupRunsAcrossTheSlotHeader) {
    // The code region starts at 26; suffix bytes at 27..29 go on at 32, past the header "1\0".
    std::vector<Byte> codes{group(0, 0), 0, 1, 3, 0, 1, code_end};
    const auto entry = layout(content("walk", std::string(20, 'g'), codes), 2);
    ASSERT_EQ(entry[30], '1');
    EXPECT_EQ(forms(entry, 1), (Forms{"walk", "walks", "walked", "walking", "walks", "walked"}));
}

TEST_F(EntryTest, GlossAcrossSlotsAndBreak) {
    const std::string gloss(70, 'a');
    struct Case {
        std::vector<Byte> entry;
        std::string gloss;
        int gloss_break;
    };
    const std::string g75 = std::string(25, 'x') + " " + std::string(49, 'y');
    const Case cases[] = {
        {layout(content("cat", "a pet", {}), 1), "a pet", 0},
        {layout(content("cat", std::string(40, 'b'), {}), 2), std::string(40, 'b'), 0},
        {layout(content("cat", g75, {}), 3, '2', '5'), g75, 25},
        {layout(content("cat", g75, {}), 3, '9', '5'), g75, 0},
        {layout(content("cat", "~" + std::string("tilde"), {}), 1), "tilde", 0},
        {layout(content(std::string(25, 'w'), "", {}), 1), "", 0},
    };
    for (const Case& c : cases) {
        extract_gloss(scratch, c.entry.data());
        EXPECT_EQ(scratch.gloss_text, c.gloss);
        EXPECT_EQ(scratch.gloss_break, c.gloss_break);
    }
}

TEST_F(EntryTest, CapitalClass) {
    const struct {
        std::vector<Byte> codes;
        int capital;
    } cases[] = {
        {{group(0, 0), 0, code_end}, 0},
        {{group(0, 0), 0, code_capitals_1}, 1},
        {{code_capitals_2, code_end}, 2},
        {{group(0, 0), 0, code_capitals_3, code_end}, 3},
        {{}, 0},
    };
    for (const auto& c : cases) {
        const auto entry = layout(content("word", "gloss", c.codes), 1);
        EXPECT_EQ(capital_class(entry.data(), gloss_start(entry.data()), 30), c.capital);
    }
}

TEST_F(EntryTest, DamagedEntriesStopSafely) {
    // A SuperMod reference with a number outside 1..6 is noted and ends the expansion.
    const auto bad = layout(content("walk", "", {group(0, 0), 0, 7, 1}), 1);
    EXPECT_EQ(forms(bad, 1), (Forms{"walk", "walks"}));
    EXPECT_STREQ(scratch.bad_supermod, ".9");

    // Suffix bytes behind a code of the fifth page (a capital code in display 0) are not read
    // from beyond the table.
    const auto page4 = layout(content("walk", "", {code_capitals_2, 3, 3}), 1);
    EXPECT_EQ(forms(page4, 0), (Forms{"walk"}));

    // Forms that would overrun the form list are left out whole.
    std::vector<Byte> many{group(0, 0)};
    for (int i = 0; i < 60; ++i) many.push_back(6);
    const auto big = layout(content(std::string(21, 'w'), "", many), 3, '9');
    const Forms got = forms(big, 1);
    EXPECT_EQ(scratch.forms_cut, 1);
    ASSERT_GT(got.size(), 1u);
    EXPECT_EQ(got.back(), std::string(21, 'w') + "ingness");
    std::size_t used = 0;
    for (const auto& f : got) used += f.size() + 1;
    EXPECT_LE(used, form_list_size);
}

}  // namespace
}  // namespace tolm
