#!/usr/bin/env bash
# Writes the stand-in icons the title screen and the settings panel name:
# SVG path drawings on a 128-unit canvas, rendered to PNG by ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
out=assets/ui
mkdir -p "$out/icons" "$out/controls"
GOLD='#E3C27A'; DIM='#7C7566'; RED='#C9574A'

icon() {  # name, then ImageMagick drawing options on a 128x128 canvas
  local name=$1; shift
  convert -size 128x128 xc:none "$@" -strip "$out/$name.png"
}
note() { echo "path 'M52 30 L100 20 L100 84 A14 12 0 1 1 88 72 L88 40 L64 45 L64 92 A14 12 0 1 1 52 80 Z'"; }
speaker() { echo "path 'M24 50 L46 50 L70 30 L70 98 L46 78 L24 78 Z'"; }
ring=(-fill none -stroke "$GOLD" -strokewidth 6 -draw "circle 64,64 64,8")
slash=(-stroke "$RED" -strokewidth 10 -draw "line 22,106 106,22")

icon icons/ui_icon_audio_music -fill "$GOLD" -draw "$(note)"
icon icons/ui_icon_audio_music_off -fill "$DIM" -draw "$(note)" "${slash[@]}"
icon icons/ui_icon_audio_sfx -fill "$GOLD" -draw "$(speaker)" -fill none -stroke "$GOLD" -strokewidth 8 -draw "path 'M84 44 Q98 64 84 84'"
icon icons/ui_icon_audio_sfx_off -fill "$DIM" -draw "$(speaker)" -fill none -stroke "$DIM" -strokewidth 8 -draw "path 'M84 44 Q98 64 84 84'" "${slash[@]}"
icon icons/ui_icon_past_lives_round "${ring[@]}" -strokewidth 8 -draw "path 'M64 24 A40 40 0 1 0 104 64'" -stroke none -fill "$GOLD" -draw "path 'M104 40 L112 66 L86 62 Z'"
icon icons/ui_icon_dao_mark_points "${ring[@]}" -stroke none -fill "$GOLD" -draw "path 'M64 18 L76 52 L112 52 L83 73 L94 108 L64 86 L34 108 L45 73 L16 52 L52 52 Z'"
icon icons/ui_icon_about "${ring[@]}" -draw "roundrectangle 40,34 88,96 6,6" -strokewidth 5 -draw "line 50,52 78,52" -draw "line 50,66 78,66" -draw "line 50,80 70,80"
icon controls/ui_toggle_on_flat -fill "$GOLD" -draw "roundrectangle 8,36 120,92 28,28" -fill '#FFF8E6' -draw "circle 92,64 92,42"
icon controls/ui_toggle_off_flat -fill '#3A3F4A' -draw "roundrectangle 8,36 120,92 28,28" -fill '#B9B0A0' -draw "circle 36,64 36,42"
ls "$out/icons" "$out/controls"
