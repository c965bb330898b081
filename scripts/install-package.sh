#!/usr/bin/env bash
# Installs what is missing, builds, makes the Debian package and installs it with apt-get (through
# sudo when not run as root), so that XScreenSaver, the MATE and Xfce screensavers and the menus
# find the saver.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
scripts/install-deps.sh
scripts/build.sh
rm -f build/gravemoor_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(ls "$root"/build/gravemoor_*.deb)
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb"
echo "installed $(basename "$deb")"
