// What the fuzz targets share: a scratch folder for files the code under test opens by path, the
// capture of what the tool functions print, and the way a target reports a broken invariant.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace tolm::fuzz {

// A folder for this process, made once under /dev/shm when there is one (the targets write a file
// on every run), and removed at exit.
inline const std::filesystem::path& scratch_folder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "tolm-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("tolm fuzz: scratch folder");
            std::abort();
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratch_folder(), ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

inline void write_bytes(const std::filesystem::path& path, const std::uint8_t* data,
                        std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Runs call with std::cout and std::cerr going into out and err; returns what call returned.
template <typename Call>
int captured(Call call, std::string& out, std::string& err) {
    std::ostringstream out_text;
    std::ostringstream err_text;
    std::streambuf* const old_out = std::cout.rdbuf(out_text.rdbuf());
    std::streambuf* const old_err = std::cerr.rdbuf(err_text.rdbuf());
    const int result = call();
    std::cout.rdbuf(old_out);
    std::cerr.rdbuf(old_err);
    out = out_text.str();
    err = err_text.str();
    return result;
}

// A broken invariant: says which, and aborts so that libFuzzer keeps the input.
[[noreturn]] inline void broken(const std::string& what) {
    std::fprintf(stderr, "tolm fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace tolm::fuzz
