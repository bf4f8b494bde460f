#!/usr/bin/env bash
# Renders every registered screen state offscreen and writes the renders as
# the new references in tests/screenshots/reference/. Review the changed PNGs
# before committing them.
# BUILD_DIR picks the build folder (default build); a folder already set up is
# built as it is configured, so a non-unity folder stays non-unity. JOBS caps
# the compilers (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXIANLU_UNITY_BUILD=ON >/dev/null
fi
cmake --build "$build_dir" --target tests_screenshots -j"${JOBS:-$(nproc)}"
QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software XIANLU_UPDATE_SCREENSHOTS=1 \
  "./$build_dir/tests/screenshots/tests_screenshots" "$@"
git status --short tests/screenshots/reference/
