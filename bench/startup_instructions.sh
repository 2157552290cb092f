#!/usr/bin/env bash
# Start-up of the program against the floor, with and without a calculation
# file, counted in instructions.
#
#   startup_instructions.sh PROGRAM FLOOR MODULE OUTDIR FILE
#
# Runs PROGRAM, PROGRAM FILE, PROGRAM until all its start-up work is done
# (NC_SHOWN_AFTER_IDLES) and FLOOR whole under valgrind's callgrind, in the
# order PROGRAM, PROGRAM FILE, PROGRAM ALL, FLOOR, FLOOR, PROGRAM ALL,
# PROGRAM FILE, PROGRAM, from
# the current folder with MODULE in GTK_MODULES to end each at the first idle
# after its main window has painted, exactly as nc_startup runs them. Every
# instruction of the process counts, from the loader to the exit. Keeps the
# profiles as OUTDIR/callgrind.startup.{noisecalc,file,all,floor}.{1,2} for
# callgrind_annotate. Prints one tab-separated row per start-up like
# nc_startup's: what, unit, the program's and the floor's count in millions
# (each the mean of two runs), "floor" and their ratio; and on standard error
# the counts of every run, to show how far they repeat.
set -euo pipefail
if [ $# -ne 5 ]; then
    echo "usage: $0 PROGRAM FLOOR MODULE OUTDIR FILE" >&2
    exit 2
fi
program=$1 floor=$2 module=$3 out=$4 file=$5
# The toolkit loads a module named by a relative path from its own folder.
export GTK_MODULES=$(realpath "$module")

# Instructions of one whole run of the command after $1, its profile kept
# as $out/callgrind.startup.$1.
count() {
    local profile=$out/callgrind.startup.$1
    shift
    # Under callgrind a start-up takes some seconds; the module waits for
    # the paint however long it takes. The limit only ends a run that never
    # shows its window.
    if ! timeout 600 valgrind --tool=callgrind --callgrind-out-file="$profile" "$@" \
            < /dev/null > /dev/null 2> "$profile.log"; then
        echo "$* under callgrind did not end normally; see $profile.log" >&2
        exit 2
    fi
    awk '/^totals:/ { print $2 }' "$profile"
}

program_1=$(count noisecalc.1 "$program")
file_1=$(count file.1 "$program" "$file")
all_1=$(NC_SHOWN_AFTER_IDLES=1 count all.1 "$program")
floor_1=$(count floor.1 "$floor")
floor_2=$(count floor.2 "$floor")
all_2=$(NC_SHOWN_AFTER_IDLES=1 count all.2 "$program")
file_2=$(count file.2 "$program" "$file")
program_2=$(count noisecalc.2 "$program")
echo "instructions of each callgrind run: noisecalc $program_1 and $program_2," \
     "with a file $file_1 and $file_2, all start-up work $all_1 and $all_2, floor $floor_1 and $floor_2" >&2
awk -v p1="$program_1" -v p2="$program_2" -v w1="$file_1" -v w2="$file_2" \
    -v a1="$all_1" -v a2="$all_2" -v f1="$floor_1" -v f2="$floor_2" 'BEGIN {
    p = (p1 + p2) / 2; w = (w1 + w2) / 2; a = (a1 + a2) / 2; f = (f1 + f2) / 2
    printf "start-up\tinstructions (millions)\t%.1f\t%.1f\tfloor\t%.3f\n", p / 1e6, f / 1e6, p / f
    printf "start-up with a file\tinstructions (millions)\t%.1f\t%.1f\tfloor\t%.3f\n", w / 1e6, f / 1e6, w / f
    printf "start-up, all its work\tinstructions (millions)\t%.1f\t%.1f\tfloor\t%.3f\n", a / 1e6, f / 1e6, a / f
}'
