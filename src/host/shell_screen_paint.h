// Painting the shell's screen from its model onto the real terminal, after something else (a
// pop-up) was drawn over it.
#pragma once

#include "host/shell_screen.h"
#include "terminal/terminal_writer.h"

namespace tolm {

// Sends output the bytes that make a terminal of the model's size show the model exactly: every
// cell with its characters and attributes, then the shell's pen, the cursor where the shell has
// it, shown or hidden, and its shape (the terminal's default unless the shell chose one).
// Auto-wrap is left on. Touches neither the scrollback nor the other screen.
void paint_shell_screen(const ShellScreen& model, TerminalOutput output, void* context);

}  // namespace tolm
