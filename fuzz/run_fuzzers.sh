#!/bin/sh
# Runs every fuzz target for SECONDS each, seeded from the test fixtures.
# Usage: fuzz/run_fuzzers.sh BUILD_DIR [SECONDS] [TARGET...]
# New inputs go to BUILD_DIR/fuzz/corpus/<target>; crashes to BUILD_DIR/fuzz/crashes/.
set -eu
build=$1
seconds=${2:-120}
shift $(( $# > 1 ? 2 : 1 ))
src=$(cd "$(dirname "$0")/.." && pwd)
fx=$src/tests/fixtures

seeds() {
  case $1 in
    profile) echo "$fx/save/user_profile_v1.json $fx/save/user_profile_v1_saved.json" ;;
    run_save) echo "$fx/save/run_save_saved.json" ;;
    ending_archive) echo "$fx/save/ending_archive_saved.json" ;;
    identity_lock) echo "$fx/identity_lock" ;;
    realm_events) echo "$fx/event_pool/assets/data/v19" ;;
    names) echo "$src/assets/data/generated/names.json" ;;
    tuning_contract) echo "$fx/tuning_contract" ;;
    cloud_pack) echo "$fx/cloud" ;;
  esac
}

targets=${*:-"profile run_save ending_archive identity_lock realm_events names tuning_contract cloud_pack"}
for t in $targets; do
  corpus=$build/fuzz/corpus/$t
  mkdir -p "$corpus" "$build/fuzz/crashes"
  for s in $(seeds "$t"); do
    if [ -d "$s" ]; then cp "$s"/* "$corpus"/ 2>/dev/null || true; elif [ -f "$s" ]; then cp "$s" "$corpus"/; fi
  done
  echo "== fuzz_$t for ${seconds}s"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=4096 -max_len=262144 \
    -artifact_prefix="$build/fuzz/crashes/$t-" "$corpus"
done
