#!/usr/bin/env bash
# Folders vexa makes (the output folder with its missing parents, the
# folder of a unit linked dynamically with -linkdir) are made through the
# platform layer's gate of file changes, so its fault hook can fail them:
# a folder that cannot be made is an error naming the folder and the
# system's reason, with exit code 1, and a run without the fault then
# succeeds. A fault at a missing parent is the reason given for the folder.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

src="$root/src"
mkdir -p "$src/F" "$src/G"
printf 'class A {\npublic:\n  int a;\n};\n' > "$src/F/A.h"
printf 'class B {\npublic:\n  int b;\n};\n' > "$src/G/B.h"
printf 'F\n' > "$src/p.equation"
printf 'F\nG dynamiclink\n' > "$src/linked.equation"

# name | output folder | equation | extra option | fault environment | console line
while IFS='|' read -r name out equation option fault line; do
  text=$(cd "$src" && env $fault timeout 20 "$vexa" $option "-o=$out" "$equation" 2>&1); rc=$?
  check "$name: exit code" 1 "$rc"
  printf '%s\n' "$text" | grep -qxF "$line" || { echo "FAIL: $name: no line '$line'"; printf '%s\n' "$text"; fail=1; }
  text=$(cd "$src" && timeout 20 "$vexa" $option "-o=$out" "$equation" 2>&1); rc=$?
  check "$name: without the fault: exit code" 0 "$rc"
  [ -d "$out" ] || { echo "FAIL: $name: without the fault: no $out"; fail=1; }
done <<X
output folder|$root/o1/out|p||VEXA_FAULT_OP=mkdir VEXA_FAULT_AT=1|vexa : error: cannot create output directory $root/o1/out: No space left on device
missing parent|$root/o2/deep/out|p||VEXA_FAULT_OP=mkdir VEXA_FAULT_AT=2|vexa : error: cannot create output directory $root/o2/deep/out: No space left on device
unit folder|$root/o3|linked|-linkdir|VEXA_FAULT_OP=mkdir VEXA_FAULT_PATH=/G VEXA_FAULT_AT=1|$root/o3/G : error: could not create folder: No space left on device
X

exit $fail
