#!/bin/sh
# Records what the top of the README shows from a built saver: six shots, one frame each, laid out
# into docs/scene-frames.jpg, and a ten-second clip of the crow's shot with the bats crossing behind
# it, docs/scene-clip.webp. Every picture is drawn at twice its size and scaled down, so its edges
# are smooth, and with the clock switched off in a settings file of its own.
# Needs ImageMagick (montage, convert) and img2webp (Debian's webp).
#   scripts/readme-frames.sh [build/bin/gravemoor]
set -eu
saver=${1:-build/bin/gravemoor}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/gravemoor" docs
# The saver's own settings for the run: no clock, no frame rate (stored as 1, false).
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Velkaro Studio\\Gravemoor 3D Screensaver]\n"ShowTime"=dword:00000001\n"ShowFPS"=dword:00000001\n' \
    >"$work/config/gravemoor/registry.reg"
record() { # track frames step-ms folder
    XDG_CONFIG_HOME="$work/config" "$saver" --record "$4" --frames "$2" --step-ms "$3" --size 1280x960 \
        --track "$1" --seed 7 >/dev/null
}
# track:frame (a frame every 500 ms of scene time): the whole hut with its ghost, the crow with the
# bats, the lane with a skull, the roof and chimney as the sparks burst and a witch rides past, the
# moon through the oak with the other witch crossing it, the big pumpkin with a ghost beyond it.
picks=""
for pick in 8:30 14:8 15:14 16:24 12:33 10:30; do
    track=${pick%%:*}
    frame=${pick##*:}
    record "$track" "$((frame + 1))" 500 "$work/$track"
    convert "$work/$track/frame_$(printf %04d "$frame").png" -resize 640x480 "$work/pick_$track.png"
    picks="$picks $work/pick_$track.png"
done
# shellcheck disable=SC2086
montage $picks -tile 3x2 -geometry 640x480+2+2 -background black -quality 85 docs/scene-frames.jpg
# The clip: ten seconds of the crow's shot at ten frames a second.
record 14 100 100 "$work/clip"
for f in "$work/clip"/frame_*.png; do
    convert "$f" -resize 640x480 "$f"
done
img2webp -loop 0 -lossy -q 60 -m 4 -d 100 "$work/clip"/frame_*.png -o docs/scene-clip.webp >/dev/null
echo "docs/scene-frames.jpg docs/scene-clip.webp"
