// The shell's output from the fuzzer through the relay's model of the shell's screen. The model
// passes over runs of lines that scroll off again; it must end with the cells, the cursor and the
// pen that libvterm fed with every byte (as the model's guard lets them through) ends with. The
// framing of the output is fed the same bytes and must end each piece in a state it knows.
//
// Input: the first byte sets the screen (1 to 8 rows, so that runs of lines are long enough to be
// passed over), the second the columns (1 to 65) and the length of the pieces the output comes
// in (all of it at once, or 1 to 255 bytes); the rest is the output.
#include <vterm.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "host/output_framing.h"
#include "host/shell_screen.h"

using namespace tolm;

namespace {

// libvterm as the model sets it up, with nothing passed over.
struct Reference {
    VTerm* vterm;
    VTermScreen* screen;
    VTermState* state;
};

void drop_reply(const char*, std::size_t, void*) {}

Reference open_reference(int rows, int columns) {
    Reference r{};
    r.vterm = vterm_new(rows, columns);
    vterm_set_utf8(r.vterm, 1);
    vterm_output_set_callback(r.vterm, drop_reply, nullptr);
    r.state = vterm_obtain_state(r.vterm);
    r.screen = vterm_obtain_screen(r.vterm);
    vterm_screen_enable_altscreen(r.screen, 1);
    vterm_screen_set_damage_merge(r.screen, VTERM_DAMAGE_SCROLL);
    vterm_screen_reset(r.screen, 1);
    return r;
}

bool same_colour(const VTermColor& a, const VTermColor& b) {
    return vterm_color_is_equal(&a, &b) != 0;
}

// The right half of a wide character is its marker alone: libvterm leaves what followed the
// character that was there before behind it, which no screen shows.
bool same_cell(const VTermScreenCell& a, const VTermScreenCell& b) {
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL; ++i) {
        if (a.chars[i] != b.chars[i]) return false;
        if (a.chars[i] == 0 || a.chars[0] == 0xFFFFFFFF) break;
    }
    return a.width == b.width && a.attrs.bold == b.attrs.bold &&
           a.attrs.underline == b.attrs.underline && a.attrs.italic == b.attrs.italic &&
           a.attrs.blink == b.attrs.blink && a.attrs.reverse == b.attrs.reverse &&
           a.attrs.strike == b.attrs.strike && same_colour(a.fg, b.fg) && same_colour(a.bg, b.bg);
}

bool same_pen(VTermState* a, VTermState* b) {
    for (const VTermAttr attr : {VTERM_ATTR_BOLD, VTERM_ATTR_UNDERLINE, VTERM_ATTR_ITALIC,
                                 VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE, VTERM_ATTR_STRIKE}) {
        VTermValue va{};
        VTermValue vb{};
        vterm_state_get_penattr(a, attr, &va);
        vterm_state_get_penattr(b, attr, &vb);
        if (attr == VTERM_ATTR_UNDERLINE ? va.number != vb.number : va.boolean != vb.boolean) {
            return false;
        }
    }
    for (const VTermAttr attr : {VTERM_ATTR_FOREGROUND, VTERM_ATTR_BACKGROUND}) {
        VTermValue va{};
        VTermValue vb{};
        vterm_state_get_penattr(a, attr, &va);
        vterm_state_get_penattr(b, attr, &vb);
        if (!same_colour(va.color, vb.color)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int rows = 1 + data[0] % 8;
    const int columns = 1 + data[1] % 65;
    const std::size_t piece = data[1] / 64 == 0 ? size : 1 + data[1] % 255;
    const char* output = reinterpret_cast<const char*>(data + 2);
    const std::size_t length = size - 2;

    static ShellScreen model;
    if (!open_shell_screen(model, rows, columns)) fuzz::broken("the model does not open");
    // The reference is fed every byte, as the model's guard lets them through.
    const Reference reference = open_reference(rows, model.columns);
    ModelGuard guard{};
    std::string guarded;
    OutputFraming framing{};
    for (std::size_t at = 0; at < length; at += piece) {
        const std::size_t count = std::min(piece, length - at);
        feed_shell_screen(model, output + at, count);
        guarded.resize(model_guard_room(count));
        guarded.resize(guard_model_bytes(guard, output + at, count, guarded.data()));
        vterm_input_write(reference.vterm, guarded.data(), guarded.size());
        for (std::size_t i = 0; i < count; ++i) {
            frame_byte(framing, static_cast<unsigned char>(output[at + i]));
        }
        if (static_cast<int>(framing.state) >
            static_cast<int>(FramingState::control_string_escape)) {
            fuzz::broken("the framing is in no known state");
        }
    }

    std::string what;
    for (int row = 0; row < rows && what.empty(); ++row) {
        for (int column = 0; column < model.columns && what.empty(); ++column) {
            VTermScreenCell expected{};
            vterm_screen_get_cell(reference.screen, VTermPos{row, column}, &expected);
            if (!same_cell(shell_cell(model, row, column), expected)) {
                what = "cell " + std::to_string(row) + "," + std::to_string(column) + " differs";
            }
        }
    }
    VTermPos cursor{};
    vterm_state_get_cursorpos(reference.state, &cursor);
    const VTermPos model_cursor = shell_cursor(model);
    if (what.empty() && (cursor.row != model_cursor.row || cursor.col != model_cursor.col)) {
        what = "the cursor differs";
    }
    if (what.empty() && !same_pen(model.state, reference.state)) what = "the pen differs";
    close_shell_screen(model);
    vterm_free(reference.vterm);
    if (!what.empty()) fuzz::broken("passing over lines changes the screen: " + what);
    return 0;
}
