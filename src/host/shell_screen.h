// A model of the hosted shell's screen: libvterm fed with everything the shell writes.
//
// The model has the real terminal's size and keeps its cells, the pen the shell writes with, the
// cursor with its visibility and shape, and which of the main and alternate screens is shown.
// Replies a terminal gives to queries are the real terminal's business: the model's are dropped.
//
// libvterm moves the whole screen for every line that scrolls, which would make a shell that
// writes a lot slow to relay. So a long run of plain lines (text, CR, LF, TAB, BS, BEL and
// colour changes) is not fed line by line where the lines are bound to scroll off again within
// the run: when the screen scrolls as a whole (no margins), those lines are replaced by clearing
// the screen, putting the cursor on the last row and setting the colours they set (from the last
// change that resets them all), which leaves the same cells, pen and cursor once the rest of the
// run has scrolled through. Plain text and colour changes are found a word or a sequence at a
// time and copied as they are; other sequences and what the guard changes go a byte at a time.
//
// libvterm hangs or crashes on some output; the shell's bytes pass through a ModelGuard on their
// way to it (see output_framing.h), and lines are passed over in what the guard lets through.
// Only the model's copy is changed.
#pragma once

#include <cstddef>
#include <vector>

#include <vterm.h>

#include "host/output_framing.h"

namespace tolm {

// Bytes [start, stop) of the output being fed.
struct ModelSpan {
    std::size_t start;
    std::size_t stop;
};

struct ShellScreen {
    VTerm* vterm;
    VTermScreen* screen;
    VTermState* state;
    int rows;
    int columns;
    bool cursor_visible;
    // Set once the shell chose a cursor shape; until then the terminal's own default holds.
    bool cursor_shape_set;
    int cursor_shape;
    bool cursor_blink;
    // The rows libvterm reported changed since the damage was last taken, [damage_top,
    // damage_bottom); none when they are equal.
    int damage_top;
    int damage_bottom;
    // Output bytes passed over rather than fed to libvterm.
    unsigned long long passed_over;
    // Where the output given to libvterm stands: the guard that keeps what libvterm cannot take
    // from it, the copy of what it lets through, and where libvterm stands in that copy.
    ModelGuard guard;
    std::vector<char> guarded;
    OutputFraming framing;
    // The colour changes in the run of plain lines being fed.
    std::vector<ModelSpan> renditions;
    // libvterm's replies to the model's own questions while it asks them.
    bool asking;
    char reply[64];
    std::size_t reply_length;
};

// libvterm crashes on some output to a screen one column wide; the model is never narrower.
inline constexpr int model_min_columns = 2;

// Starts a blank model of rows x columns (at least model_min_columns); false when libvterm fails.
// The model must stay where it is until closed (libvterm keeps its address).
bool open_shell_screen(ShellScreen& model, int rows, int columns);
void close_shell_screen(ShellScreen& model);

// Feeds what the shell wrote.
void feed_shell_screen(ShellScreen& model, const char* bytes, std::size_t count);

// The terminal changed size; the cells keep their places, as libvterm resizes (no narrower than
// model_min_columns).
void resize_shell_screen(ShellScreen& model, int rows, int columns);

// The rows changed since the last call, as [first_row, end_row) (equal when none); a resize
// counts as a change of every row.
void take_shell_damage(ShellScreen& model, int& first_row, int& end_row);

// The cell at row, column (inside the model) and the cursor position.
VTermScreenCell shell_cell(const ShellScreen& model, int row, int column);
VTermPos shell_cursor(const ShellScreen& model);

}  // namespace tolm
