// Keys typed into a session, and the screen as the user saw it whenever the program waited for
// the next one.
//
// The script is the emulated keyboard's feed: each time the program waits for a key it takes the
// screen pictures asked for at that point and types the next key. A key marked for polls is also
// typed when the program only polls the keyboard while it works. A program that waits for a key
// after the script has ended fails the test with an exception, so a session that does not end
// where the script ends cannot hang a test.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/bios_keyboard.h"
#include "pc/bios_video.h"
#include "pc/pc.h"
#include "pc/us_keyboard.h"

namespace tolm {

struct Screen {
    std::array<std::uint8_t, text_page_bytes> cells{};
    CursorPosition cursor{};
    std::uint16_t cursor_shape = 0;

    std::uint8_t character(int row, int column) const {
        return cells[static_cast<std::size_t>((row * text_columns + column) * 2)];
    }
    std::uint8_t attribute(int row, int column) const {
        return cells[static_cast<std::size_t>((row * text_columns + column) * 2 + 1)];
    }
    std::string text(int row, int column, int count) const {
        std::string out;
        for (int i = 0; i < count; ++i) out += static_cast<char>(character(row, column + i));
        return out;
    }
    // The text from column on up to the last non-blank before column + count.
    std::string trimmed(int row, int column, int count) const {
        std::string out = text(row, column, count);
        while (!out.empty() && (out.back() == ' ' || out.back() == '\0')) out.pop_back();
        return out;
    }
    // true when every cell from column on, count of them, has attribute.
    bool attribute_over(int row, int column, int count, std::uint8_t value) const {
        for (int i = 0; i < count; ++i) {
            if (attribute(row, column + i) != value) return false;
        }
        return true;
    }
};

inline Screen capture(const Pc& pc) {
    Screen screen;
    const std::uint8_t* cells = video_page_cells(pc, 0);
    std::copy(cells, cells + text_page_bytes, screen.cells.begin());
    screen.cursor = pc.bios_video.cursor[0];
    screen.cursor_shape = pc.bios_video.cursor_shape;
    return screen;
}

class KeyScript {
  public:
    KeyScript& type(const std::string& text) {
        for (const char c : text) press(key_for_character(static_cast<std::uint8_t>(c)));
        return *this;
    }
    KeyScript& press(KeyStroke key) {
        steps_.push_back({key, false, false});
        return *this;
    }
    KeyScript& press(ExtendedKey key) { return press(extended_key(key, 0)); }
    KeyScript& enter() { return type("\r"); }
    KeyScript& escape() { return type("\x1b"); }
    // Takes a picture of the screen when the program next waits for a key.
    KeyScript& look() {
        steps_.push_back({{}, true, false});
        return *this;
    }
    // A key typed while the program works: the first poll of the keyboard finds it.
    KeyScript& while_working(KeyStroke key) {
        steps_.push_back({key, false, true});
        return *this;
    }

    void install(Pc& pc) {
        pc.keyboard.feed = feed;
        pc.keyboard.feed_context = this;
    }

    bool used_up() const { return next_ == steps_.size(); }

    std::vector<Screen> screens;

  private:
    struct Step {
        KeyStroke key;
        bool look;
        bool for_polls;
    };

    static void feed(Pc& pc, bool wait, void* context) {
        KeyScript& script = *static_cast<KeyScript*>(context);
        std::vector<Step>& steps = script.steps_;
        if (!wait) {
            if (script.next_ < steps.size() && steps[script.next_].for_polls) {
                push_key(pc, steps[script.next_++].key);
            }
            return;
        }
        while (script.next_ < steps.size() && steps[script.next_].look) {
            script.screens.push_back(capture(pc));
            ++script.next_;
        }
        if (script.next_ == steps.size()) {
            throw std::runtime_error("the program waits for a key after the script has ended");
        }
        push_key(pc, steps[script.next_++].key);
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

}  // namespace tolm
