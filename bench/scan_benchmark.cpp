// What a full scan for a text no gloss holds costs: the whole slot area read in chunks of 600
// slots, every entry examined, the keyboard given its polls, all through the emulated PC as in the
// window. It scans the default dictionary the build generates and, beside it, the largest fixture.
// bench/scan_vs_grep.sh sets it against grep over the same file.
#include <benchmark/benchmark.h>

#include <memory>

#include "calls/dos_file_service.h"
#include "calls/key_codes.h"
#include "calls/program_data.h"
#include "calls/screen.h"
#include "pc/dos.h"
#include "pc/dos_path.h"
#include "pc/pc.h"
#include "pc/us_keyboard.h"
#include "phonetic/text.h"
#include "window/display.h"
#include "window/program_state.h"
#include "window/scan_mode.h"
#include "window/window.h"

namespace tolm {
namespace {

// A scan text no gloss holds, the key that ends the scan's wait at the end of the file, and Esc
// to leave the scan mode; typed only when the scan waits, so its polls find no key.
struct ScanKeys {
    const char* keys = "Qxyzzyq\rx\x1b";
    int next = 0;

    static void feed(Pc& pc, bool wait, void* context) {
        if (!wait) return;
        ScanKeys& k = *static_cast<ScanKeys*>(context);
        push_key(pc, key_for_character(static_cast<std::uint8_t>(k.keys[k.next])));
        k.next = k.keys[k.next + 1] == '\0' ? 0 : k.next + 1;
    }
};

enum class Dictionary { default_dictionary, scan_large_fixture };

// Loads the dictionary asked for; false when the build has not made it.
bool load(Pc& pc, ProgramState& program, Dictionary which) {
    char exe_dir[host_path_capacity];
    if (!executable_dir(exe_dir, sizeof exe_dir)) return false;
    reset_pc(pc, exe_dir);
    load_program_data(pc);
    DosFiles files(pc);
    if (which == Dictionary::default_dictionary) {
        copy_text("\\tolm\\tolm.dat", program.db.database_path);
    } else {
        reset_dos(pc, FIXTURE_DIR);
        copy_text("\\scan_large\\tolm.dat", program.db.database_path);
    }
    return load_database(program.db, files, program.db.database_path) == LoadResult::loaded;
}

void full_scan(benchmark::State& state, Dictionary which) {
    auto pc = std::make_unique<Pc>();
    auto program = std::make_unique<ProgramState>();
    if (!load(*pc, *program, which)) {
        state.SkipWithError("the build has not made this dictionary");
        return;
    }
    DosFiles files(*pc);
    program->db.database_handle = files.open(program->db.database_path);
    read_video_mode(*pc);
    set_clear_attribute(*pc, program->colour_scheme.window_attribute);
    draw_main_window(*pc, program->colour_scheme);
    ScanKeys keys;
    pc->keyboard.feed = ScanKeys::feed;
    pc->keyboard.feed_context = &keys;
    Lookup lookup{program->db, files, program->entry, program->buffer, program->lookup};
    Display display{*pc, program->colour_scheme, lookup};
    for (auto _ : state) {
        program->lookup.word_text[0] = static_cast<char>(key_up);
        run_scan(display);
    }
    files.close(program->db.database_handle);
    state.counters["slots"] = program->db.dict_header.slot_count;
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(program->db.dict_header.slot_count) * 30);
}
BENCHMARK_CAPTURE(full_scan, default_dictionary, Dictionary::default_dictionary)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(full_scan, scan_large_fixture, Dictionary::scan_large_fixture)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolm
