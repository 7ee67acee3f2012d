#!/bin/sh
# Prints the rate of the median run from /usr/bin/time -f '%U %M' lines, one a run: how many
# things COUNT of NAME were done, the median user CPU, NAME a second, microseconds each and the
# peak memory. The throughput scripts share it.
#
#   bench/median_rate.sh TIMES_FILE COUNT RUNS NAME
set -eu
sort -n "$1" | awk -v n="$2" -v runs="$3" -v name="$4" '
    { user[NR] = $1; if ($2 > peak) peak = $2 }
    END {
        median = user[int((NR + 1) / 2)]
        if (median <= 0) median = 0.01
        printf "%d %s, %d runs: median user %.2f s, %.0f %s/s, %.2f us each, peak %d KB\n",
               n, name, runs, median, n / median, name, median * 1e6 / n, peak
    }'
