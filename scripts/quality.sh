#!/usr/bin/env bash
# How well the default dictionary answers real misspellings: codespell's list of misspellings and
# a list of respellings by ear, looked up with tolmdb (bench/quality/quality.py tells the figures);
# then tolmdb suggest beside aspell and hunspell on the same rows, and their -a pipes timed
# (bench/quality/compare.py; the checkers' answers are kept in BUILD_DIR/compare-cache).
#
#   scripts/quality.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
scripts/setup.sh
scripts/build.sh "$build"
python3 -B bench/quality/quality.py --tolmdb "$build/bin/tolmdb" --dictionary "$build/share/tolm"
exec python3 -B bench/quality/compare.py --tolmdb "$build/bin/tolmdb" \
  --dictionary "$build/share/tolm" --pipe-build "$build" --cache "$build/compare-cache"
