#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite under a virtual display,
# ending with ctest's summary line.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$top/tools/setup.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build" -j"$(nproc)"
cd "$top/build"
xvfb-run -a -s "-screen 0 1280x800x24" ctest --output-on-failure -j2
