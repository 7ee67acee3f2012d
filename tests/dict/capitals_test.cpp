#include "dict/capitals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolm {
namespace {

// Forms as a NUL-separated list, the way form lists are stored.
std::string pack(const std::vector<std::string>& forms) {
    std::string out;
    for (const std::string& f : forms) out += f + '\0';
    return out;
}

std::vector<std::string> unpack(const std::string& packed, std::size_t count) {
    std::vector<std::string> out;
    const char* p = packed.c_str();
    for (std::size_t i = 0; i < count; ++i) {
        out.emplace_back(p);
        p += out.back().size() + 1;
    }
    return out;
}

struct Case {
    int capital_class;
    std::vector<std::string> forms;
    std::vector<std::string> capitalised;
};

TEST(Capitals, Classes) {
    const Case cases[] = {
        // Class 1: all capitals in the first form only; first letters when there is a blank;
        // the letter behind the first hyphen otherwise.
        {1, {"nasa", "nasas"}, {"NASA", "nasas"}},
        {1, {"new york", "new yorks"}, {"New york", "New yorks"}},
        {1, {"x-ray", "x-rays"}, {"x-Ray", "x-Rays"}},
        {1, {"o'k"}, {"O\007K"}},  // an apostrophe is no letter: its bit 32 goes too
        // Class 2: every letter behind the first two separators, in every form.
        {2, {"new york city", "new york cities"}, {"New York City", "New York Cities"}},
        {2, {"o'neil", "o'neils"}, {"O'Neil", "O'Neils"}},
        {2, {"jean-paul"}, {"Jean-Paul"}},
        {2, {"paris", "parises"}, {"Paris", "Parises"}},
        // Class 3: name particles.
        {3, {"mcabc"}, {"McAbc"}},
        {3, {"macabc"}, {"MacAbc"}},
        {3, {"van abc"}, {"van Abc"}},
        {3, {"da abc"}, {"da Abc"}},
        {3, {"abc d'abc"}, {"Abc d'Abc"}},
        {3, {"abc de abc"}, {"Abc de Abc"}},
        {3, {"dinah"}, {"DiNah"}},
        {3, {"auf abc"}, {"auf Abc"}},
        {3, {"eggs abc"}, {"eggs Abc"}},
        {3, {"mcabc", "mcabcs"}, {"McAbc", "mcabcs"}},
        {3, {"abc xyz", "abcs xyz"}, {"Abc Xyz", "Abcs xyz"}},
        {3, {"abc"}, {"abc"}},
        // Nothing for another class.
        {4, {"abc"}, {"abc"}},
        {0, {"abc"}, {"abc"}},
    };
    for (const Case& c : cases) {
        std::string packed = pack(c.forms);
        capitalise_forms(packed.data(), c.capital_class, static_cast<int>(c.forms.size()));
        EXPECT_EQ(unpack(packed, c.forms.size()), c.capitalised)
            << "class " << c.capital_class << " " << c.forms[0];
    }
}

TEST(Capitals, CountZeroChangesNothing) {
    for (int capital_class = 1; capital_class <= 3; ++capital_class) {
        std::string packed = pack({"new york"});
        capitalise_forms(packed.data(), capital_class, 0);
        EXPECT_EQ(packed, pack({"new york"}));
    }
}

TEST(Capitals, PositionsOfTheFirstFormStayInsideShorterForms) {
    // The second separator of the first form lies past the end of the short second form: the
    // form behind it must not be touched.
    std::string packed = pack({"ab cd ef", "ab", "zzzzzzzz"});
    capitalise_forms(packed.data(), 2, 2);
    EXPECT_EQ(unpack(packed, 3), (std::vector<std::string>{"Ab Cd Ef", "Ab", "zzzzzzzz"}));

    // A blank behind a separator is not turned into a NUL that would split the list.
    std::string doubled = pack({"a  b", "c"});
    capitalise_forms(doubled.data(), 2, 2);
    EXPECT_EQ(unpack(doubled, 2), (std::vector<std::string>{"A  B", "C"}));
}

}  // namespace
}  // namespace tolm
