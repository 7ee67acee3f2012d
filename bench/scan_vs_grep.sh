#!/usr/bin/env bash
# Sets a full scan of the default dictionary for a text no gloss holds against grep -c -F for the
# same text over the same tolm.dat, in one run on this machine.
#
# Both are CPU time (user and system) per pass over the file, without process start-up: the scan
# is scan_benchmark's full_scan/default_dictionary, grep reads the file PASSES times in one
# process. Each is measured ROUNDS times, the two in turn, and the medians are compared.
#
# Usage: bench/scan_vs_grep.sh [build folder] [scan_benchmark program]
#   (default build, and the build's bin/scan_benchmark); ROUNDS=5 PASSES=200 by default.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
benchmark=${2:-$build/bin/scan_benchmark}
dictionary=$build/share/tolm/tolm.dat
rounds=${ROUNDS:-5}
passes=${PASSES:-200}
# The text scan_benchmark scans for.
text=Qxyzzyq

[[ -f $dictionary ]] || { echo "no default dictionary at $dictionary: build first" >&2; exit 1; }
count=$(grep -c -F "$text" "$dictionary" || true)
[[ $count == 0 ]] || { echo "the dictionary holds '$text'" >&2; exit 1; }

files=()
for ((i = 0; i < passes; ++i)); do files+=("$dictionary"); done

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

scan_ms=()
grep_ms=()
TIMEFORMAT='%3U %3S'
for ((r = 0; r < rounds; ++r)); do
    scan_ms+=("$("$benchmark" --benchmark_filter='full_scan/default_dictionary$' \
        --benchmark_min_time=0.5 --benchmark_format=csv 2>/dev/null |
        awk -F, '$1 ~ /default_dictionary/ { print $4 }')")
    cpu=$({ time grep -c -F "$text" "${files[@]}" >/dev/null || true; } 2>&1)
    grep_ms+=("$(awk -v passes="$passes" '{ printf "%.4f", ($1 + $2) * 1000 / passes }' <<<"$cpu")")
done

scan=$(printf '%s\n' "${scan_ms[@]}" | median)
grep_pass=$(printf '%s\n' "${grep_ms[@]}" | median)
echo "file:                 $dictionary ($(stat -c %s "$dictionary") bytes), text '$text'"
echo "full scan:            $scan ms CPU (median of $rounds; rounds: ${scan_ms[*]})"
echo "grep -c -F, one pass: $grep_pass ms CPU (median of $rounds runs of $passes passes; rounds: ${grep_ms[*]})"
awk -v s="$scan" -v g="$grep_pass" 'BEGIN { printf "scan / grep:          %.2f\n", s / g }'
