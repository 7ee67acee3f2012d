// tolmdb: the dictionary tool.
#include <CLI/CLI.hpp>
#include <ios>

#include "codes_command.h"
#include "file_commands.h"
#include "lookup_command.h"
#include "pipe_command.h"
#include "plan_command.h"
#include "suggest_command.h"

int main(int argc, char** argv) {
    // The tool writes through the C++ streams only: they need not keep in step with C's, and
    // reading and writing words a line at a time costs less without.
    std::ios::sync_with_stdio(false);
    CLI::App app{"tolmdb: the TOLM dictionary tool"};
    // Exactly one subcommand must be given. None, or a second one, ends parsing with an error.
    app.require_subcommand(1);

    tolm::CodesOptions codes;
    CLI::App* codes_command = app.add_subcommand(
        "codes", "Show the prefix coding, phonetic codes, sound keys and respelling of words");
    // Each subcommand fills its own options struct, which is handed whole to its run function
    // after parsing.
    codes_command->add_flag("--json", codes.json, "One JSON object a line");
    codes_command->add_option("words", codes.words,
                              "Words to code (standard input, one a line, when none)");

    tolm::BuildOptions build;
    CLI::App* build_command =
        app.add_subcommand("build", "Compile a dictionary source into a tolm.dat file");
    build_command->add_option("source", build.source, "Source file, - for standard input")
        ->required();
    build_command->add_option("-o,--output", build.output, "The file to write")->required();
    build_command->add_flag("--skip-bad", build.skip_bad,
                            "Leave out entries that cannot be stored, with a warning");

    tolm::PlanOptions plan;
    CLI::App* plan_command = app.add_subcommand(
        "plan", "Show what the compiler makes of each entry of a source, without writing a file");
    plan_command->add_option("source", plan.source, "Source file, - for standard input")
        ->required();
    plan_command->add_flag("--json", plan.json, "One JSON object a line");

    // dump, check and stats share this one path, because only the chosen subcommand's option is
    // filled during parsing.
    std::string path;
    CLI::App* dump_command = app.add_subcommand("dump", "Print a tolm.dat file back as source");
    dump_command->add_option("file", path, "The tolm.dat file")->required();
    CLI::App* check_command =
        app.add_subcommand("check", "Check a tolm.dat file against every rule of the format");
    check_command->add_option("file", path, "The tolm.dat file")->required();
    CLI::App* stats_command = app.add_subcommand("stats", "Show the figures of a tolm.dat file");
    stats_command->add_option("file", path, "The tolm.dat file")->required();

    tolm::LookupOptions lookup;
    CLI::App* lookup_command = app.add_subcommand(
        "lookup", "Look words up as the window does, as successive look-ups of one session");
    lookup_command->add_option("-d,--directory", lookup.directory,
                               "Directory that holds tolm.dat (default: the default dictionary)");
    lookup_command->add_flag("--json", lookup.json, "One JSON object a line");
    lookup_command->add_option("words", lookup.words,
                               "Words to look up (standard input, one a line, when none)");

    tolm::SuggestOptions suggest;
    CLI::App* suggest_command =
        app.add_subcommand("suggest", "List the dictionary's forms nearest to words, best first");
    suggest_command->add_option("-d,--directory", suggest.directory,
                                "Directory that holds tolm.dat (default: the default dictionary)");
    // The range check rejects counts below 0 or above 1000 during parsing, before run_suggest is
    // called.
    suggest_command->add_option("-n,--count", suggest.count, "Suggestions a word at most")
        ->check(CLI::Range(0, 1000));
    suggest_command->add_flag("--json", suggest.json, "One JSON object a line");
    suggest_command->add_option("words", suggest.words,
                                "Words to suggest for (standard input, one a line, when none)");

    tolm::LookupOptions explain;
    CLI::App* explain_command =
        app.add_subcommand("explain", "Explain step by step why a word was or was not found");
    // Required, and as a vector option it accepts several words, which run_explain goes through in
    // turn.
    explain_command->add_option("word", explain.words, "The word to explain")->required();
    explain_command->add_option("-d,--directory", explain.directory,
                                "Directory that holds tolm.dat (default: the default dictionary)");

    CLI::App* pipe_command = app.add_subcommand(
        "pipe", "Check text as a spelling checker's -a pipe, for editors and mail programs");
    // Editors pass the options of other spelling checkers: the pipe reads them itself.
    pipe_command->prefix_command();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // app.exit prints the help or the error and returns its exit code. A help request returns
        // 0 and exits successfully; every other parse error becomes exit code 2.
        return app.exit(e) == 0 ? 0 : 2;
    }

    // A subcommand object tests true only when it was given on the command line. Since exactly one
    // is required, only one of these branches runs.
    if (*codes_command) return tolm::run_codes(codes);
    if (*build_command) return tolm::run_build(build);
    if (*plan_command) return tolm::run_plan(plan);
    if (*dump_command) return tolm::run_dump(path);
    if (*check_command) return tolm::run_check(path);
    if (*stats_command) return tolm::run_stats(path);
    if (*lookup_command) return tolm::run_lookup(lookup);
    if (*suggest_command) return tolm::run_suggest(suggest);
    if (*pipe_command) return tolm::run_pipe(pipe_command->remaining());
    if (*explain_command) return tolm::run_explain(explain);
    // Reached only if no branch matched, and it gives the same code as a parse error.
    return 2;
}
