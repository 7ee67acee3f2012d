// tolm: one pop-up session in the terminal on the default dictionary, \tolm\tolm.dat on the
// program's data drive, or on the tolm.dat of the directory the first argument names (a DOS
// path: "C:\home\me\dict", "C:dict").
//
// Exit codes: 0 after the session; 1 when a damaged SuperMod reference was met; 3 when the
// database cannot be used (missing, too large, another version, or its path too long); 4 when
// standard input and output are not a terminal.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "dict/dos_files.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/dos_path.h"
#include "platform/pc.h"
#include "platform/terminal.h"
#include "session/session.h"

namespace {

using tolm::Pc;
using tolm::ProgramState;

constexpr int exit_damaged_database = 1;
constexpr int exit_database_unusable = 3;
constexpr int exit_no_terminal = 4;

constexpr char default_database_path[] = "\\tolm\\tolm.dat";
constexpr char database_file_name[] = "\\tolm.dat";

// Sets database_path from the directory argument (none: the default). False when it does not
// fit.
bool set_database_path(tolm::Database& db, const char* directory) {
    const int written =
        directory == nullptr
            ? std::snprintf(db.database_path, sizeof db.database_path, "%s", default_database_path)
            : std::snprintf(db.database_path, sizeof db.database_path, "%s%s", directory,
                            database_file_name);
    return written >= 0 && static_cast<std::size_t>(written) < sizeof db.database_path;
}

// Loads the database's tables and checks its version; reports on the console why not.
bool load(Pc& pc, ProgramState& program) {
    tolm::DosFiles files(pc);
    tolm::Database& db = program.db;
    switch (tolm::load_database(db, files, db.database_path)) {
        case tolm::LoadResult::loaded:
            break;
        case tolm::LoadResult::not_found:
            tolm::report_not_found(pc, db.database_path);
            tolm::console_write(pc, "\n");
            return false;
        case tolm::LoadResult::too_large:
            tolm::console_write(pc, "\n ERROR- ");
            tolm::console_write(pc, db.database_path);
            tolm::console_write(pc, " is too large for this program.\n");
            return false;
    }
    if (db.dict_header.version != tolm::database_version) {
        char versions[80];
        std::snprintf(versions, sizeof versions,
                      "\n        TOLM Ver is %d and DataBase Ver is %d\n", tolm::database_version,
                      db.dict_header.version);
        tolm::console_write(pc, "\n ERROR- The Database and Program files are mis-matched.");
        tolm::console_write(pc, versions);
        return false;
    }
    return true;
}

// Console output while the terminal shows the window: kept, and written once the terminal is
// put back, so that it is not lost on the alternate screen.
struct HeldConsole {
    std::uint8_t bytes[512];
    std::size_t count;
};

void hold_console_byte(std::uint8_t byte, void* context) {
    HeldConsole& held = *static_cast<HeldConsole*>(context);
    if (held.count < sizeof held.bytes) held.bytes[held.count++] = byte;
}

void release_console(Pc& pc, HeldConsole& held) {
    pc.dos.console_output = tolm::write_to_standard_output;
    pc.dos.console_context = nullptr;
    for (std::size_t i = 0; i < held.count; ++i)
        tolm::write_to_standard_output(held.bytes[i], nullptr);
    held.count = 0;
}

}  // namespace

int main(int argc, char** argv) {
    static Pc pc;
    static ProgramState program;
    static tolm::Terminal terminal;
    static HeldConsole held;

    char exe_dir[tolm::host_path_capacity];
    if (!tolm::executable_dir(exe_dir, sizeof exe_dir)) exe_dir[0] = '\0';
    tolm::reset_pc(pc, exe_dir[0] != '\0' ? exe_dir : ".");
    if (!set_database_path(program.db, argc > 1 ? argv[1] : nullptr)) {
        std::fprintf(stderr, "tolm: the directory %s is too long: at most %zu characters\n",
                     argv[1], sizeof program.db.database_path - sizeof database_file_name);
        return exit_database_unusable;
    }
    if (!load(pc, program)) return exit_database_unusable;

    if (!tolm::open_terminal(terminal, pc, STDIN_FILENO, STDOUT_FILENO)) {
        std::fputs("tolm: standard input and output must be a terminal\n", stderr);
        return exit_no_terminal;
    }
    pc.dos.console_output = hold_console_byte;
    pc.dos.console_context = &held;
    const tolm::SessionEnd end = tolm::run_session(pc, program);
    tolm::close_terminal(terminal);
    release_console(pc, held);

    switch (end) {
        case tolm::SessionEnd::closed:
            return 0;
        case tolm::SessionEnd::database_missing:
            tolm::console_write(pc, "\n");
            return exit_database_unusable;
        case tolm::SessionEnd::damaged_supermod:
            tolm::report_damaged_supermod(pc, program.lookup);
            tolm::console_write(pc, "\n");
            return exit_damaged_database;
    }
    return 0;
}
