#!/bin/sh
# Renders the village from a dozen places of the world, at eye height and from above, into
# OUT/<name>.png and lays them out as OUT/village-sheet.png. Run from the repository root after a
# build: scripts/village-views.sh [OUT]
set -eu
out=${1:-build/village-views}
bin=${GRAVEMOOR_BIN:-build/bin/gravemoor}
mkdir -p "$out"
# A private lock folder: a saver running elsewhere on this machine must not stop the recording.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
while read -r name eye at; do
    [ -z "$name" ] && continue
    rm -rf "$out/tmp"
    "$bin" --record "$out/tmp" --frames 1 --size 640x480 --show-model Meshes/env.EMD --eye "$eye" --look-at "$at" >/dev/null
    mv "$out/tmp/frame_0000.png" "$out/$name.png"
done <<'VIEWS'
lane-south        95,-630,-1500      60,-700,-600
lane-crow-post    40,-640,120        222,-661,356
lane-north        90,-620,1500       130,-700,2400
hut-front         -420,-600,420      -1080,-520,780
hut-door          -520,-650,760      -830,-700,770
hut-chimney       -650,-420,330      -1000,-180,763
mailbox-lantern   -60,-650,480       -300,-720,660
pumpkin-patch     -280,-700,-330     -672,-860,-68
graveyard         -230,-690,-1230    -480,-770,-960
dead-oak          -330,-660,-850     -720,-640,-1180
forest-edge       60,-630,1300       1100,-600,2400
eye-ring-south    110,-640,-1750     160,-640,-2800
above-core        200,-400,-600      -300,-800,-100
above-hut         -250,-380,250      -1000,-650,760
above-graves      -200,-420,-600     -520,-800,-1050
moon-branches     -560,-720,-1060    -1200,-150,-1150
VIEWS
rm -rf "$out/tmp" "$out/village-sheet.png"
montage "$out"/*.png -tile 4x -geometry 320x240+2+2 -background "#111" "$out/village-sheet.png"
echo "$out/village-sheet.png"
