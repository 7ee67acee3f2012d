// The other words in the real program in a real terminal, on the default dictionary: a
// misspelling, its list, a pick, and the pick taken out of the window.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/eventually.h"
#include "support/tmux.h"

namespace tolm {
namespace {

// The form of the n-th suggestion (from 1) that tolmdb suggest gives for word, or an empty text.
std::string suggested_form(const std::string& word, int n) {
    std::istringstream lines(run_command(quoted(TOLMDB_PATH) + " suggest -n 9 " + quoted(word)));
    std::string line;
    for (int i = 0; i <= n; ++i) {
        // The word itself first.
        if (!std::getline(lines, line)) return "";
    }
    // "   55  form" or "   52  form  (head)"
    const std::size_t score = line.find_first_not_of(' ');
    const std::size_t form =
        line.find_first_not_of(' ', line.find_first_not_of("0123456789", score));
    if (form == std::string::npos) return "";
    return line.substr(form, line.find("  (", form) - form);
}

TEST(OtherWordsEndToEnd, TheSecondSuggestionPickedIsShownAndTaken) {
    const std::string word = "definately";
    const std::string second = suggested_form(word, 2);
    ASSERT_FALSE(second.empty());
    Tmux tmux("w=$(" + quoted(TOLM_PATH) + "); echo \"taken [$w]\"; sleep 60", 90, 28);
    ASSERT_TRUE(tmux.wait_for("**  TOLM  5.0  **")) << tmux.screen();
    tmux.type(word);
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.wait_for("definitely")) << tmux.screen();

    tmux.type("?");
    ASSERT_TRUE(tmux.wait_for("OTHER WORDS")) << tmux.screen();
    ASSERT_TRUE(tmux.wait_for("2  " + second)) << tmux.screen();

    tmux.type("2");
    ASSERT_TRUE(eventually([&] {
        return !tmux.shows("OTHER WORDS") &&
               line_with(tmux.screen(), "***").find(second) != std::string::npos;
    })) << tmux.screen();
    tmux.keys("Tab");
    EXPECT_TRUE(tmux.wait_for("taken [" + second + "]")) << tmux.screen();
}

}  // namespace
}  // namespace tolm
