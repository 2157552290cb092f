#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite under a virtual display:
# once as built for use, once under AddressSanitizer and
# UndefinedBehaviorSanitizer. Ends with one summary line over both runs.
set -uo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$top/tools/setup.sh" || exit 1
jobs=$(nproc)
# -noreset: the server would otherwise reset whenever its last client leaves,
# and a test that connects at that moment is refused.
display=(xvfb-run -a -s "-screen 0 1280x800x24 -noreset")
passed=0 failed=0 status=0

run_suite() { # build folder, cmake options...
    local build=$1; shift
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" || return 1
    cmake --build "$build" -j"$jobs" || return 1
    (cd "$build" && "${display[@]}" ctest --output-on-failure -j2) | tee "$build/ctest.log"
    local result=${PIPESTATUS[0]}
    local line
    line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$build/ctest.log" | tail -n 1)
    if [[ $line =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
        failed=$((failed + BASH_REMATCH[1]))
        passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
    fi
    return "$result"
}

run_suite "$top/build" || status=1

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp:print_suppressions=0
run_suite "$top/build-sanitize" -DNOISECALC_SANITIZE=ON || status=1

[ "$status" -eq 0 ] && [ "$failed" -eq 0 ] || status=1
echo "All suites: $passed passed, $failed failed"
exit "$status"
