// tolm-spell: tolmdb pipe under a name of its own, for editors that are given a program to run.
#include <string>
#include <vector>

#include "pipe_command.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tolm::run_pipe(args);
}
