#!/bin/sh
# Extracts every text for people from the sources into the template
# po/noisecalc.pot and brings each po/<language>.po up to date with it (new
# texts come untranslated, changed ones fuzzy: translate them, then build).
# With a file name, writes only the template there and changes nothing in
# po/ (the catalogue test compares it with the translations).
#
# The texts come from
# - the interface description glade/varkelin.ui: every property and row
#   marked translatable;
# - the C++ sources under src/ (see po/POTFILES): _(), N_(), nc_plural()
#   and the page titles of NC_PAGE_DESCRIPTION;
# - the table of fields src/core/fields.inc: the label of every field (the
#   second argument of SPIN, CHOICE, RESULT and SWATCH) and the unit of every
#   number (the third of SPIN and RESULT), as --results and the report show
#   them; and the rows of every choice (ROWS), for the check buttons.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
template=${1:-po/noisecalc.pot}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

common="--from-code=UTF-8 --add-comments=TRANSLATORS: --package-name=noisecalc
    --msgid-bugs-address=maintainers@users.noreply.c-seed-8f650b89.example"
# The builder's rules file for xgettext is an older copy; its note about that
# is left out.
xgettext $common --language=Glade -o "$work/ui.pot" glade/varkelin.ui 2>&1 \
    | grep -v 'fallback ITS rule file' >&2 || true
[ -f "$work/ui.pot" ]

sources=$(sed -e 's/#.*//' -e '/^ *$/d' po/POTFILES)
# shellcheck disable=SC2086
xgettext $common --language=C++ -k -k_ -kN_ -knc_plural:1,2 -kNC_PAGE_DESCRIPTION:3 \
    -o "$work/code.pot" $sources
xgettext $common --language=C++ -k -kSPIN:2 -kCHOICE:2 -kRESULT:2 -kSWATCH:2 \
    -o "$work/labels.pot" src/core/fields.inc
# Fields without a unit give an empty text, which is no message; the
# warnings about it are left out.
xgettext $common --language=C++ -k -kSPIN:3 -kRESULT:3 -o "$work/units.pot" src/core/fields.inc 2>&1 \
    | grep -v -e 'Empty msgid' -e 'returns the header entry' -e 'meta information, not the empty' >&2 || true
[ -f "$work/units.pot" ]
# The two rows of each check button, off and on, which the description
# does not hold (the rows of a combo box it holds): the second and third
# arguments of ROWS, one pass each.
xgettext $common --language=C++ -k -kROWS:2 -o "$work/rows_first.pot" src/core/fields.inc
xgettext $common --language=C++ -k -kROWS:3 -o "$work/rows_second.pot" src/core/fields.inc
msgcat --use-first -o "$template" "$work/ui.pot" "$work/code.pot" "$work/labels.pot" "$work/units.pot" \
    "$work/rows_first.pot" "$work/rows_second.pot"

if [ $# -eq 0 ]; then
    for po in po/*.po; do
        msgmerge --quiet --update --backup=none "$po" "$template"
        msgfmt --check --statistics -o /dev/null "$po"
    done
fi
