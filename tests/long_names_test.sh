#!/usr/bin/env bash
# Every file name the system allows can be written: the temporary beside a
# file being replaced has a short name of its own, whatever the length of
# the file's name. A feature's icon to copy and its text to append with
# names of 250 bytes are written; a run killed at the write of the long
# appended output leaves only a temporary, which the next run removes, and
# that run ends with the files of an uninterrupted one.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

src="$root/src"
out="$src/.output.p"
mkdir -p "$src/F"
long=$(printf 'n%.0s' $(seq 246))
printf 'class A {\npublic:\n  int a;\n};\n' > "$src/F/A.h"
printf 'ICO' > "$src/F/$long.ico"
printf 'text\n' > "$src/F/$long.txt"
printf 'F\n' > "$src/p.equation"
check "the names' length" 250 "$(printf '%s' "$long.txt" | wc -c)"
run() {  # environment...; console lines in $text, exit code in $rc
  text=$(cd "$src" && env "$@" timeout 20 "$vexa" p 2>&1); rc=$?
}

run VEXA_FAULT_TRACE="$root/trace.txt"
check "first run: exit code" 0 "$rc"
check "copied" "ICO" "$(cat "$out/$long.ico")"
check "appended" "text" "$(cat "$out/$long.txt")"
reference=$(snapshot "$out")

kill_at=$(grep " write $out/$long.txt\$" "$root/trace.txt" | head -1 | cut -d' ' -f1)
[ -n "$kill_at" ] || { echo "FAIL: no write of the long output traced"; fail=1; }
rm -rf "$out"
run VEXA_FAULT_KILL="$kill_at"
check "killed at the long output's write: killed" 137 "$rc"
check "killed: its temporary left" 1 "$(ls -A "$out" | grep -c '^\.vexa-write-......$')"
[ -e "$out/$long.txt" ] && { echo "FAIL: killed: the long output is there"; fail=1; }
run
check "after the kill: exit code" 0 "$rc"
check "after the kill: files" "$reference" "$(snapshot "$out")"

exit $fail
