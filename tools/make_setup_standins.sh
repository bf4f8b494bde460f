#!/usr/bin/env bash
# Renders the stand-in frames and icons of the setup screen from the SVG
# sources in tools/setup_standins/ into assets/ui/panels and assets/ui/icons,
# with Qt's SVG renderer. The frames are nine-slice images: cards with
# margins of 48, the overlay with margins of 72.
set -euo pipefail
cd "$(dirname "$0")/.."
src=tools/setup_standins
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
g++ -std=c++20 -O1 -fPIC -o "$out/render_svg" "$src/render_svg.cpp" $(pkg-config --cflags --libs Qt6Svg Qt6Gui)
mkdir -p assets/ui/panels assets/ui/icons
args=()
for f in "$src"/ui_panel_*.svg; do args+=("$f" "assets/ui/panels/$(basename "${f%.svg}").png"); done
for f in "$src"/ui_icon_*.svg; do args+=("$f" "assets/ui/icons/$(basename "${f%.svg}").png"); done
"$out/render_svg" "${args[@]}"
ls -l assets/ui/panels assets/ui/icons
