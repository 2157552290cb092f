#!/usr/bin/env bash
# Sets up, builds (Release) and runs the performance benchmark of noisecalc
# under a virtual display, and prints one table: start-up time, instructions
# and peak memory of the program, without and with a calculation file,
# against a program that only shows the same window; the table of results
# of one file and of 1,000 files against the window's start-up; the time of
# one input change per page against the same widget writes without
# computation; the opening of a file in the window against a change of
# the road page; a change per page until the window has drawn it, with
# the page's graph against the same page with its graph hidden, also with
# the program and the display server on one processor; and the resident
# memory after 10,000 changes against that after the first 1,000.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$top/build-bench
bash "$top/tools/setup.sh"
cmake -S "$top/bench" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"$(nproc)"

# The calculation files: the complete one of the tests, and 1,000 copies of
# it for one table of results. The recent-files list that opening a file
# adds to is the benchmark's own, empty at first.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=$work/site.noisecalc
cp "$top/tests/data/site.noisecalc" "$file"
mkdir "$work/many"
many=()
for n in $(seq -w 1 1000); do
    many+=("$work/many/site-$n.noisecalc")
done
for copy in "${many[@]}"; do
    cp "$file" "$copy"
done
export XDG_DATA_HOME=$work/data
mkdir "$XDG_DATA_HOME"

cd "$top" # the programs read ./glade and ./config
export LC_ALL=C
display=(xvfb-run -a -s "-screen 0 1280x800x24 -noreset")
rows=$build/rows.tsv
"${display[@]}" "$build/nc_startup" 60 "$build/libnc_shown.so" "$build/nc_floor" \
    "$build/main/noisecalc" "$work/output" "$file" "${many[@]}" > "$build/startup.tsv"
# The same start-ups under callgrind, counted in instructions: about a minute
# and a half.
if ! "${display[@]}" bash "$top/bench/startup_instructions.sh" "$build/main/noisecalc" \
        "$build/nc_floor" "$build/libnc_shown.so" "$build" "$file" > "$build/instructions.tsv" \
        2> "$build/instructions.log"; then
    cat "$build/instructions.log" >&2
    exit 1
fi
{ head -n 2 "$build/startup.tsv"; cat "$build/instructions.tsv"; tail -n +3 "$build/startup.tsv"; } > "$rows"
"${display[@]}" "$build/nc_change" --benchmark_repetitions=30 \
    --benchmark_enable_random_interleaving=true >> "$rows" 2> "$build/change.log"
"${display[@]}" "$build/nc_paint" 30 >> "$rows"
# The same changes with the program and the display server on one
# processor (the memory row is left to the run above).
taskset -c 0 "${display[@]}" "$build/nc_paint" 30 \
    | grep -v '^memory' | sed 's/^paint/paint on one processor/' >> "$rows"

echo
echo "noisecalc against what each measure is compared with: medians (instructions: mean of two runs);"
echo "ratio = noisecalc / against, the median of the ratios of runs made in turn (memory: the difference)"
awk -F'\t' '
    # The target of each measure: the ratio it may reach at most (for the
    # memory row, the difference in KiB), or none.
    function target(what, unit) {
        if (what ~ /^start-up, all its work/) return unit ~ /^instructions/ ? 1.10 : 0
        if (what ~ /^peak memory, all start-up work/) return 1.10
        if (what ~ /^start-up/) return unit == "ms" ? 1.10 : 1.05
        if (what ~ /^peak memory/) return 1.05
        if (what ~ /^--results, 1 file/) return 1.0
        if (what ~ /^--report/) return 1.0
        if (what ~ /^change: road, one result/) return 1.3
        if (what ~ /^change/) return 1.5
        if (what ~ /^paint on one processor:/) return 3.0
        if (what ~ /^paint:/) return 2.5
        if (what ~ /^memory:/) return 256
        return 0
    }
    BEGIN {
        printf "%-56s %10s %10s %-12s %6s %6s\n", "measure", "noisecalc", "against", "", "ratio", "target"
    }
    {
        t = target($1, $2)
        printf "%-56s %10s %10s %-12s %6.3f %6s  %s\n", $1 ", " $2, $3, $4, $5, $6,
               t ? sprintf(t >= 100 ? "%d" : "%.2f", t) : "-", t ? (($6 <= t) ? "met" : "MISSED") : "(figure)"
    }' "$rows"
# Tables of roads: their own rows, with their targets.
bash "$top/bench/table.sh" "$build"
cat "$build/instructions.log"
echo "(callgrind profiles of the start-ups: $build/callgrind.startup.*)"
echo "(Google Benchmark report: $build/change.log)"
