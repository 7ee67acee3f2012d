#!/bin/sh
# Times the default dictionary's generator as the build runs it (tolmdb's runs included) and
# checks that it makes the build's source again byte for byte: user and system CPU, wall time
# and the peak memory of the largest process, for each of RUNS runs.
#
#   bench/generator_cost.sh [BUILD_DIR] [RUNS]      (default: build, 3)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
runs=${2:-3}
source="$build/data/english.src"
[ -f "$source" ] || { echo "no generated source at $source: build first" >&2; exit 1; }

out=$(mktemp)
trap 'rm -f "$out"' EXIT
i=0
while [ "$i" -lt "$runs" ]; do
    /usr/bin/time -f 'user %U s, system %S s, wall %e s, peak %M KB' \
        python3 -B "$here/../data/generate.py" --tolmdb "$build/bin/tolmdb" --output "$out" \
        --wordnet /usr/share/wordnet --scowl /usr/share/dict/scowl \
        --codespell /usr/lib/python3/dist-packages/codespell_lib/data \
        --closed-class "$here/../data/closed_class.tsv" 2>&1 >/dev/null | grep '^user'
    cmp -s "$out" "$source" || { echo "the generator made another source" >&2; exit 1; }
    i=$((i + 1))
done
