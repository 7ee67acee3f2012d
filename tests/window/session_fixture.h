// A session on a fresh emulated PC over a dictionary compiled for the test: the program's data
// drive is a temporary folder, and the dictionary lies at its default place, \tolm\tolm.dat.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "calls/dos_file_service.h"
#include "calls/program_data.h"
#include "pc/pc.h"
#include "phonetic/text.h"
#include "support/compiled_dictionary.h"
#include "support/files.h"
#include "support/temp_folder.h"
#include "window/key_script.h"
#include "window/session.h"

namespace tolm {

class SessionTest : public ::testing::Test {
  protected:
    SessionTest() {
        std::filesystem::create_directories(root / "bin");
        std::filesystem::create_directories(root / "share" / "tolm");
        reset_pc(pc, (root / "bin").c_str());
        load_program_data(pc);
        program.db.database_handle = -1;
    }

    std::filesystem::path database() const { return root / "share" / "tolm" / "tolm.dat"; }

    // Compiles the source lines into the default dictionary and loads it.
    void install(const std::vector<std::string>& lines) { install_bytes(compile(lines)); }

    void install_bytes(const std::vector<Byte>& bytes) {
        write_file(database(), bytes);
        load();
    }

    void install_file(const std::string& path) {
        std::filesystem::copy_file(path, database(),
                                   std::filesystem::copy_options::overwrite_existing);
        load();
    }

    void load() {
        copy_text("\\tolm\\tolm.dat", program.db.database_path);
        DosFiles files(pc);
        ASSERT_EQ(load_database(program.db, files, program.db.database_path), LoadResult::loaded);
    }

    SessionEnd run(KeyScript& script) {
        script.install(pc);
        const SessionEnd end = run_session(pc, program);
        EXPECT_TRUE(script.used_up());
        return end;
    }

    const TempFolder temp_folder{"session"};
    std::filesystem::path root = temp_folder.path();
    std::unique_ptr<Pc> pc_holder = std::make_unique<Pc>();
    Pc& pc = *pc_holder;
    std::unique_ptr<ProgramState> program_holder = std::make_unique<ProgramState>();
    ProgramState& program = *program_holder;
};

}  // namespace tolm
