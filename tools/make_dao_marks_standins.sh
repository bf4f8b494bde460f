#!/usr/bin/env bash
# Draws the Dao marks screen's stand-ins from the SVGs in
# tools/dao_marks_standins/ with the build's SVG renderer: the five icons of
# the overall tier (green to red). The real art takes the same paths; the
# axis logos under the orbs are the run screen's (make_ceremony_standins.py).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target xianlu-render-svg >/dev/null
src=tools/dao_marks_standins
render() { ./build/xianlu-render-svg "$src/$1.svg" "assets/ui/icons/$1.png" "$2" "$3"; echo "assets/ui/icons/$1.png"; }
mkdir -p assets/ui/icons
for tier in green blue purple orange red; do render "ui_icon_dao_mark_total_$tier" 168 168; done
