// A session on a fresh emulated PC over a dictionary compiled for the test: the program's data
// drive is a temporary folder, and the dictionary lies at its default place, \tolm\tolm.dat.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "calls/dos_file_service.h"
#include "calls/program_data.h"
#include "dict/dictionary_builder.h"
#include "dict/source.h"
#include "pc/pc.h"
#include "phonetic/text.h"
#include "window/key_script.h"
#include "window/session.h"

namespace tolm {

// The bytes of a dictionary compiled from source lines ("head<TAB>gloss<TAB>forms").
inline std::vector<Byte> compile(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    std::istringstream in(text);
    std::vector<SourceEntry> entries;
    std::vector<SourceError> errors;
    read_source(in, entries, errors);
    EXPECT_TRUE(errors.empty());
    BuildResult built = build_dictionary(entries, false);
    EXPECT_TRUE(built.ok) << built.fatal << (built.refused.empty() ? "" : built.refused[0].reason);
    return built.file;
}

class SessionTest : public ::testing::Test {
  protected:
    SessionTest() {
        char pattern[] = "/tmp/tolm-session-XXXXXX";
        root = mkdtemp(pattern);
        std::filesystem::create_directories(root / "bin");
        std::filesystem::create_directories(root / "share" / "tolm");
        reset_pc(pc, (root / "bin").c_str());
        load_program_data(pc);
        program.db.database_handle = -1;
    }
    ~SessionTest() override { std::filesystem::remove_all(root); }

    std::filesystem::path database() const { return root / "share" / "tolm" / "tolm.dat"; }

    // Compiles the source lines into the default dictionary and loads it.
    void install(const std::vector<std::string>& lines) { install_bytes(compile(lines)); }

    void install_bytes(const std::vector<Byte>& bytes) {
        std::ofstream(database(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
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

    std::filesystem::path root;
    std::unique_ptr<Pc> pc_holder = std::make_unique<Pc>();
    Pc& pc = *pc_holder;
    std::unique_ptr<ProgramState> program_holder = std::make_unique<ProgramState>();
    ProgramState& program = *program_holder;
};

}  // namespace tolm
