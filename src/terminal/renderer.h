// Paints the displayed page of the emulated PC's text video memory onto a terminal.
//
// The renderer remembers what the terminal shows and sends only the cells that changed since the
// last paint: code page 437 characters as Unicode (UTF-8), or as ASCII look-alikes for a terminal
// whose character set is not Unicode, attributes as the terminal's 16 colours
// (the CGA colour order mapped to the ANSI one, bright foregrounds as 90-97, the blink bit as
// blink; in mode 7 the monochrome attributes as grey, bright, underline and reverse), and the
// cursor where the BIOS has it, hidden or shown and shaped by the BIOS cursor shape. The 80x25
// screen is drawn at the terminal's top left; a terminal smaller than that gets a message instead.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/bios_video.h"
#include "terminal/terminal_writer.h"

namespace tolm {

struct Pc;

struct Renderer {
    TerminalWriter writer;
    int terminal_rows;
    int terminal_columns;
    // False while the terminal shows something else than shown[]: the next paint clears it and
    // draws every cell.
    bool screen_known;
    bool size_message_shown;
    // The cells as the terminal shows them, laid out as in video memory.
    std::uint8_t shown[text_page_bytes];
    std::uint8_t shown_mode;
    bool cursor_visible;
    int cursor_style;
    std::uint32_t bells_rung;
    // Where the terminal's cursor is while cells are drawn (-1: not known) and its pen attribute
    // (-1: not known).
    int pen_row;
    int pen_column;
    int pen_attribute;
    // Characters are drawn as ASCII look-alikes rather than UTF-8.
    bool ascii_glyphs;
};

// Starts a renderer for a terminal of rows x columns whose contents are not known.
void start_renderer(Renderer& renderer, TerminalOutput output, void* context, int rows,
                    int columns);

// Draws characters as ASCII look-alikes (true) or as UTF-8 (false, the start); the next paint
// draws everything anew.
void use_ascii_glyphs(Renderer& renderer, bool ascii);

// The terminal changed size (or its contents were lost): the next paint draws everything anew.
void resize_renderer(Renderer& renderer, int rows, int columns);

// Brings the terminal up to date with the displayed page of pc and sends the bytes.
void paint(Renderer& renderer, const Pc& pc);

// True when a terminal of rows x columns can show the 80x25 screen.
bool terminal_fits(int rows, int columns);

}  // namespace tolm
