#!/usr/bin/env bash
# Tables of roads, measured and printed as rows of the benchmark's table
# (bench/run.sh calls it with its build folder):
# - a road table of 100,000 rows computed against its floor, the same table
#   read, every cell taken into its field and a table of the output's shape
#   written without computing (bench/table_floor.cpp): the median of the
#   ratios of five runs in turn, target 1.5;
# - the time per row of a table against the time per file of --results
#   (200 files), a figure;
# - the peak memory of 1,000,000 rows against 1,000 rows, target 1.1.
#   bash bench/table.sh BUILD
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$top/build-bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

"$build/nc_table" make 100000 "$work/roads.csv"
seconds() { sed -n 's/.*, \([0-9.]*\) s,.*/\1/p'; }
peak() { sed -n 's/.* peak \([0-9]*\) KiB/\1/p'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

floors=() computes=() ratios=()
for run in 1 2 3 4 5; do
    floor=$("$build/nc_table_floor" "$work/roads.csv" "$work/floor.csv" | seconds)
    compute=$("$build/nc_table" compute "$work/roads.csv" "$work/out.csv" | seconds)
    floors+=("$floor") computes+=("$compute")
    ratios+=("$(awk -v a="$compute" -v b="$floor" 'BEGIN { print a / b }')")
done
floor=$(printf '%s\n' "${floors[@]}" | median)
compute=$(printf '%s\n' "${computes[@]}" | median)
ratio=$(printf '%s\n' "${ratios[@]}" | median)

# --results of 200 files in one run, against a row of the table.
cp "$top/tests/data/site.noisecalc" "$work/site.noisecalc"
files=()
for n in $(seq -w 1 200); do
    cp "$work/site.noisecalc" "$work/site-$n.noisecalc"
    files+=("$work/site-$n.noisecalc")
done
per_file=()
for run in 1 2 3; do
    begin=$(date +%s.%N)
    DISPLAY= "$build/main/noisecalc" --results --page road "${files[@]}" > "$work/results.csv"
    end=$(date +%s.%N)
    per_file+=("$(awk -v a="$begin" -v b="$end" 'BEGIN { print (b - a) * 1e6 / 200 }')")
done
file_us=$(printf '%s\n' "${per_file[@]}" | median)
row_us=$(awk -v s="$compute" 'BEGIN { print s * 1e6 / 100000 }')

# Peak memory: a thousand rows and a million.
"$build/nc_table" make 1000 "$work/small.csv"
"$build/nc_table" make 1000000 "$work/large.csv"
small=$("$build/nc_table" compute "$work/small.csv" "$work/out.csv" | peak)
large=$("$build/nc_table" compute "$work/large.csv" "$work/out.csv" | peak)

row() { # measure, noisecalc, against, unit, ratio, target
    awk -v m="$1" -v a="$2" -v b="$3" -v u="$4" -v r="$5" -v t="$6" 'BEGIN {
        printf "%-56s %10s %10s %-12s %6.3f %6s  %s\n", m, a, b, u, r, t ? sprintf("%.2f", t) : "-",
               t ? ((r <= t) ? "met" : "MISSED") : "(figure)"
    }'
}
row "table: 100,000 roads vs floor (read, take, write)" "$compute" "$floor" "s" "$ratio" 1.5
row "table: time per row vs --results per file" "$row_us" "$file_us" "us" \
    "$(awk -v a="$row_us" -v b="$file_us" 'BEGIN { print a / b }')" 0
row "table: peak memory 1,000,000 rows vs 1,000 rows" "$large" "$small" "KiB" \
    "$(awk -v a="$large" -v b="$small" 'BEGIN { print a / b }')" 1.1
