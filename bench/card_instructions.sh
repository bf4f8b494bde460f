#!/bin/bash
# Instructions per card of the batch simulator, counted by callgrind as the
# difference between a batch of LIVES lives and a batch of one life, divided
# by the difference in cards played (start-up cancels out). Content files
# first read in a later life (a realm the single life never reached) are a
# cost of the process, not of its cards: their reading is taken out of the
# figure, and the count with it is printed beside it.
# usage: bench/card_instructions.sh [path/to/xianlu-sim] [LIVES] [SEED] [extra sim options...]
set -euo pipefail
SIM=${1:-build/xianlu-sim}
LIVES=${2:-150}
SEED=${3:-1}
shift $(( $# < 3 ? $# : 3 ))
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

count() {  # lives -> "instructions cards" (cards from the average the batch prints)
  local n=$1; shift
  valgrind --tool=callgrind --callgrind-out-file="$OUT/cg.$n" "$SIM" --lives "$n" --seed "$SEED" \
    --content "$ROOT" "$@" >"$OUT/log.$n" 2>"$OUT/err.$n"
  local ir avg content
  ir=$(grep -E '^totals:' "$OUT/cg.$n" | awk '{print $2}')
  avg=$(grep -E '^平均卡数' "$OUT/log.$n" | grep -oE '[0-9]+(\.[0-9]+)?')
  # Every content file is read through ContentDir::read_json (its inclusive count).
  # (awk reads to the end: a reader that stops early would fail the pipe.)
  content=$(callgrind_annotate --inclusive=yes "$OUT/cg.$n" 2>/dev/null |
    awk 'index($0, "xianlu::ContentDir::read_json(") && !seen {gsub(",", "", $1); print $1; seen = 1}')
  echo "$ir $(awk -v a="$avg" -v n="$n" 'BEGIN{printf "%.0f", a*n}') ${content:-0}"
}

read -r ir_one cards_one content_one < <(count 1 "$@")
read -r ir_many cards_many content_many < <(count "$LIVES" "$@")
awk -v a="$ir_one" -v b="$ir_many" -v c="$cards_one" -v d="$cards_many" -v n="$LIVES" \
    -v ca="$content_one" -v cb="$content_many" 'BEGIN{
  late = cb - ca;
  printf "lives %d: %d cards, %.0f instructions; one life: %d cards, %.0f instructions\n", n, d, b, c, a;
  printf "content first read in later lives: %.0f instructions\n", late;
  printf "instructions per card: %.0f (%.0f with that content read)\n", (b - a - late) / (d - c), (b - a) / (d - c);
  printf "instructions per life: %.0f\n", (b - a - late) / (n - 1) }'
# KEEP_PROFILE=prefix keeps both profiles (prefix.1 and prefix.LIVES) for callgrind_annotate.
if [ -n "${KEEP_PROFILE:-}" ]; then cp "$OUT/cg.1" "$KEEP_PROFILE.1"; cp "$OUT/cg.$LIVES" "$KEEP_PROFILE.$LIVES"; fi
