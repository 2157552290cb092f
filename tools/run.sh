#!/usr/bin/env bash
# Sets up, builds and starts noisecalc in the folder that holds glade/ and
# config/, whatever the current directory.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$top/tools/setup.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build" -j"$(nproc)" --target noisecalc
# A file named on the command line counts from the folder run.sh was started in.
NOISECALC_CALLER_DIR=$(pwd)
export NOISECALC_CALLER_DIR
cd "$top"
exec "$top/build/noisecalc" "$@"
