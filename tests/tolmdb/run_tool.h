// Runs a tolmdb command line in a shell and collects what it prints.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace tolm {

struct ToolRun {
    std::string out;  // standard output
    int status = -1;  // exit status
};

// Runs "tolmdb ARGS" (ARGS as shell text, redirections allowed) and returns its output and status.
inline ToolRun run_tolmdb(const std::string& args) {
    ToolRun run;
    const std::string command = std::string(TOLMDB_PATH) + " " + args;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The JSON objects of output written one a line.
inline std::vector<nlohmann::json> json_lines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

}  // namespace tolm
