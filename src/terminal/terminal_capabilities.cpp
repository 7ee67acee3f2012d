/*
 * Two checks made before the terminal is taken over: whether the user's locale uses UTF-8, and
 * whether TERM's terminfo entry can address the cursor.
 */
#include "terminal/terminal_capabilities.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <string>

namespace tolm {

bool locale_uses_utf8() {
    // setlocale returns a static buffer that the next call overwrites: copy it first.
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string previous = current != nullptr ? current : "C";
    // The environment's locale is set only long enough to read its codeset, then the previous one
    // is restored; if it cannot be set the answer is false.
    if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
    const char* codeset = nl_langinfo(CODESET);
    const bool utf8 = codeset != nullptr &&
                      (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    std::setlocale(LC_CTYPE, previous.c_str());
    return utf8;
}

Status check_cursor_addressing(const char* term) {
    if (term == nullptr || term[0] == '\0') return success();
    const Status refused = failure(
        "the terminal (TERM=%.60s) cannot move its cursor, which TOLM's screen needs", term);
    if (std::strcmp(term, "dumb") == 0) return refused;
    int found = 0;
    // Errors come back in found rather than on the terminal.
    if (setupterm(const_cast<char*>(term), STDOUT_FILENO, &found) != OK) return success();
    char* const cup = tigetstr(const_cast<char*>("cup"));
    const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    return addressable ? success() : refused;
}

}  // namespace tolm
