// Capitals are not stored: an entry carries a capitalisation class that is applied to its forms
// for display.
#pragma once

namespace tolm {

// Applies capitalisation class 1, 2 or 3 to count NUL-terminated forms stored back to back. A
// count of 0, or another class, changes nothing. A position past the end of a form, and a
// character that capitalising would turn into a NUL, are left alone.
void capitalise_forms(char* forms, int capital_class, int count);

}  // namespace tolm
