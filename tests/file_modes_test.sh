#!/usr/bin/env bash
# Every file a run creates gets the mode the process's umask gives a new
# file (0666 less the umask), whatever kind it is: a composed header, an
# appended output, a copied icon's record of dependencies (.dep), the log
# and the manifest. Checked under the umasks 022 and 002 (a group build).
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

dated_vexa
mkdir -p "$src/F" "$src/G"
. "$(dirname "$0")/output_fixture.sh"

for mask in 022 002; do
  rm -rf "$out"
  text=$(cd "$src" && umask $mask && timeout 20 "$root/vexa" p 2>&1); rc=$?
  check "umask $mask: exit code" 0 "$rc"
  expected=$(printf '%o' $((0666 & ~0$mask)))
  for f in B.h notes.txt A.dep vexa.log.xml .vexa.outputs; do
    [ -f "$out/$f" ] || { echo "FAIL: umask $mask: no $f"; fail=1; continue; }
    check "umask $mask: mode of $f" "$expected" "$(stat -c %a "$out/$f")"
  done
done

exit $fail
