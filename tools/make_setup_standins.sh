#!/usr/bin/env bash
# Draws the stand-in frames and icons of the setup screen from the SVGs in
# tools/setup_standins/ with the build's SVG renderer (xianlu-render-svg).
# The frames are nine-slice images: cards with margins of 48, the overlay
# with margins of 72. The real art, when it comes, takes the same paths.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target xianlu-render-svg >/dev/null
src=tools/setup_standins
render() { ./build/xianlu-render-svg "$src/$1.svg" "$2/$1.png" "$3" "$3"; echo "$2/$1.png"; }
mkdir -p assets/ui/panels assets/ui/icons
render ui_panel_setup_card_9patch assets/ui/panels 160
render ui_panel_setup_card_locked_9patch assets/ui/panels 160
render ui_panel_setup_overlay_9patch assets/ui/panels 240
render ui_icon_reincarnation_sand assets/ui/icons 128
render ui_icon_action_random_flat assets/ui/icons 128
render ui_icon_gender_male assets/ui/icons 96
render ui_icon_gender_female assets/ui/icons 96
