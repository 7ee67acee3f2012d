// A window session on a fresh emulated PC, with the fuzzer's bytes typed into INT 16h: look-ups,
// browsing and both scans over the small fixture dictionary, or over a file the fuzzer gives.
//
// Input: the keys, up to the first 00h byte; after it, when anything follows, the dictionary file.
// Keys: bytes 80h-95h are the extended keys (Up, Down, Left, Right, Home, End, Page Up and Down,
// Insert, Delete, F1-F12); every other byte is the key that types it (Enter is 0Dh, Esc 1Bh).
// Once the keys run out Esc is typed until the session ends; a session that does not end after
// many of them is reported, as is a screen or cursor not put back when it ends, or a word taken
// with Tab that no typed word could be.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "calls/dos_file_service.h"
#include "calls/program_data.h"
#include "dict/dictionary_builder.h"
#include "dict/source.h"
#include "fuzz_support.h"
#include "pc/bios_video.h"
#include "pc/pc.h"
#include "pc/us_keyboard.h"
#include "phonetic/text.h"
#include "phonetic/word_rule.h"
#include "window/program_state.h"
#include "window/session.h"

using namespace tolm;

namespace {

constexpr std::uint8_t first_extended = 0x80;
constexpr int extended_keys = static_cast<int>(ExtendedKey::f12) + 1;
constexpr std::size_t key_limit = 512;
// Esc presses after the keys run out before the session counts as one that does not end.
constexpr int escape_limit = 64;

struct Script {
    const std::uint8_t* keys;
    std::size_t count;
    std::size_t next;
    int escapes;
};

KeyStroke key_for_byte(std::uint8_t byte) {
    if (byte >= first_extended && byte < first_extended + extended_keys) {
        return extended_key(static_cast<ExtendedKey>(byte - first_extended), 0);
    }
    return key_for_character(byte);
}

void feed(Pc& pc, bool wait, void* context) {
    Script& script = *static_cast<Script*>(context);
    if (!wait) return;
    if (script.next < script.count) {
        push_key(pc, key_for_byte(script.keys[script.next++]));
        return;
    }
    if (++script.escapes > escape_limit) fuzz::broken("the session does not end on Esc");
    push_key(pc, key_for_character(0x1B));
}

std::vector<Byte> small_fixture() {
    std::ifstream in(FUZZ_SMALL_SOURCE);
    std::vector<SourceEntry> entries;
    std::vector<SourceError> errors;
    read_source(in, entries, errors);
    BuildResult built = build_dictionary(entries, false);
    if (!built.ok || !errors.empty()) fuzz::broken("the small fixture does not build");
    return built.file;
}

const std::filesystem::path& data_drive() {
    static const std::filesystem::path root = [] {
        const std::filesystem::path folder = fuzz::scratch_folder() / "session";
        std::filesystem::create_directories(folder / "bin");
        std::filesystem::create_directories(folder / "share" / "tolm");
        return folder;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<Byte> fixture = small_fixture();
    static const std::unique_ptr<Pc> pc_holder = std::make_unique<Pc>();
    Pc& pc = *pc_holder;

    const std::uint8_t* end = data + size;
    const std::uint8_t* separator = std::find(data, end, std::uint8_t{0});
    const std::filesystem::path database = data_drive() / "share" / "tolm" / "tolm.dat";
    if (separator != end && separator + 1 != end) {
        fuzz::write_bytes(database, separator + 1, static_cast<std::size_t>(end - separator - 1));
    } else {
        fuzz::write_bytes(database, fixture.data(), fixture.size());
    }
    Script script{data, std::min(static_cast<std::size_t>(separator - data), key_limit), 0, 0};

    reset_pc(pc, (data_drive() / "bin").c_str());
    load_program_data(pc);
    const auto program = std::make_unique<ProgramState>();
    program->db.database_handle = -1;
    copy_text("\\tolm\\tolm.dat", program->db.database_path);
    {
        DosFiles files(pc);
        if (load_database(program->db, files, program->db.database_path) != LoadResult::loaded) {
            return 0;
        }
    }

    // A screen of the user's to be put back: every cell different from its neighbours.
    std::uint8_t* cells = pc.memory + linear_address({colour_video_segment, 0});
    for (std::size_t i = 0; i < text_page_bytes; ++i) cells[i] = static_cast<std::uint8_t>(i * 7);
    pc.bios_video.cursor[0] = {12, 34};
    const std::vector<std::uint8_t> before(cells, cells + text_page_bytes);

    pc.keyboard.feed = feed;
    pc.keyboard.feed_context = &script;
    const SessionEnd ended = run_session(pc, *program);
    if (ended == SessionEnd::database_missing) fuzz::broken("the loaded database cannot be opened");
    if (!std::equal(before.begin(), before.end(), cells)) {
        fuzz::broken("the screen is not put back when the session ends");
    }
    if (pc.bios_video.cursor[0].row != 12 || pc.bios_video.cursor[0].column != 34) {
        fuzz::broken("the cursor is not put back when the session ends");
    }
    const std::size_t taken = strnlen(program->taken_word, sizeof program->taken_word);
    if (ended == SessionEnd::taken &&
        (taken == sizeof program->taken_word || has_word_shape(program->taken_word, taken) == 0)) {
        fuzz::broken("a word taken is no word the entry line could type");
    }
    if (ended != SessionEnd::taken && taken != 0) fuzz::broken("a word taken without the take key");
    return 0;
}
