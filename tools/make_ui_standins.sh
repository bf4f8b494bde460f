#!/usr/bin/env bash
# Draws the stand-in images of the screens from the SVGs in tools/standins/
# with the build's SVG renderer. The real art, when it comes, takes the same paths.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target xianlu-render-svg >/dev/null
mkdir -p assets/ui/icons assets/ui/buttons
./build/xianlu-render-svg tools/standins/ui_icon_cloud_ornament.svg assets/ui/icons/ui_icon_cloud_ornament.png 320 96
echo "assets/ui/icons/ui_icon_cloud_ornament.png"
# The dice faces and the ad button of the sand claims come from make_choices_standins.sh.
