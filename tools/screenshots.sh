#!/usr/bin/env bash
# Makes the screenshots of the five pages for the user guide, docs/<page>.png,
# on a virtual display: builds the program (in the given build folder, build/
# by default), starts it, switches pages with the tab keys and saves each
# page. The wind turbine and cumulation pages compute once an input changes,
# so one input of each is stepped up and back first.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$top/build}

if [ "${2:-}" != --on-display ]; then
    bash "$top/tools/setup.sh" xdotool imagemagick
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build" -j"$(nproc)" --target noisecalc
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash "${BASH_SOURCE[0]}" "$build" --on-display
fi

cd "$top"
"$build/noisecalc" &
program=$!
trap 'kill "$program" 2> /dev/null || true' EXIT
window=$(xdotool search --sync --onlyvisible --name '^noisecalc')
xdotool windowfocus --sync "$window"

keys() { xdotool key --delay 80 "$@"; sleep 0.3; }
# Steps the spin button of a mnemonic up and back, so that its value stays.
nudge() { keys "alt+$1" Up Down; }

shoot() { # page file, tab key, inputs to nudge...
    local file=$1 tab=$2; shift 2
    keys "alt+$tab"
    for key in "$@"; do nudge "$key"; done
    keys "alt+$tab"  # focus back on the tab, away from the inputs
    import -window "$window" "$top/docs/$file.png"
    echo "docs/$file.png"
}

mkdir -p "$top/docs"
shoot wind w s t p c        # one input of each of the four sections
shoot cumulation u d
shoot industry i
shoot railway r
shoot road o
