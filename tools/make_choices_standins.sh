#!/usr/bin/env bash
# Draws the stand-ins of the setup choices and the Dao-mark cards from the
# SVGs in tools/choices_standins/ with the build's SVG renderer: the six dice
# faces, the watch-ad button, the return icon and the main panel frame (a
# nine-slice image with margins of 52). The real art takes the same paths.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target xianlu-render-svg >/dev/null
src=tools/choices_standins
render() { ./build/xianlu-render-svg "$src/$1.svg" "$2/$1.png" "$3" "$4"; echo "$2/$1.png"; }
mkdir -p assets/ui/panels assets/ui/icons assets/ui/buttons
render icon_fate_dice_v5 assets/ui/icons 128 128
for n in 2 3 4 5 6; do render "icon_fate_dice_face$n" assets/ui/icons 128 128; done
render ui_button_watch_ad_base assets/ui/buttons 392 98
render ui_icon_dao_mark_return assets/ui/icons 144 144
render panel_main_9slice assets/ui/panels 160 160
