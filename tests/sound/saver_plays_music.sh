#!/usr/bin/env bash
# End to end: the saver runs full screen under Xvfb with OpenAL Soft's wave writer as its only
# output, a key ends it, and the recording must be silent at first (the start delay) and hold the
# music after it.
# With "no-device" the wave writer has no file to write, so there is no output device at all: the
# saver must run silent and end normally all the same.
#   saver_plays_music.sh <gravemoor executable> <work folder> [no-device]
set -euo pipefail
exe=$1
work=$2
variant=${3:-}
rm -rf "$work"
mkdir -p "$work/run" "$work/config"
chmod 700 "$work/run"
wav="$work/saver.wav"
if [ "$variant" = no-device ]; then
  printf '[general]\ndrivers=wave\n[wave]\nfile=\n' >"$work/alsoft.conf"
else
  printf '[general]\ndrivers=wave\n[wave]\nfile=%s\n' "$wav" >"$work/alsoft.conf"
fi
export ALSOFT_CONF="$work/alsoft.conf" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
unset SDL_VIDEODRIVER SDL_AUDIODRIVER

timeout -k 5 90 xvfb-run -a -s "-screen 0 800x600x24 -noreset" bash -c '
  "$1" /s &
  pid=$!
  # The window first, then some seconds of the scene.
  for _ in $(seq 300); do
    xdotool search --name "Gravemoor 3D Screensaver" >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  # The wave writer records in real time from the moment sound starts: wait for six and a half
  # seconds of 32-bit float stereo (or for the saver to have gone), whatever the loading took.
  # Without a device, four seconds of the scene.
  SECONDS=0
  for _ in $(seq 600); do
    [ "$(stat -c %s "$2" 2>/dev/null || echo 0)" -ge 2293200 ] && break
    [ "$3" = no-device ] && [ "$SECONDS" -ge 4 ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  xdotool key space || true
  for _ in $(seq 150); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "the saver did not end on a key" >&2
    kill -KILL "$pid"
    exit 1
  fi
  wait "$pid"
' _ "$exe" "$wav" "$variant"

if [ "$variant" = no-device ]; then
  [ ! -e "$wav" ] || { echo "a recording without a device" >&2; exit 1; }
  echo "the saver ran silent and ended normally"
  exit 0
fi
[ -s "$wav" ] || { echo "nothing was recorded: $wav" >&2; exit 1; }
seconds=$(soxi -D "$wav")
echo "recorded ${seconds}s"
# RMS level in dB of the mix of both channels over a stretch of the recording.
level() { sox "$wav" -n trim "$1" "$2" remix - stats 2>&1 | awk '/RMS lev dB/ { print $4 }'; }
early=$(level 0 0.8)
late=$(level 3 2)
echo "first 0.8 s: ${early} dB; from 3 s to 5 s: ${late} dB"
awk -v s="$seconds" 'BEGIN { exit !(s >= 5) }' || { echo "recording too short" >&2; exit 1; }
# Silence reads as -inf; anything under -70 dB is no music.
awk -v e="$early" 'BEGIN { exit !(e == "-inf" || e + 0 < -70) }' || { echo "sound before the start delay" >&2; exit 1; }
awk -v l="$late" 'BEGIN { exit !(l != "-inf" && l + 0 > -45) }' || { echo "no music after the start delay" >&2; exit 1; }
echo "the saver played its music"
