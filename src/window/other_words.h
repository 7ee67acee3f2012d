// The "other words" frame: the ranked suggestions for the last typed word, listed in a frame over
// the window, numbered, for the user to pick one.
#pragma once

#include <cstdint>

#include "suggest/suggest.h"
#include "window/display.h"

namespace tolm {

// The most suggestions the frame lists: one for each digit key.
inline constexpr int other_words_max = 9;

// What the frame lists and where it draws: the suggester over the session's open file, and the
// video memory the window is drawn in, whose cells the frame covers and gives back. The
// dictionary's commonness side file (the suggester's) is opened the first time the frame is
// asked for in a session: checking that it belongs reads the whole dictionary, which a pop-up
// that never asks should not wait for.
struct OtherWords {
    Suggester& suggester;
    std::uint16_t video_segment;
    Commonness& commonness;
    bool side_file_tried;
};

// Lists the suggestions for word (lower case, as the entry line hands it over) into list and
// shows them in a frame, the first highlighted. A digit 1 to the number listed picks that one;
// Up and Down move the highlight and Enter picks it; Esc closes the frame. With no suggestion
// the frame says so and any key closes it. Puts every cell of the screen back as it was before
// returning. Returns the index in list of the pick, or -1 when none was picked.
int choose_other_word(Display& display, OtherWords& other, const char* word,
                      Suggestion (&list)[other_words_max]);

}  // namespace tolm
