#!/usr/bin/env bash
# Draws the stand-ins of the run screen's character panel from the SVGs in
# tools/panel_standins/ with the build's SVG renderer: the seven stat icons,
# the inner demon's cap badge and the realm bar's track of both themes (a
# nine-slice image with margins of 8 by 7). The real art takes the same paths.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target xianlu-render-svg >/dev/null
src=tools/panel_standins
render() { ./build/xianlu-render-svg "$src/$1.svg" "$2/$1.png" "$3" "$4"; echo "$2/$1.png"; }
mkdir -p assets/ui/icons assets/ui/controls
for stat in lifespan cultivation combat_power fortune inner_demon calamity mortal_heart; do
  render "ui_icon_stat_$stat" assets/ui/icons 100 90
done
render ui_icon_stat_cap_badge assets/ui/icons 80 80
render ui_realm_bar_track_qingluan assets/ui/controls 64 16
render ui_realm_bar_track_jiaomo assets/ui/controls 64 16
