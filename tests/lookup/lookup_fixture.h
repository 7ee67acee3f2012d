// A dictionary compiled from source lines in the test, opened for look-ups as in a session.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dict/dictionary_walk.h"
#include "lookup/candidate_search.h"
#include "phonetic/text.h"
#include "support/compiled_dictionary.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace tolm {

// Records the keys a look-up reads, in order, and the forms it skips.
struct KeyRecorder final : LookupTrace {
    std::vector<std::pair<SoundKey, std::string>> keys;
    std::vector<std::pair<std::string, std::string>> skipped;
    void pass_started(const LookupState&, int) override {}
    void keys_read(SoundKey key, int, const char* why) override { keys.push_back({key, why}); }
    void form_skipped(int, const char* form, const char* why) override {
        skipped.push_back({form, why});
    }
    void form_scored(int, const char*, int, int, bool) override {}
    void exact_match(int, int) override {}
};

class LookupFixture : public ::testing::Test {
  protected:
    // Compiles the source lines into a file and opens it.
    void open(const std::vector<std::string>& lines) {
        const std::vector<Byte> bytes = compile(lines);
        ASSERT_FALSE(bytes.empty());
        write_file(path, bytes);
        file = std::make_unique<DictionaryFile>();
        ASSERT_EQ(open_dictionary(path, *file), "");
        session = std::make_unique<Session>(*file);
    }

    // Looks word up as the entry line hands it over.
    const LookupState& look(const char* word) {
        copy_text(word, session->state.word_text);
        look_up(session->lookup);
        return session->state;
    }

    std::string head_of(int slot) const {
        return reinterpret_cast<const char*>(session->buffer.slot(slot));
    }

    struct Session {
        explicit Session(DictionaryFile& f) : lookup{*f.db, f.files, entry, buffer, state} {}
        EntryScratch entry{};
        CandidateBuffer buffer{};
        LookupState state{};
        Lookup lookup;
    };

    const TempFolder temp_folder{"lookup"};
    std::string path = (temp_folder / "tolm.dat").string();
    std::unique_ptr<DictionaryFile> file;
    std::unique_ptr<Session> session;
};

}  // namespace tolm
