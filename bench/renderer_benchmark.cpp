// Painting costs in proportion to the cells that changed: a full 80x25 repaint against a change
// of one cell and against no change. Bytes sent per paint are reported as a counter.
#include <benchmark/benchmark.h>

#include <memory>

#include "pc/bios_video.h"
#include "pc/memory.h"
#include "pc/pc.h"
#include "terminal/renderer.h"

namespace {

using tolm::Pc;
using tolm::Renderer;

// Sink for the renderer's output that adds each chunk's length to the std::size_t that context
// points at, so the benchmarks count bytes without writing them anywhere.
void count_bytes(const char*, std::size_t count, void* context) {
    *static_cast<std::size_t*>(context) += count;
}

// A screen of varied characters and attributes, as a window over a program's screen looks.
std::unique_ptr<Pc> busy_screen() {
    auto pc = std::make_unique<Pc>();
    tolm::reset_pc(*pc, "/nonexistent/bin");
    std::uint8_t* cells = pc->memory + tolm::linear_address(tolm::video_page_address(*pc, 0));
    for (int i = 0; i < tolm::text_rows * tolm::text_columns; ++i) {
        // Characters cycle through the 95 printable ASCII codes so neighbouring cells differ, and
        // attributes step every 7 cells, e.g. cell 14 gets 0x10 + 2 = 0x12.
        cells[2 * i] = static_cast<std::uint8_t>(0x20 + i % 95);
        cells[2 * i + 1] = static_cast<std::uint8_t>(0x10 + (i / 7) % 0x60);
    }
    return pc;
}

void BM_FullRepaint(benchmark::State& state) {
    const std::unique_ptr<Pc> pc = busy_screen();
    auto renderer = std::make_unique<Renderer>();
    std::size_t sent = 0;
    tolm::start_renderer(*renderer, count_bytes, &sent, tolm::text_rows, tolm::text_columns);
    for (auto _ : state) {
        // This per-paint resize is the only thing that separates this loop from BM_NoChange, which
        // repaints the same unchanged screen without it.
        tolm::resize_renderer(*renderer, tolm::text_rows, tolm::text_columns);
        tolm::paint(*renderer, *pc);
    }
    // kAvgIterations divides the total bytes by the iteration count; sent is never reset here, so
    // every timed paint counts.
    state.counters["bytes_per_paint"] =
        benchmark::Counter(static_cast<double>(sent), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullRepaint);

void BM_OneCellChange(benchmark::State& state) {
    const std::unique_ptr<Pc> pc = busy_screen();
    auto renderer = std::make_unique<Renderer>();
    std::size_t sent = 0;
    tolm::start_renderer(*renderer, count_bytes, &sent, tolm::text_rows, tolm::text_columns);
    // The first paint sends the whole screen and is left out of the count by zeroing sent
    // afterwards.
    tolm::paint(*renderer, *pc);
    sent = 0;
    std::uint8_t* cell = pc->memory + tolm::linear_address(tolm::video_page_address(*pc, 0)) +
                         (12 * tolm::text_columns + 40) * 2;
    for (auto _ : state) {
        // Flipping the low bit alternates between two characters, so every paint sees exactly one
        // changed cell.
        cell[0] ^= 1;
        tolm::paint(*renderer, *pc);
    }
    state.counters["bytes_per_paint"] =
        benchmark::Counter(static_cast<double>(sent), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneCellChange);

void BM_NoChange(benchmark::State& state) {
    const std::unique_ptr<Pc> pc = busy_screen();
    auto renderer = std::make_unique<Renderer>();
    std::size_t sent = 0;
    tolm::start_renderer(*renderer, count_bytes, &sent, tolm::text_rows, tolm::text_columns);
    tolm::paint(*renderer, *pc);
    sent = 0;
    for (auto _ : state) tolm::paint(*renderer, *pc);
    state.counters["bytes_per_paint"] =
        benchmark::Counter(static_cast<double>(sent), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NoChange);

}  // namespace
