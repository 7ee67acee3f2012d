#!/bin/sh
# Times tolm-spell -a on the default dictionary and prints words a second from user CPU time (the
# median of several runs, so that a loaded machine's wall clock does not enter) and the peak
# memory.
#
#   bench/pipe_throughput.sh [BUILD_DIR] [RUNS]
#
# The text is TEXT=FILE, or else the look-up benchmark's word list (BUILD_DIR/bench/
# lookup_words.txt: stored words with misspellings among them), ten words a line, REPEAT times
# (10 unless set).
#
# SPELL="COMMAND" times another program's -a pipe on the same text in place of tolm-spell -a
# (e.g. SPELL="aspell -a --lang=en_US"); it is split at blanks.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
runs=${2:-5}

spell="$build/bin/tolm-spell"
words="$build/bench/lookup_words.txt"
for f in "$spell" "$build/share/tolm/tolm.dat"; do
    [ -e "$f" ] || { echo "pipe_throughput.sh: $f is missing: build first" >&2; exit 2; }
done
text=${TEXT:-}
if [ -z "$text" ]; then
    [ -s "$words" ] || "$here/lookup_throughput.sh" "$build" 1 >/dev/null
    text="$words"
fi
repeat=${REPEAT:-10}
input=$(mktemp)
times=$(mktemp)
output=$(mktemp)
trap 'rm -f "$input" "$times" "$output"' EXIT
i=0
while [ "$i" -lt "$repeat" ]; do
    if [ -n "${TEXT:-}" ]; then cat "$text"; else paste -d ' ' - - - - - - - - - - <"$text"; fi
    i=$((i + 1))
done >"$input"

# shellcheck disable=SC2086 # SPELL is split at blanks
if [ -n "${SPELL:-}" ]; then set -- $SPELL; else set -- "$spell" -a; fi
i=0
while [ "$i" -lt "$runs" ]; do
    /usr/bin/time -f '%U %M' -a -o "$times" "$@" <"$input" >"$output"
    i=$((i + 1))
done
# One answer line a word: the lines that are not the banner and not empty (a word taken through
# its root or as a compound is answered with + or -).
count=$(grep -c '^[*&#+-]' "$output")

"$here/median_rate.sh" "$times" "$count" "$runs" words
