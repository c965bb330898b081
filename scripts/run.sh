#!/usr/bin/env bash
# Installs what is missing, builds, and starts the saver. Without arguments it runs full screen
# (/s); pass /t for a window, /c for the configuration dialog.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
if [ $# -eq 0 ]; then set -- /s; fi
exec "$root/build/bin/gravemoor" "$@"
