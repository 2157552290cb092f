#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the installed noisecalc
# command from another folder, through a link on the PATH, with the probe
# module: the window must appear with the first results of the industry,
# road and railway pages as numbers, and closing it must end with status 0.
# Also checks the desktop entry.
set -uo pipefail
cmake=$1 build=$2 probe=$3
work=$(mktemp -d /tmp/noisecalc-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

"$cmake" --install "$build" --prefix "$prefix" > "$work/install.log" \
    || { cat "$work/install.log"; echo "FAILED: cmake --install"; exit 1; }

for f in bin/noisecalc share/noisecalc/glade/varkelin.ui share/noisecalc/config/gtkrc_tzr \
         share/applications/noisecalc.desktop share/icons/hicolor/scalable/apps/noisecalc.svg \
         share/man/man1/noisecalc.1 share/doc/noisecalc/guide.md share/doc/noisecalc/road.png; do
    [ -f "$prefix/$f" ] || fail "$f not installed"
done

# An empty folder to start from, and a link to the command elsewhere.
mkdir -p "$work/home" "$work/links"
ln -s "$prefix/bin/noisecalc" "$work/links/noisecalc"
ids=industry_output,rt_total_etmaal,sp_e_etmaal
status=0
(cd "$work/home" && PATH="$work/links:$PATH" GTK_MODULES=$probe NC_PROBE_PRINT=$ids \
    timeout 60 noisecalc > "$work/out.txt" 2> "$work/err.txt") || status=$?
cat "$work/out.txt" "$work/err.txt"
[ "$status" -eq 0 ] || fail "exit status $status"
grep -qx shown "$work/out.txt" || fail "the window was not shown"
for id in ${ids//,/ }; do
    grep -qE "^$id=-?[0-9]+[.,][0-9]+$" "$work/out.txt" || fail "$id shows no number"
done

desktop=$prefix/share/applications/noisecalc.desktop
if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$desktop" || fail "desktop entry not valid"
else
    echo "desktop-file-validate not found: desktop entry not validated"
fi
grep -qx 'Exec=noisecalc' "$desktop" || fail "desktop entry does not start the noisecalc command"
grep -qx 'Icon=noisecalc' "$desktop" || fail "desktop entry does not name the installed icon"

[ "$failures" -eq 0 ] && echo "install: passed"
exit $((failures > 0))
