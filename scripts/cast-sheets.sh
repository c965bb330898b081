#!/bin/sh
# Renders every creature as the scene draws it (its kind, light, alpha reference, the ghosts' six
# layers; past the far plane as the far pass does) at three distances of its range and eight
# headings, against the night sky and over the lit ground, and lays each creature out as one contact
# sheet: build/cast-sheets/<creature>.png, a row per backdrop and distance, a column per heading
# (0, 45, ... 315 degrees; 0 shows its front, 90 its left side, 180 its back). Run from the repository root after a
# build: scripts/cast-sheets.sh [CREATURE]
set -eu
build=${GRAVEMOOR_BUILD:-build}
out="$build/cast-sheets"
cmake --build "$build" --target cast_sheets >/dev/null
for name in $("$build/bin/cast_sheets" "$@"); do
    montage -label '%t' "$out/$name"/sky_*.png "$out/$name"/ground_*.png -tile 8x -geometry 240x180+2+2 \
        -font DejaVu-Sans -pointsize 10 -background "#111" -fill "#bbb" "$out/$name.png"
    echo "$out/$name.png"
done
