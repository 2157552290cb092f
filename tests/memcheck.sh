#!/usr/bin/env bash
# Runs the real program under valgrind's memcheck in a prepared folder and
# lets the probe module close the window.
#
#   memcheck.sh PROGRAM PROBE SOURCE [WIDGET]
#     fails on any invalid read or write, use of uninitialised memory or
#     memory lost outside the toolkit's font machinery; with a widget ID,
#     the probe first moves the pointer over that widget (a graph, which
#     then draws its readout).
#   memcheck.sh PROGRAM PROBE SOURCE --growth
#     runs the program twice, with 300 and with 1,200 changes across the
#     pages, each drawn, and fails when the memory lost at the end (of any
#     kind: definitely, indirectly or possibly) is more after the longer run.
set -euo pipefail
binary=$1 probe=$2 source_dir=$3 mode=${4:-}
dir=$(mktemp -d /tmp/noisecalc-memcheck-XXXXXX)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/glade" "$dir/config"
cp "$source_dir/glade/varkelin.ui" "$dir/glade/"
cp "$source_dir/config/gtkrc_tzr" "$dir/config/"
cd "$dir"
export GTK_MODULES=$probe G_SLICE=always-malloc G_DEBUG=gc-friendly

# Lost memory is an error of a run, except where runs are compared (the
# question whether to save the changes, answered at the close, leaves some
# of the toolkit's memory lost, the same in every run).
leak_errors=definite,indirect
[ "$mode" = --growth ] && leak_errors=none

# One run under memcheck, its log as $dir/$1.log; the rest are its settings.
run() {
    local name=$1
    shift
    local status=0
    env "$@" valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
        --errors-for-leak-kinds=$leak_errors --error-exitcode=99 \
        --suppressions="$source_dir/tests/valgrind.supp" --log-file="$dir/$name.log" \
        "$binary" > "$dir/$name.out" || status=$?
    grep -q '^shown$' "$dir/$name.out" || { echo "$name: the window was not shown"; status=1; }
    if [ "$status" -ne 0 ]; then
        cat "$dir/$name.log"
        echo "memcheck $name: FAILED (status $status)"
        exit 1
    fi
    grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|possibly lost' "$dir/$name.log" || true
}

# The bytes lost at the end of a run, of every kind.
lost() {
    awk '/(definitely|indirectly|possibly) lost:/ { gsub(",", "", $4); sum += $4 } END { print sum + 0 }' "$dir/$1.log"
}

if [ "$mode" = --growth ]; then
    run short NC_PROBE_CHANGES=300
    run long NC_PROBE_CHANGES=1200
    short=$(lost short) long=$(lost long)
    echo "lost after 300 changes: $short bytes; after 1,200: $long bytes"
    if [ "$long" -gt "$short" ]; then
        cat "$dir/long.log"
        echo "memcheck: FAILED (lost memory grows with the changes)"
        exit 1
    fi
elif [ -n "$mode" ]; then
    run pointer "NC_PROBE_POINT=$mode"
else
    run startup
fi
echo "memcheck: clean"
