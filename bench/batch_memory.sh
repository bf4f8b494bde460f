#!/bin/bash
# Peak resident memory of a plain batch at two sizes: a batch keeps counters,
# not lives, so the two should stand within a few megabytes of each other.
# usage: bench/batch_memory.sh [path/to/xianlu-sim] [SMALL] [LARGE] [SEED]
set -euo pipefail
SIM=${1:-build/xianlu-sim}
SMALL=${2:-1000}
LARGE=${3:-100000}
SEED=${4:-1}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
peak() {  # lives -> peak resident KB
  /usr/bin/time -f "%M" "$SIM" --lives "$1" --seed "$SEED" --content "$ROOT" 2>&1 >/dev/null | tail -1
}
small=$(peak "$SMALL")
large=$(peak "$LARGE")
echo "peak resident, $SMALL lives: $small KB"
echo "peak resident, $LARGE lives: $large KB"
echo "difference: $(( large - small )) KB"
