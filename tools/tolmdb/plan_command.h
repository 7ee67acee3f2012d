// tolmdb plan: what the compiler makes of each entry of a source, without writing a file.
#pragma once

#include <string>

namespace tolm {

struct PlanOptions {
    std::string source;  // "-" for standard input
    bool json = false;
};

// Prints, for every entry of the source, whether it can be stored and why not, its slots and
// how full they are, its capitalisation class, and each form judged by itself. Returns 0 when
// every entry can be stored, 1 when one cannot, 2 when the source cannot be read.
int run_plan(const PlanOptions& options);

}  // namespace tolm
