#!/usr/bin/env bash
# Starts the real program under valgrind's memcheck in a prepared folder,
# lets the probe module close the window, and fails on any invalid read or
# write, use of uninitialised memory or memory lost outside the toolkit's
# font machinery. With a widget ID as fourth argument the probe first moves
# the pointer over that widget (a graph, which the graphs' drawer then draws
# where the program has more than one processor: the run must show it).
set -euo pipefail
binary=$1 probe=$2 source_dir=$3 point=${4:-}
dir=$(mktemp -d /tmp/noisecalc-memcheck-XXXXXX)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/glade" "$dir/config"
cp "$source_dir/glade/varkelin.ui" "$dir/glade/"
cp "$source_dir/config/gtkrc_tzr" "$dir/config/"
cd "$dir"
export GTK_MODULES=$probe G_SLICE=always-malloc G_DEBUG=gc-friendly
if [ -n "$point" ]; then
    export NC_PROBE_POINT=$point
    if [ "$(nproc)" -gt 1 ]; then
        export NC_PROBE_AWAIT_THREAD="graph drawer"
    fi
fi
status=0
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
    --errors-for-leak-kinds=definite,indirect --error-exitcode=99 \
    --suppressions="$source_dir/tests/valgrind.supp" --log-file="$dir/memcheck.log" \
    "$binary" > "$dir/out.txt" || status=$?
grep -q '^shown$' "$dir/out.txt" || { echo "the window was not shown"; status=1; }
if [ -n "$point" ] && [ "$(nproc)" -gt 1 ] && ! grep -q '^thread=graph drawer$' "$dir/out.txt"; then
    echo "the graphs' drawer did not draw $point"
    status=1
fi
if [ "$status" -ne 0 ]; then
    cat "$dir/memcheck.log"
    echo "memcheck: FAILED (status $status)"
    exit 1
fi
grep -E 'ERROR SUMMARY|definitely lost|indirectly lost' "$dir/memcheck.log" || true
echo "memcheck: clean"
