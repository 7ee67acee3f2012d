// A fresh emulated PC with the program's data loaded for each test, and reading its screen back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "calls/program_data.h"
#include "pc/bios_video.h"
#include "pc/pc.h"

namespace tolm {

class FreshPc : public ::testing::Test {
  protected:
    FreshPc() {
        reset_pc(pc, "/nonexistent/bin");
        load_program_data(pc);
    }

    std::unique_ptr<Pc> holder = std::make_unique<Pc>();
    Pc& pc = *holder;
};

inline std::uint8_t char_at(const Pc& pc, int row, int column, int page = 0) {
    return video_page_cells(pc, page)[(row * text_columns + column) * 2];
}

inline std::uint8_t attribute_at(const Pc& pc, int row, int column, int page = 0) {
    return video_page_cells(pc, page)[(row * text_columns + column) * 2 + 1];
}

// The characters of a row from column on, count of them.
inline std::string row_text(const Pc& pc, int row, int column, int count, int page = 0) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>(char_at(pc, row, column + i, page));
    return text;
}

inline CursorPosition cursor_of(const Pc& pc, int page = 0) {
    return pc.bios_video.cursor[page];
}

}  // namespace tolm
