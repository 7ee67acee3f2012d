// What the dictionary compiler costs on the default dictionary's source, the work of
// tolmdb build and tolmdb plan: compiling every entry with the suffix table they make, writing
// the file, and judging every form as plan reports it.
#include <benchmark/benchmark.h>

#include <fstream>

#include "dict/dictionary_builder.h"
#include "dict/source.h"

namespace tolm {
namespace {

// The source the build generates; none when the build has not made it.
std::vector<SourceEntry> read_default_source() {
    std::ifstream in(DICTIONARY_SOURCE);
    std::vector<SourceEntry> entries;
    std::vector<SourceError> errors;
    if (in) read_source(in, entries, errors);
    return entries;
}

void compile_default(benchmark::State& state) {
    const std::vector<SourceEntry> entries = read_default_source();
    if (entries.empty()) {
        state.SkipWithError("the default dictionary source has not been generated");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(compile_entries(entries));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(entries.size()));
}

void build_default(benchmark::State& state) {
    const std::vector<SourceEntry> entries = read_default_source();
    if (entries.empty()) {
        state.SkipWithError("the default dictionary source has not been generated");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(build_dictionary(entries, true));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(entries.size()));
}

void check_default_forms(benchmark::State& state) {
    const std::vector<SourceEntry> entries = read_default_source();
    if (entries.empty()) {
        state.SkipWithError("the default dictionary source has not been generated");
        return;
    }
    const CompiledSource compiled = compile_entries(entries);
    for (auto _ : state) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            benchmark::DoNotOptimize(check_forms(entries[i], compiled.entries[i].plan));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(entries.size()));
}

BENCHMARK(compile_default)->Unit(benchmark::kMillisecond);
BENCHMARK(build_default)->Unit(benchmark::kMillisecond);
BENCHMARK(check_default_forms)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolm
