#!/usr/bin/env bash
# End to end: a user's ~/.xscreensaver, settings and comments of its own, gets our entry from
# "gravemoor --add-to-xscreensaver"; with "mode: one" and "selected:" at that entry XScreenSaver's
# daemon, run as a normal user, starts "gravemoor --root"; "--remove-from-xscreensaver" then gives
# the user the file back, "selected:" pointing at no hack.
# The daemon refuses to run hacks as root, so as root everything runs as "nobody".
#   xscreensaver_added.sh <gravemoor executable> <user file fixture>
set -euo pipefail
exe=$1
fixture=$2
for tool in xscreensaver xscreensaver-command Xvfb; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
[ -e /etc/X11/app-defaults/XScreenSaver ] || { echo "skipped: no XScreenSaver app-defaults"; exit 77; }
work=$(mktemp -d /tmp/gravemoor-xss-add.XXXXXX)
chmod 755 "$work"
home="$work/home"
mkdir -p "$home/bin"
chmod 700 "$home"  # it is the runtime folder too, which holds the locks: the user's alone
cp "$exe" "$home/bin/gravemoor"
cp "$fixture" "$home/.xscreensaver"
printf '%s\n' 'splash:		False' 'fade:		False' 'unfade:		False' >>"$home/.xscreensaver"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$home"
  as_user=(runuser -u nobody --)
fi
display=":$((200 + RANDOM % 5000))"
Xvfb "$display" -screen 0 640x480x24 -ac -noreset -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
daemon=
savers() { for pid in $(pgrep -x gravemoor 2>/dev/null); do
  [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$home/bin/gravemoor" ] || continue
  [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" = Z ] || echo "$pid"; done; }
cleanup() {
  [ -n "$daemon" ] && kill "$daemon" 2>/dev/null || true
  for pid in $(savers); do kill -KILL "$pid" 2>/dev/null || true; done
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "${GRAVEMOOR_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
as() { "${as_user[@]}" env -i HOME="$home" DISPLAY="$display" XDG_RUNTIME_DIR="$home" \
  ALSOFT_DRIVERS=null PATH="$home/bin:/usr/bin:/bin" "$@"; }
fail() { echo "FAILED: $*" >&2; [ -f "$work/daemon.log" ] && tail -n 40 "$work/daemon.log" >&2; exit 1; }

before=$(cat "$home/.xscreensaver")
as gravemoor --add-to-xscreensaver >"$work/add.txt" || fail "--add-to-xscreensaver: $(cat "$work/add.txt")"
grep -q 'added "GL: gravemoor --root"' "$work/add.txt" || fail "add said: $(cat "$work/add.txt")"
[ "$(cat "$home/.xscreensaver.bak")" = "$before" ] || fail "the backup is not the file as it was"
grep -q '^! a comment of the user.s$' "$home/.xscreensaver" || fail "the user's comment is gone"
grep -q '^textFile:	/home/me/notes.txt$' "$home/.xscreensaver" || fail "the user's setting is gone"
# The fixture's list holds five hacks: ours is the sixth, index 5.
as sed -i 's/^selected:.*/selected:	5/' "$home/.xscreensaver"
as gravemoor --add-to-xscreensaver | grep -q 'nothing changed' || fail "a second add changed the file"

for _ in $(seq 100); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
as xscreensaver --no-splash --verbose >"$work/daemon.log" 2>&1 &
daemon=$!
for _ in $(seq 100); do as xscreensaver-command -version >/dev/null 2>&1 && break; sleep 0.1; done
as xscreensaver-command -activate >/dev/null
for _ in $(seq 300); do [ -n "$(savers)" ] && break; sleep 0.1; done
pid=$(savers | head -n 1)
[ -n "$pid" ] || fail "the daemon did not start gravemoor"
args=$(tr '\0' ' ' <"/proc/$pid/cmdline")
[ "$args" = "gravemoor --root " ] || fail "the daemon ran: $args"
as xscreensaver-command -deactivate >/dev/null
for _ in $(seq 300); do [ -z "$(savers)" ] && break; sleep 0.05; done
[ -z "$(savers)" ] || fail "gravemoor still runs after the daemon unblanked"
kill "$daemon"; wait "$daemon" 2>/dev/null || true; daemon=

as gravemoor --remove-from-xscreensaver >"$work/remove.txt" || fail "remove: $(cat "$work/remove.txt")"
grep -q '^selected:	-1$' "$home/.xscreensaver" || fail "selected: was not cleared: $(grep selected: "$home/.xscreensaver")"
if grep -q gravemoor "$home/.xscreensaver"; then fail "the entry is still there"; fi
echo "passed xscreensaver_added"
