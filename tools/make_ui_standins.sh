#!/usr/bin/env bash
# Draws the stand-in images of the screens from the SVGs in tools/standins/
# with the build's SVG renderer. The real art, when it comes, takes the same paths.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target xianlu-render-svg >/dev/null
mkdir -p assets/ui/icons assets/ui/buttons
./build/xianlu-render-svg tools/standins/ui_icon_cloud_ornament.svg assets/ui/icons/ui_icon_cloud_ornament.png 320 96
echo "assets/ui/icons/ui_icon_cloud_ornament.png"
# The ending screen's sand claim: the six dice faces and the ad button (the sand icon is the setup screen's).
for name in icon_fate_dice_v5 icon_fate_dice_face2 icon_fate_dice_face3 \
            icon_fate_dice_face4 icon_fate_dice_face5 icon_fate_dice_face6; do
  ./build/xianlu-render-svg "tools/standins/$name.svg" "assets/ui/icons/$name.png" 128 128
  echo "assets/ui/icons/$name.png"
done
./build/xianlu-render-svg tools/standins/ui_button_watch_ad_base.svg assets/ui/buttons/ui_button_watch_ad_base.png 392 98
echo "assets/ui/buttons/ui_button_watch_ad_base.png"
