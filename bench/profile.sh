#!/usr/bin/env bash
# Counts the instructions of one change of each measured input, made by the
# page and by its floor, and of one opening of a file in the window against
# the road page's change, under callgrind: repeatable where times are not.
# Uses the build of bench/run.sh; keeps each profile in build-bench/ for
# callgrind_annotate.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$top/build-bench
cd "$top"
export LC_ALL=C
display=(xvfb-run -a -s "-screen 0 1280x800x24 -noreset")

printf "%-20s %14s %14s %7s\n" "measure" "noisecalc, Ir" "against, Ir" "ratio"
# Google Benchmark lists the names on standard error, where nc_change sends
# its report.
names=$("${display[@]}" "$build/nc_change" --benchmark_list_tests=true 2>&1 > /dev/null)
while IFS= read -r name; do
    measure=${name%%/*}
    out="$build/callgrind.${measure//[ ,]/_}"
    "${display[@]}" valgrind --tool=callgrind --callgrind-out-file="$out" \
        --toggle-collect='*change_by_page*' --toggle-collect='*change_by_floor*' \
        --toggle-collect='*open_by_window*' \
        "$build/nc_change" --benchmark_filter="^$name\$" --benchmark_repetitions=1 \
        < /dev/null > /dev/null 2>&1
    # Inclusive cost of each measured function over its number of calls: a
    # change by the page against its floor, or an opening against the road
    # page's change.
    callgrind_annotate --tree=caller --inclusive=yes "$out" | awk -v measure="$measure" '
        match($0, /\([0-9]+x\)/) { calls = substr($0, RSTART + 1, RLENGTH - 3) }
        /\*  .*change_by_page/ { gsub(",", "", $1); page = $1 / calls }
        /\*  .*change_by_floor/ { gsub(",", "", $1); floor = $1 / calls }
        /\*  .*open_by_window/ { gsub(",", "", $1); open = $1 / calls }
        END {
            if (open) { floor = page; page = open }
            printf "%-20s %14.0f %14.0f %7.2f\n", measure, page, floor, page / floor
        }'
done <<< "$names"
