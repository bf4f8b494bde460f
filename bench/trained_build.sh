#!/bin/bash
# Builds the batch program and the benchmarks trained on their own work
# (GCC's profile-guided optimisation): a first build counts what seeded
# batches of plain and carried lives run, and a second build lays out and
# inlines the code by those counts. The lives are the same, card for card;
# only the speed differs. The default build does without it, so an edit
# never waits on two builds and a training run.
# usage: bench/trained_build.sh [build folder]   (default: build-trained)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=$(realpath -m "${1:-$ROOT/build-trained}")
PROFILE=$OUT/profile
JOBS=${JOBS:-$(nproc)}
COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXIANLU_UNITY_BUILD=ON -DXIANLU_BUILD_TESTS=OFF -DXIANLU_BUILD_UI=OFF)

# The counts are kept by object path, so both builds use one folder.
rm -rf "$PROFILE"
mkdir -p "$PROFILE"
cmake -S "$ROOT" -B "$OUT" "${COMMON[@]}" \
  "-DCMAKE_CXX_FLAGS=-fprofile-generate -fprofile-update=single -fprofile-dir=$PROFILE" >/dev/null
cmake --build "$OUT" -j "$JOBS" --target xianlu-sim xianlu_bench
"$OUT/xianlu-sim" --lives 300 --seed 3 --content "$ROOT" >/dev/null
"$OUT/xianlu-sim" --lives 100 --seed 4 --carry --content "$ROOT" >/dev/null

# Code the training never ran (the benchmarks' own loops) is built as usual.
cmake -S "$ROOT" -B "$OUT" "${COMMON[@]}" \
  "-DCMAKE_CXX_FLAGS=-fprofile-use -fprofile-partial-training -fprofile-dir=$PROFILE -Wno-missing-profile" >/dev/null
cmake --build "$OUT" -j "$JOBS" --target xianlu-sim xianlu_bench
echo "trained: $OUT/xianlu-sim $OUT/bench/xianlu_bench"
