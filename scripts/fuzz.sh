#!/usr/bin/env bash
# Builds the fuzz targets (clang++, AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer) in
# build-fuzz and runs each of them for SECONDS (default 60) over its seeds, then says how many runs
# each made. Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
#
# The seeds in fuzz/corpus/<target> are copied into build-fuzz/corpus/<target>, which keeps what
# the runs find from one call to the next; the dictionary file targets also get the small fixture
# compiled by tolmdb. An input that breaks a target is kept in build-fuzz/found/<target>/, and the
# script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  targets=(dictionary_file_fuzz dictionary_source_fuzz window_session_fuzz key_decoder_fuzz
           output_relay_fuzz)
fi

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTOLM_FUZZ=ON -DTOLM_BUILD_TESTS=OFF -DTOLM_BUILD_BENCHMARKS=OFF \
  -DTOLM_DEFAULT_DICTIONARY=OFF >/dev/null
cmake --build build-fuzz

# Seeds: the committed ones, and the small fixture as a compiled file.
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  mkdir -p "build-fuzz/corpus/$name" "build-fuzz/found/$name"
  if [ -d "fuzz/corpus/$name" ]; then cp -n fuzz/corpus/"$name"/* "build-fuzz/corpus/$name/"; fi
done
if [ -d build-fuzz/corpus/dictionary_file ]; then
  build-fuzz/bin/tolmdb build tests/fixtures/small.src -o build-fuzz/corpus/dictionary_file/small.dat
fi
if [ -d build-fuzz/corpus/dictionary_source ]; then
  cp -n tests/fixtures/small.src build-fuzz/corpus/dictionary_source/small.src
fi

failed=0
summary=()
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  log=build-fuzz/found/$name.log
  status=ok
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "build-fuzz/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/found/$name/" \
    "build-fuzz/corpus/$name" >"$log" 2>&1 || status=failed
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ "$status" = failed ]; then
    failed=1
    runs=$(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#' || true)
    grep -m 3 -E 'ERROR|tolm fuzz:|runtime error' "$log" | sed "s/^/  $name: /" >&2 || true
  fi
  summary+=("$(printf '%-20s %-7s %12s runs' "$target" "$status" "${runs:-?}")")
done
printf '%s\n' "${summary[@]}"
exit "$failed"
