#!/bin/sh
# Records the frames at the top of the README from a built saver: four shots, one frame each, laid
# side by side into docs/scene-frames.jpg. Needs ImageMagick's montage.
#   scripts/readme-frames.sh [build/bin/gravemoor]
set -eu
saver=${1:-build/bin/gravemoor}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# track:frame (a frame every 500 ms of scene time): the hut, the crow, the big pumpkin, the moon.
for pick in 8:4 14:10 10:20 12:30; do
    track=${pick%%:*}
    frame=${pick##*:}
    "$saver" --record "$work/$track" --frames "$((frame + 1))" --step-ms 500 --size 480x360 --track "$track" --seed 7 >/dev/null
    cp "$work/$track/frame_$(printf %04d "$frame").png" "$work/pick_$track.png"
done
mkdir -p docs
montage "$work/pick_8.png" "$work/pick_14.png" "$work/pick_10.png" "$work/pick_12.png" \
    -tile 4x1 -geometry 240x180+2+2 -background black -quality 85 docs/scene-frames.jpg
echo "docs/scene-frames.jpg"
