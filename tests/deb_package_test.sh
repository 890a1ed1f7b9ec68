#!/usr/bin/env bash
# The Debian package of the build (cpack -G DEB): its dependencies are the
# shared libraries the binaries link, as dpkg-shlibdeps reads them from
# the binaries (with versions), and it ships the copyright file where
# Debian keeps it.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

build=$(dirname "$vexa")
out=$(cd "$build" && cpack -G DEB -B "$root/package" 2>&1) || { echo "FAIL: cpack"; printf '%s\n' "$out"; exit 1; }
deb=$(ls "$root"/package/vexa_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAIL: no package"; printf '%s\n' "$out"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
# Every library vexa links needs its package, with a least version.
for library in libc6 libstdc++6 libgcc-s1; do
  found=0
  while read -r entry; do
    case "$entry" in "$library (>= "[0-9]*) found=1 ;; esac
  done < <(printf '%s\n' "$depends" | tr ',' '\n')
  [ "$found" = 1 ] || { echo "FAIL: Depends lacks $library with a version: $depends"; fail=1; }
done
contents=$(dpkg-deb -c "$deb")
for path in ./usr/share/doc/vexa/copyright ./usr/bin/vexa ./usr/bin/vexa-view ./usr/lib/cmake/vexa/vexaConfig.cmake; do
  printf '%s\n' "$contents" | grep -q " $path\$" || { echo "FAIL: package lacks $path"; fail=1; }
done
mkdir -p "$root/x"
dpkg-deb -x "$deb" "$root/x"
head -1 "$root/x/usr/share/doc/vexa/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  { echo "FAIL: copyright file not in Debian's format"; fail=1; }
exit $fail
