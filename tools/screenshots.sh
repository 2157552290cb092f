#!/usr/bin/env bash
# Makes the screenshots of the five pages for the user guide on a virtual
# display: builds the program (in the given build folder, build/ by default),
# starts it, switches pages with the tab keys and saves each page. The wind
# turbine and cumulation pages compute once an input changes, so one input of
# each is stepped up and back first.
#
#   tools/screenshots.sh [BUILD] [--language nl]
#
# In English (the default) the pictures are docs/<page>.png; with
# --language nl the window is in Dutch, with Dutch numbers, and the pictures
# are docs/<page>-nl.png.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$top/build
language=en
on_display=no
while [ $# -gt 0 ]; do
    case $1 in
        --language) language=${2:?--language needs a language: en or nl}; shift 2 ;;
        --on-display) on_display=yes; shift ;;
        *) build=$1; shift ;;
    esac
done
case $language in
    en|nl) ;;
    *) echo "screenshots: no pictures for language $language (en or nl)" >&2; exit 1 ;;
esac

if [ $on_display = no ]; then
    bash "$top/tools/setup.sh" xdotool imagemagick
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build" -j"$(nproc)" --target noisecalc
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash "${BASH_SOURCE[0]}" "$build" --language "$language" --on-display
fi

# The Alt keys of each language: the tabs, then the inputs stepped on the wind
# turbine page (one of each section) and on the cumulation page.
if [ "$language" = nl ]; then
    export LANGUAGE=nl LC_ALL=nl_NL.UTF-8
    suffix=-nl
    tabs=(w c i r v) wind_inputs=(o f p t) cumulation_inputs=(g)
else
    export LANGUAGE= LC_ALL=C.UTF-8
    suffix=
    tabs=(w u i r o) wind_inputs=(s t p c) cumulation_inputs=(d)
fi

cd "$top"
"$build/noisecalc" &
program=$!
trap 'kill "$program" 2> /dev/null || true' EXIT
window=$(xdotool search --sync --onlyvisible --name 'noisecalc$')
xdotool windowfocus --sync "$window"

keys() { xdotool key --delay 80 "$@"; sleep 0.3; }
# Steps the spin button of a mnemonic up and back, so that its value stays.
nudge() { keys "alt+$1" Up Down; }

# The pointer off the window, or at a point of it (x y from its top left
# corner), where it shows a graph's readout.
point() {
    if [ $# -eq 2 ]; then xdotool mousemove --window "$window" "$1" "$2"; else xdotool mousemove 0 0; fi
    sleep 0.3
}

shoot() { # page file, tab key, inputs to nudge...; $pointing: where the pointer is
    local file=$1$suffix tab=$2; shift 2
    keys "alt+$tab"
    for key in "$@"; do nudge "$key"; done
    keys "alt+$tab"  # focus back on the tab, away from the inputs
    # shellcheck disable=SC2086 # two numbers or none
    point ${pointing:-}
    import -window "$window" "$top/docs/$file.png"
    echo "docs/$file.png"
}

mkdir -p "$top/docs"
shoot wind "${tabs[0]}" "${wind_inputs[@]}"
shoot cumulation "${tabs[1]}" "${cumulation_inputs[@]}"
shoot industry "${tabs[2]}"
shoot railway "${tabs[3]}"
# The road page with the pointer over its graph, about 8 m from the road.
pointing="230 650" shoot road "${tabs[4]}"
