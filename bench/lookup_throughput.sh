#!/bin/sh
# Times tolmdb lookup over the benchmark word list on the default dictionary and prints look-ups
# a second from user CPU time (the median of several runs, so that a loaded machine's wall clock
# does not enter) and the peak memory.
#
#   bench/lookup_throughput.sh [BUILD_DIR] [RUNS] [-- extra tolmdb lookup options, e.g. --json]
#
# Each run looks the list up REPEAT times (10 unless set) in one session, so that the 10 ms grain
# of the user time stays small against the run.
#
# The word list is made by bench/lookup_words.py from the build's default dictionary and kept in
# BUILD_DIR/bench/lookup_words.txt; WORDS=FILE takes another list (to time another build on the
# same words).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
runs=${2:-5}
[ $# -ge 2 ] && shift 2 || shift $#
[ "${1:-}" = "--" ] && shift

tolmdb="$build/bin/tolmdb"
dictionary="$build/share/tolm/tolm.dat"
words=${WORDS:-"$build/bench/lookup_words.txt"}
for f in "$tolmdb" "$dictionary"; do
    [ -e "$f" ] || { echo "lookup_throughput.sh: $f is missing: build first" >&2; exit 2; }
done
if [ -z "${WORDS:-}" ] && { [ ! -s "$words" ] || [ "$dictionary" -nt "$words" ]; }; then
    mkdir -p "$build/bench"
    python3 "$here/lookup_words.py" --tolmdb "$tolmdb" --dictionary "$dictionary" --output "$words"
fi
repeat=${REPEAT:-10}
input=$(mktemp)
times=$(mktemp)
trap 'rm -f "$input" "$times"' EXIT
i=0
while [ "$i" -lt "$repeat" ]; do
    cat "$words" >>"$input"
    i=$((i + 1))
done
count=$(wc -l <"$input")

i=0
while [ "$i" -lt "$runs" ]; do
    /usr/bin/time -f '%U %M' -a -o "$times" "$tolmdb" lookup -d "$build/share/tolm" "$@" \
        <"$input" >/dev/null
    i=$((i + 1))
done

"$here/median_rate.sh" "$times" "$count" "$runs" look-ups
