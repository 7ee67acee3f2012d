// The shell's screen as the emulated PC's text screen.
//
// Each cell becomes a code page 437 character (a blank for an empty cell or the right half of a
// wide character, '?' for a character code page 437 cannot show) and a PC attribute. In the
// colour modes the terminal's colours map to the nearest of the 16 CGA colours (default
// foreground light grey, default background black), bold brightens the foreground, reverse swaps
// the colours and blink sets the blink bit. In mode 7 they become the monochrome attributes:
// normal 07h, bold 0Fh, underline 01h, reverse 70h, with the blink bit.
#pragma once

#include <cstdint>

#include "host/shell_screen.h"

namespace tolm {

// Fills cells (text_page_bytes: character and attribute of each of the 80x25 cells, row by row)
// with the model's top-left 80x25 cells in the attributes of video mode; cells the model does
// not have are blanks in attribute 07h.
void shell_screen_cells(const ShellScreen& model, std::uint8_t mode, std::uint8_t* cells);

// As shell_screen_cells, for the rows [first_row, end_row) of cells only (clipped to its 25).
void shell_screen_rows(const ShellScreen& model, std::uint8_t mode, std::uint8_t* cells,
                       int first_row, int end_row);

}  // namespace tolm
