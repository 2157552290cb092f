#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the installed noisecalc
# command from another folder, through a link on the PATH, with the probe
# module: the window must appear with the first results of the industry,
# road and railway pages as numbers, and closing it must end with status 0.
# Also checks the desktop entry.
set -uo pipefail
cmake=$1 build=$2 probe=$3 source=$4
work=$(mktemp -d /tmp/noisecalc-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

"$cmake" --install "$build" --prefix "$prefix" > "$work/install.log" \
    || { cat "$work/install.log"; echo "FAILED: cmake --install"; exit 1; }

for f in bin/noisecalc share/noisecalc/glade/varkelin.ui share/noisecalc/config/gtkrc_tzr share/noisecalc/limits \
         share/applications/noisecalc.desktop share/icons/hicolor/16x16/apps/noisecalc.png \
         share/icons/hicolor/48x48/apps/noisecalc.png share/icons/hicolor/256x256/apps/noisecalc.png \
         share/mime/packages/noisecalc.xml \
         share/man/man1/noisecalc.1 share/doc/noisecalc/guide.md share/doc/noisecalc/road.png \
         share/locale/nl/LC_MESSAGES/noisecalc.mo share/doc/noisecalc/road-nl.png; do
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

# A calculation named by a path relative to the folder the command is
# started in: opened in the window, and printed without a display.
cp "$source/tests/data/site.noisecalc" "$work/home/site.noisecalc"
(cd "$work/home" && PATH="$work/links:$PATH" GTK_MODULES=$probe NC_PROBE_PRINT=in_distance \
    timeout 60 noisecalc site.noisecalc > "$work/file-out.txt" 2> "$work/file-err.txt") \
    || fail "start with a file: status $?"
grep -qx 'in_distance=250.0' "$work/file-out.txt" || { cat "$work/file-out.txt" "$work/file-err.txt"; fail "the file named was not opened"; }
(cd "$work/home" && env -u DISPLAY PATH="$work/links:$PATH" timeout 60 noisecalc --results site.noisecalc \
    > "$work/results.csv" 2> "$work/results-err.txt") || fail "--results: status $?"
grep -q '^site.noisecalc,industry,in_distance,.*,250.0,m,$' "$work/results.csv" \
    || { cat "$work/results.csv" "$work/results-err.txt"; fail "--results did not print the file's figures"; }
# In Dutch, with the catalogue found from the installed program's folder.
(cd "$work/home" && env -u DISPLAY -u LC_MESSAGES -u LANG LANGUAGE=nl LC_ALL=nl_NL.UTF-8 PATH="$work/links:$PATH" \
    timeout 60 noisecalc --results site.noisecalc > "$work/results-nl.csv" 2> "$work/results-nl-err.txt") \
    || fail "--results in Dutch: status $?"
grep -q '^site.noisecalc,industry,in_distance,Afstand,250.0,m,$' "$work/results-nl.csv" \
    || { cat "$work/results-nl.csv" "$work/results-nl-err.txt"; fail "--results is not in Dutch when installed"; }

desktop=$prefix/share/applications/noisecalc.desktop
if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$desktop" || fail "desktop entry not valid"
else
    echo "desktop-file-validate not found: desktop entry not validated"
fi
grep -qx 'Exec=noisecalc %f' "$desktop" || fail "desktop entry does not start the noisecalc command with a file"
grep -qx 'MimeType=application/x-noisecalc;' "$desktop" || fail "desktop entry does not open calculations"
if command -v update-mime-database > /dev/null; then
    update-mime-database "$prefix/share/mime" || fail "shared MIME type not accepted"
    grep -q 'application/x-noisecalc:\*\.noisecalc' "$prefix/share/mime/globs2" || fail "*.noisecalc is not the shared MIME type"
else
    fail "update-mime-database not found"
fi
grep -qx 'Icon=noisecalc' "$desktop" || fail "desktop entry does not name the installed icon"
# The desktop entry and the file type in Dutch too.
for key in 'Name\[nl\]' 'GenericName\[nl\]' 'Comment\[nl\]'; do
    grep -Eq "^$key=.+" "$desktop" || fail "desktop entry has no ${key//\\/}"
done
grep -q '<comment xml:lang="nl">.' "$prefix/share/mime/packages/noisecalc.xml" \
    || fail "the file type has no Dutch comment"
if [ -f "$prefix/share/mime/application/x-noisecalc.xml" ]; then
    grep -q 'xml:lang="nl"' "$prefix/share/mime/application/x-noisecalc.xml" \
        || fail "the desktop's file types have no Dutch name for calculations"
fi
# The user guide as HTML for Help > User Guide, with its pictures beside it.
guide=$prefix/share/doc/noisecalc/guide.html
grep -q '<title>noisecalc user guide</title>' "$guide" || fail "the user guide is not installed as HTML"
grep -o 'src="[^"]*\.png"' "$guide" | sed 's/src="//; s/"$//' | sort -u | while read -r picture; do
    [ -f "$prefix/share/doc/noisecalc/$picture" ] || echo "FAILED: $picture of the guide not installed"
done | grep FAILED && fail "pictures of the guide missing"

# The window's icon: from the icon theme where the prefix is one that the
# theme searches, and otherwise the installed picture.
(cd "$work/home" && PATH="$work/links:$PATH" GTK_MODULES=$probe NC_PROBE_ICON=1 \
    XDG_DATA_DIRS="$prefix/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" \
    timeout 60 noisecalc > "$work/icon-theme.txt" 2>&1) || fail "start for the icon from the theme: status $?"
grep -qx 'icon=noisecalc' "$work/icon-theme.txt" || { cat "$work/icon-theme.txt"; fail "the window's icon is not the theme's"; }
(cd "$work/home" && PATH="$work/links:$PATH" GTK_MODULES=$probe NC_PROBE_ICON=1 \
    timeout 60 noisecalc > "$work/icon-file.txt" 2>&1) || fail "start for the installed icon: status $?"
grep -qx 'icon=48x48' "$work/icon-file.txt" || { cat "$work/icon-file.txt"; fail "the window has not the installed icon"; }

[ "$failures" -eq 0 ] && echo "install: passed"
exit $((failures > 0))
