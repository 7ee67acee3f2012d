// What the terminal can show: the locale's character set and cursor addressing, the latter
// also with terminfo entries compiled for the test.
#include "terminal/terminal_capabilities.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "support/files.h"
#include "support/temp_folder.h"

namespace tolm {
namespace {

TEST(TerminalCapabilities, TheLocalesCharacterSetDecidesUtf8AndTheProgramsLocaleStays) {
    struct Case {
        const char* locale;
        bool utf8;
    };
    const Case cases[] = {{"C", false}, {"POSIX", false}, {"C.UTF-8", true}};
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(locale_uses_utf8(), c.utf8);
        EXPECT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)), before);
    }
    unsetenv("LC_ALL");
}

// Terminals with and without cursor addressing; entries of the test's own are compiled into a
// terminfo folder of its own.
TEST(TerminalCapabilities, ATerminalThatCannotAddressItsCursorIsRefused) {
    const TempFolder folder{"terminfo"};
    write_file(folder / "entries",
               "nocup|a terminal that cannot move its cursor,\n\tcols#80, lines#24, bel=^G, "
               "cr=\\r,\n"
               "withcup|a terminal that can,\n\tcols#80, lines#24, bel=^G, cr=\\r, "
               "cup=\\E[%i%p1%d;%p2%dH,\n");
    const std::string tic = "tic -o '" + (folder / "db").string() + "' '" +
                            (folder / "entries").string() + "' 2>'" + (folder / "log").string() +
                            "'";
    ASSERT_EQ(std::system(tic.c_str()), 0) << read_text_file(folder / "log");
    setenv("TERMINFO", (folder / "db").c_str(), 1);
    struct Case {
        const char* term;
        bool refused;
    };
    const Case cases[] = {
        {"dumb", true},   {"nocup", true},  {"withcup", false},
        {"xterm", false}, {"vt100", false}, {"no-such-terminal", false},
        {"", false},      {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term == nullptr ? "(none)" : c.term);
        const Status status = check_cursor_addressing(c.term);
        EXPECT_EQ(!status.ok, c.refused) << status.message;
        if (c.refused) {
            EXPECT_NE(std::string(status.message).find("cannot move its cursor"), std::string::npos)
                << status.message;
        }
    }
    unsetenv("TERMINFO");
}

}  // namespace
}  // namespace tolm
