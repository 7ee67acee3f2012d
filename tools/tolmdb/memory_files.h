// A dictionary file held in memory and read through the engine's file calls, so that a long run
// of suggestions, which reads many keys a word, makes no system call for them.
#pragma once

#include <cstdint>
#include <vector>

#include "dict/dictionary_walk.h"
#include "dict/file_service.h"

namespace tolm {

// Serves seek and read on the one handle it was loaded from, and passes every other call (all of
// them while nothing is loaded) on to the files it was made over.
struct MemoryFiles final : FileService {
    explicit MemoryFiles(FileService& files) : fallback(files) {}

    FileService& fallback;
    std::vector<unsigned char> bytes;
    std::int16_t handle = -1;
    std::int64_t at = 0;

    std::int16_t open(const char* path) override;
    std::int32_t seek(std::int16_t h, std::int32_t offset, int origin) override;
    std::int32_t read(std::int16_t h, void* buffer, std::uint16_t count) override;
    std::int16_t close(std::int16_t h) override;
};

// Reads the whole of the file open as handle in source into memory, to be read under the same
// handle (source may be memory itself while it holds nothing under that handle). Returns false
// (memory left empty) when it cannot be read whole.
bool hold_file(FileService& source, std::int16_t handle, MemoryFiles& memory);

// hold_file of the open dictionary file.
bool hold_in_memory(DictionaryFile& file, MemoryFiles& memory);

}  // namespace tolm
