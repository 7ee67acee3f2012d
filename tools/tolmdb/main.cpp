// tolmdb: the dictionary tool.
#include <CLI/CLI.hpp>

#include "codes_command.h"

int main(int argc, char** argv) {
    CLI::App app{"tolmdb: the TOLM dictionary tool"};
    app.require_subcommand(1);

    tolm::CodesOptions codes;
    CLI::App* codes_command = app.add_subcommand(
        "codes", "Show the prefix coding, phonetic codes, sound keys and respelling of words");
    codes_command->add_flag("--json", codes.json, "One JSON object a line");
    codes_command->add_option("words", codes.words,
                              "Words to code (standard input, one a line, when none)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    if (*codes_command) return tolm::run_codes(codes);
    return 2;
}
