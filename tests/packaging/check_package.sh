#!/usr/bin/env bash
# Builds the Debian package from a build tree and holds it to what the desktop's tools check: no
# lintian errors, valid desktop entries and host settings, a hack link that reaches the saver.
#   check_package.sh <build folder>
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$build"
cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/gravemoor_*.deb)
# Errors fail; warnings and notes are for people to read.
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' | tee "$work/lintian.log"
if grep -q '^E:' "$work/lintian.log"; then
  echo "lintian reports errors" >&2
  exit 1
fi
dpkg-deb -x "$deb" "$work/root"
share="$work/root/usr/share"
desktop-file-validate "$share/applications/screensavers/gravemoor.desktop" \
  "$share/applications/gravemoor-settings.desktop" 2>&1 | grep -v ': hint:' || true
if desktop-file-validate "$share/applications/screensavers/gravemoor.desktop" \
  "$share/applications/gravemoor-settings.desktop" 2>&1 | grep -v ': hint:' | grep -q .; then
  echo "desktop-file-validate reports problems" >&2
  exit 1
fi
python3 -c 'import sys, xml.dom.minidom as m; d = m.parse(sys.argv[1]).documentElement; \
  assert d.getAttribute("name") == "gravemoor"; \
  assert [c.getAttribute("arg") for c in d.getElementsByTagName("command")] == ["--root"]' \
  "$share/xscreensaver/config/gravemoor.xml"
link=$(readlink "$work/root/usr/libexec/xscreensaver/gravemoor")
[ "$link" = ../../bin/gravemoor ] || { echo "hack link points to $link" >&2; exit 1; }
[ -x "$work/root/usr/libexec/xscreensaver/$link" ] || { echo "hack link does not reach the saver" >&2; exit 1; }
zcat "$share/man/man6/gravemoor.6.gz" | grep -q '^\.SH SEE ALSO'
# Stripped: no symbol table left in the saver.
if file "$work/root/usr/bin/gravemoor" | grep -q 'not stripped'; then
  echo "the saver is not stripped" >&2
  exit 1
fi
echo "package checks passed: $(basename "$deb")"
