// Writing a test's input files and reading files back whole.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tolm {

// Replaces the file's content with bytes; true when all of them were written.
inline bool write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

inline bool write_file(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    return write_file(path,
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The file's whole content, byte for byte; empty when it cannot be read.
inline std::string read_text_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// True when the file holds one or more lines, the last one ended: a line another process writes
// is whole.
inline bool holds_whole_lines(const std::filesystem::path& path) {
    const std::string text = read_text_file(path);
    return !text.empty() && text.back() == '\n';
}

}  // namespace tolm
