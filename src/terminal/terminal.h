// The real terminal as the emulated PC's screen and keyboard.
//
// open_terminal puts the terminal into raw input mode and the alternate screen, and becomes the
// PC's keyboard feed: whenever the program waits for a key or polls the keyboard, the displayed
// page of video memory is painted (only the cells that changed) and the terminal's input is
// decoded into BIOS keys. A resize repaints everything; a terminal smaller than 80x25 shows a
// message instead of the screen. The terminal is put back by close_terminal and on every other
// way out: exit, SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGABRT (the signal then ends the process
// as it would have); Ctrl+Z suspends with the terminal put back and repaints on return. One
// terminal can be open at a time.
#pragma once

#include "base/status.h"
#include "terminal/input_pump.h"
#include "terminal/renderer.h"

namespace tolm {

struct Pc;

struct Terminal {
    Pc* pc;
    int output_fd;
    Renderer renderer;
    InputPump input;
    // The input reached its end or failed: no more keys will come.
    bool input_ended;
};

// Takes over the terminal on input_fd and output_fd for pc; characters are drawn as ASCII
// look-alikes when the locale's character set is not UTF-8. Fails (nothing changed) when they
// are not a terminal, the terminal cannot move its cursor (TERM=dumb) or it cannot be set up. A
// lone Esc is the Esc key once nothing has followed it for escape_wait_ms.
Status open_terminal(Terminal& terminal, Pc& pc, int input_fd, int output_fd,
                     int escape_wait_ms = default_escape_wait_ms);

// Puts the terminal back as it was and detaches from the PC's keyboard. Fails when the
// terminal's input ended while it was open: from then on every key read or poll got Esc, so that
// the program left its window.
Status close_terminal(Terminal& terminal);

}  // namespace tolm
