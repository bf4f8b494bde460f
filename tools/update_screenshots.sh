#!/usr/bin/env bash
# Renders every registered screen state offscreen and writes the renders as
# the new references in tests/screenshots/reference/. Review the changed PNGs
# before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXIANLU_UNITY_BUILD=ON >/dev/null
cmake --build build --target tests_screenshots -j"${JOBS:-$(nproc)}"
QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software XIANLU_UPDATE_SCREENSHOTS=1 \
  ./build/tests/screenshots/tests_screenshots "$@"
git status --short tests/screenshots/reference/
