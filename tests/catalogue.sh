#!/bin/sh
# The translations are complete: every catalogue po/<language>.po compiles
# with its place holders checked and holds no untranslated or fuzzy message;
# it translates every text that the sources and the description hold now
# (a text added without a translation fails here: run po/update.sh and
# translate it); and every source that marks texts is read by po/update.sh.
set -u
source=$1
cd "$source" || exit 1
work=$(mktemp -d /tmp/noisecalc-catalogue-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

for po in po/*.po; do
    statistics=$(msgfmt --check --statistics -o /dev/null "$po" 2>&1) || fail "$po does not compile: $statistics"
    echo "$po: $statistics"
    echo "$statistics" | grep -qE '^[0-9]+ translated messages?\.$' \
        || fail "$po has untranslated or fuzzy messages: $statistics"
done

sh po/update.sh "$work/now.pot" || fail "the texts of the sources could not be extracted"
for po in po/*.po; do
    msgcmp "$po" "$work/now.pot" || fail "$po lacks translations of texts in the sources"
done

# src/core/translation.h defines the marks.
for file in $(grep -rlE '(^|[^A-Za-z0-9_])(_|N_|nc_plural)\(' src --include='*.cpp' --include='*.h' \
              | grep -vx src/core/translation.h); do
    grep -qx "$file" po/POTFILES || fail "$file marks texts but is not listed in po/POTFILES"
done

[ "$failures" -eq 0 ] && echo "catalogue: passed"
exit $((failures > 0))
