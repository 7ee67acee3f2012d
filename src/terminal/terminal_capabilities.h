// What the real terminal can show: whether its character set is Unicode, and whether it can put
// its cursor anywhere, which painting a screen needs.
#pragma once

#include "base/status.h"

namespace tolm {

// True when the locale of the environment (LC_ALL, LC_CTYPE, LANG) uses UTF-8. The program's
// own locale is left as it was.
bool locale_uses_utf8();

// A failure, saying why, when the terminal named term cannot move its cursor to a given place:
// "dumb", or a terminfo entry without cursor addressing. A terminal terminfo does not know, or
// no TERM at all, is taken to be able to.
Status check_cursor_addressing(const char* term);

}  // namespace tolm
