// The program's screen services over the BIOS video service (INT 10h).
//
// They keep the program's VideoState (in its data segment, see program_data.h): the mode, the page
// all output goes to, and the attribute for cleared cells. Callers give every position and
// attribute; rows and columns are 0-based on the 80x25 screen. Arguments are 16-bit values passed
// whole; where the BIOS takes a byte, the low byte is used.
#pragma once

#include <cstdint>

namespace tolm {

struct Pc;

struct VideoState {
    std::uint8_t video_mode = 0;
    std::uint8_t active_page = 0;
    std::int16_t screen_rows = 25;
    std::uint8_t clear_attribute = 7;
};

// The video state as it stands in the program's data segment.
VideoState load_video_state(const Pc& pc);

// Writes video over the video state in the program's data segment.
void store_video_state(Pc& pc, const VideoState& video);

// Reads the mode and the active page from the BIOS; clear_attribute becomes 7 in the text modes
// (0 to 3 and 7) and 0 in the others. Returns the mode.
std::uint8_t read_video_mode(Pc& pc);

// Sets clear_attribute to the low byte of attribute.
void set_clear_attribute(Pc& pc, std::int16_t attribute);

// Moves the cursor of the active page.
void set_cursor(Pc& pc, std::int16_t row, std::int16_t column);

// Blanks the rectangle from (top, left) to (bottom, right) in clear_attribute; the cursor stays.
void clear_box(Pc& pc, std::int16_t top, std::int16_t left, std::int16_t bottom,
               std::int16_t right);

// Writes a character by teletype at the cursor, which moves on; 7, 8, 10 and 13 ring, back up,
// go down and go to column 0. The cell keeps its attribute. Returns character.
std::int16_t put_char(Pc& pc, std::int16_t character);

// Writes text from the cursor in attribute, a cell at a time, and leaves the cursor behind it.
// A line feed goes on at column 0 of the next row; column 80 wraps to the next row; going past
// the last row scrolls the screen up. An empty text changes nothing.
void write_text(Pc& pc, const char* text, std::int16_t attribute);

// Hides the cursor in the text modes (mode below 4, or 7); does nothing in the others.
void hide_cursor(Pc& pc);

// Shows the cursor as lines 12 to 13 in mode 7 and 6 to 7 below mode 4; nothing in the others.
void show_cursor(Pc& pc);

}  // namespace tolm
