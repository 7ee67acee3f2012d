// tolmdb pipe -a and tolm-spell -a: the line protocol editors and mail programs speak to a
// spelling checker, answered with the suggestion engine.
#pragma once

#include <string>
#include <vector>

namespace tolm {

// Runs the pipe with the arguments after the command name. -a selects the pipe; -d DIR names a
// directory holding tolm.dat, and any other -d value is taken as a language name and the default
// dictionary is used; -v prints the banner; other options editors pass are accepted and ignored.
// Reads standard input to its end. Returns 0, 2 when the dictionary cannot be opened or -a is
// missing.
int run_pipe(const std::vector<std::string>& args);

}  // namespace tolm
