#!/usr/bin/env bash
# Runs one end-to-end scenario on a display of its own. `xvfb-run -a` picks a free server number,
# but two runs started at the same moment can pick the same one. Starting the search at a random
# number makes that rare; a run whose server still failed to start is tried again. A scenario that
# started and failed is not retried. -noreset: the server must not reset when the saver, its last
# client, goes, or the next xdotool call meets a server that refuses connections while it resets.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
marker=$(mktemp -u "${TMPDIR:-/tmp}/gravemoor-e2e-started.XXXXXX")
trap 'rm -f "$marker"' EXIT
# The system's Python, which has python3-xlib from the Debian package.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
# The scenarios live in e2e.py unless a script of the folder is named first.
script="$here/e2e.py"
case "${1:-}" in
  *.py) script="$here/$1"; shift ;;
esac
rc=1
for attempt in 1 2 3 4; do
  rm -f "$marker"
  unset SDL_VIDEODRIVER
  GRAVEMOOR_E2E_STARTED="$marker" xvfb-run -a -n $((100 + RANDOM % 20000)) -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
    "$python" "$script" "$@"
  rc=$?
  [ -e "$marker" ] && exit $rc
  sleep "$attempt"
done
echo "run_under_xvfb: no X server could be started" >&2
exit $rc
