// The terminal's clipboard, set with the OSC 52 control sequence, which terminals such as xterm,
// kitty, foot and tmux (with set-clipboard on) understand, over ssh too.
#pragma once

#include <string>

namespace tolm {

// The sequence that asks a terminal to put text on its clipboard: ESC ] 52 ; c ; the text in
// base64, BEL.
std::string clipboard_sequence(const std::string& text);

// Writes clipboard_sequence(text) to the terminal on fd; false when the write fails.
bool copy_to_clipboard(int fd, const std::string& text);

}  // namespace tolm
