#!/usr/bin/env bash
# Sets up, builds (Release) and runs the performance benchmark of noisecalc
# against its floor under a virtual display, and prints one table: start-up
# time, instructions and peak memory of the program against a program that
# only shows the same window, and the time of one input change per page
# against the same widget writes without computation.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$top/build-bench
bash "$top/tools/setup.sh"
cmake -S "$top/bench" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"$(nproc)"

cd "$top" # the programs read ./glade and ./config
export LC_ALL=C
display=(xvfb-run -a -s "-screen 0 1280x800x24 -noreset")
rows=$build/rows.tsv
"${display[@]}" "$build/nc_startup" 60 "$build/main/noisecalc" "$build/nc_floor" \
    "$build/libnc_shown.so" > "$build/startup.tsv"
# The same start-ups under callgrind, counted in instructions: about a minute.
if ! "${display[@]}" bash "$top/bench/startup_instructions.sh" "$build/main/noisecalc" \
        "$build/nc_floor" "$build/libnc_shown.so" "$build" > "$build/instructions.tsv" \
        2> "$build/instructions.log"; then
    cat "$build/instructions.log" >&2
    exit 1
fi
{ head -n 1 "$build/startup.tsv"; cat "$build/instructions.tsv"; tail -n +2 "$build/startup.tsv"; } > "$rows"
"${display[@]}" "$build/nc_change" --benchmark_repetitions=30 \
    --benchmark_enable_random_interleaving=true >> "$rows" 2> "$build/change.log"

echo
echo "noisecalc against its floor: medians (instructions: mean of two runs); ratio = noisecalc / floor"
awk -F'\t' '
    BEGIN { printf "%-52s %10s %10s %7s %7s\n", "measure", "noisecalc", "floor", "ratio", "target" }
    {
        target = ($1 ~ /^change/) ? 1.5 : 1.05
        printf "%-52s %10s %10s %7.2f %7.2f  %s\n", $1 ", " $2, $3, $4, $5, target,
               ($5 <= target) ? "met" : "MISSED"
    }' "$rows"
cat "$build/instructions.log"
echo "(callgrind profiles of the start-ups: $build/callgrind.startup.*)"
echo "(Google Benchmark report: $build/change.log)"
