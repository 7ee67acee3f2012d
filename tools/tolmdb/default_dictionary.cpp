/*
 * Finds and opens the dictionary a tolmdb command uses: tolm.dat in the named directory, or in
 * share/tolm one level above the running program's folder, read through /proc/self/exe. A refusal
 * is reported on standard error.
 */
#include "default_dictionary.h"

#include <unistd.h>

#include <iostream>

namespace tolm {

std::string default_dictionary_directory() {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    // When the link cannot be read, the path is left relative to the working directory.
    if (n <= 0) return "../share/tolm";
    exe[n] = '\0';
    std::string dir(exe);
    dir.erase(dir.rfind('/'));
    return dir + "/../share/tolm";
}

bool open_named_dictionary(const std::string& directory, DictionaryFile& file) {
    const std::string dir = directory.empty() ? default_dictionary_directory() : directory;
    const std::string path = dir + "/tolm.dat";
    std::string error = open_dictionary(path, file);
    if (error.empty()) error = dictionary_refusal(path, file);
    if (error.empty()) return true;
    std::cerr << "tolmdb: " << error << '\n';
    return false;
}

}  // namespace tolm
