#!/usr/bin/env bash
# Sets everything up, then builds and runs all tests twice: in a normal build and in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs each fuzz target for a few seconds.
# Also checks that all code follows .clang-format and that no include points from a lower layer to
# a higher one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-format.sh
scripts/check-layers.sh

scripts/build.sh build -DTOLM_WERROR=ON
ctest --test-dir build --output-on-failure -j "$(nproc)"

# The sanitizer build checks the code on the fixtures; the default dictionary is built once, above.
scripts/build.sh build-asan -DTOLM_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DTOLM_SANITIZE=ON -DTOLM_DEFAULT_DICTIONARY=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

# A short run of every fuzz target over its seeds (scripts/fuzz.sh runs them longer).
scripts/fuzz.sh 8
