#!/usr/bin/env bash
# End-to-end check of the console's order where standard output and
# standard error meet ("2>&1"): standard output is written in blocks, yet
# every byte stands where it stood when each line was written out as soon
# as it was complete. A module's progress line is begun before its file is
# scanned, so a scanner error (standard error) comes before the rest of
# that line; the lines before it come before the error.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

src="$root/src"
mkdir -p "$src/F"
printf 'F\n' > "$src/p.equation"
printf 'class A {\npublic:\n  int f() { return 1; }\n};\n' > "$src/F/A.h"
printf 'class B {\n  int g() { return $; }\n};\n' > "$src/F/B.h"

both=$(cd "$src" && timeout 20 "$vexa" -gpp p 2>&1)
check "order of the two channels" \
"using gpp settings
equation changed after 0.. rebuilding complete sources
parsing..
F/A (4 LOC)
$src/F/B.h:2: error: Unknown token '$' (byte 0x24)
F/B (3 LOC)
transforming.." "$(printf '%s\n' "$both" | sed -n '1,7p')"
# Into a pipe the same bytes as into a file.
(cd "$src" && timeout 20 "$vexa" -gpp p > "$root/out.txt" 2>&1)
piped=$(cd "$src" && timeout 20 "$vexa" -gpp p 2>&1 | cat)
check "a pipe and a file" "$(cat "$root/out.txt")" "$piped"

exit $fail
