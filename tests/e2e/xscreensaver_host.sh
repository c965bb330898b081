#!/usr/bin/env bash
# End to end with XScreenSaver itself as the host: its daemon, told in ~/.xscreensaver to run
# "gravemoor --root", blanks the screen on one display with two screens; each screen gets a process
# of its own, exactly one of which plays sound; the scene shows in the daemon's windows; and when
# the daemon unblanks, every saver process is gone at once and the daemon reports no crash.
# The daemon refuses to run hacks as root, so as root everything runs as "nobody".
#   xscreensaver_host.sh <gravemoor executable>
set -euo pipefail
exe=$1
for tool in xscreensaver xscreensaver-command Xvfb import; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
work=$(mktemp -d /tmp/gravemoor-xss.XXXXXX)
chmod 755 "$work"
home="$work/home"
mkdir -p "$home/bin" "$home/runs"
chmod 700 "$home"  # it is the runtime folder too, which holds the locks: the user's alone
cp "$exe" "$home/bin/gravemoor"
# Each process the daemon starts writes its log and its sound into a folder of its own.
cat >"$home/bin/gravemoor-hosted" <<'WRAP'
#!/bin/sh
run=$(mktemp -d "$HOME/runs/run.XXXXXX")
printf '[general]\ndrivers=wave\n[wave]\nfile=%s/out.wav\n' "$run" >"$run/alsoft.conf"
cd "$run" && ALSOFT_CONF="$run/alsoft.conf" exec gravemoor "$@" --log
WRAP
chmod 755 "$home/bin/gravemoor-hosted"
printf '%s\n' 'mode: one' 'selected: 0' 'timeout: 1:00:00' 'lock: False' 'splash: False' \
  'fade: False' 'unfade: False' 'programs: "Gravemoor" gravemoor-hosted --root \n' >"$home/.xscreensaver"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$home"
  as_user=(runuser -u nobody --)
fi
display=":$((200 + RANDOM % 5000))"
Xvfb "$display" -screen 0 640x480x24 -screen 1 640x480x24 -ac -noreset -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
daemon=
cleanup() {
  [ -n "$daemon" ] && kill "$daemon" 2>/dev/null || true
  for pid in $(savers); do kill -KILL "$pid" 2>/dev/null || true; done
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "${GRAVEMOOR_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
as() { "${as_user[@]}" env -i HOME="$home" DISPLAY="$display" XDG_RUNTIME_DIR="$home" \
  PATH="$home/bin:/usr/bin:/bin" "$@"; }
fail() { echo "FAILED: $*" >&2; echo "--- daemon"; tail -n 40 "$work/daemon.log" >&2; exit 1; }
for _ in $(seq 100); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
as xscreensaver --no-splash --verbose >"$work/daemon.log" 2>&1 &
daemon=$!
for _ in $(seq 100); do as xscreensaver-command -version >/dev/null 2>&1 && break; sleep 0.1; done

# Live saver processes, zombies left out: a process that ended waits for its parent to reap it.
savers() { for pid in $(pgrep -x gravemoor 2>/dev/null); do
  [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$home/bin/gravemoor" ] || continue
  [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" = Z ] || echo "$pid"; done; }
loaded() { grep -l 'All Data Was Loaded.' "$home"/runs/*/Saver_Log.txt 2>/dev/null | wc -l; }

as xscreensaver-command -activate >/dev/null
for _ in $(seq 300); do [ "$(loaded)" -ge 2 ] && break; sleep 0.1; done
[ "$(loaded)" -eq 2 ] || fail "expected a loaded saver on each of the two screens, got $(loaded)"
[ "$(savers | wc -l)" -eq 2 ] || fail "expected two saver processes: $(savers)"
players() { grep -l 'SoundSys Init Comlete.' "$home"/runs/*/Saver_Log.txt 2>/dev/null | wc -l; }
for _ in $(seq 300); do [ "$(players)" -ge 1 ] && break; sleep 0.1; done
sleep 2  # the other one asks for the sound once a second: it must keep being refused
[ "$(players)" -eq 1 ] || fail "$(players) processes play sound, not one"

for screen in 0 1; do
  DISPLAY="$display.$screen" import -window root "$work/a$screen.png"
  moved=
  for _ in $(seq 10); do  # a busy machine draws slowly: look again for a few seconds
    sleep 0.6
    DISPLAY="$display.$screen" import -window root "$work/b$screen.png"
    changed=$(compare -metric AE "$work/a$screen.png" "$work/b$screen.png" null: 2>&1 || true)
    [ "${changed%% *}" != 0 ] && moved=1 && break
  done
  [ -n "$moved" ] || fail "the picture on screen $screen does not move"
  mean=$(convert "$work/b$screen.png" -colorspace gray -format '%[fx:mean]' info:)
  awk -v m="$mean" 'BEGIN { exit !(m > 0.01) }' || fail "screen $screen is black (mean $mean)"
done

start=$(date +%s%N)
as xscreensaver-command -deactivate >/dev/null
for _ in $(seq 300); do [ -z "$(savers)" ] && break; sleep 0.01; done
[ -z "$(savers)" ] || fail "saver processes still running after the daemon unblanked: $(savers)"
echo "saver processes gone $(( ($(date +%s%N) - start) / 1000000 )) ms after the deactivation"
for log in "$home"/runs/*/Saver_Log.txt; do
  tail -c 20 "$log" | grep -q 'Log finished' || fail "$log: no teardown"
done
if grep -Ei 'crash|abnormal|core dump|died' "$work/daemon.log"; then
  fail "the daemon reports a failing hack"
fi
echo "passed xscreensaver_host"
