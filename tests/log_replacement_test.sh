#!/usr/bin/env bash
# The XML log of a run replaces the last one at once when the run ends: it
# is written in large pieces into a temporary beside it and renamed over
# it (both through the fault hook of the platform layer). The trace of a
# run shows one write of the log and its rename; a failed write or rename
# of the log is an error naming the log and the system's reason, exit code
# 1, and the last log stays whole; a run killed at the log's rename leaves
# the last log whole, and the next run removes the temporary it left. A
# log that cannot be made (a folder in its place) is an error naming it
# too.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

src="$root/src"
out="$src/.output.p"
mkdir -p "$src/F"
printf 'class A {\npublic:\n  int a;\n};\n' > "$src/F/A.h"
printf 'F\n' > "$src/p.equation"
run() {  # environment...; console lines in $text, exit code in $rc
  text=$(cd "$src" && env "$@" timeout 20 "$vexa" p 2>&1); rc=$?
}
log="$out/vexa.log.xml"
temporaries() { (cd "$out" && ls -A | grep -c '^\.vexa-held-......$'); }

run
check "first run: exit code" 0 "$rc"
# the log of a rerun: one info per unchanged output
run VEXA_FAULT_TRACE="$root/trace.txt"
check "rerun: exit code" 0 "$rc"
check "rerun: the log's changes" "write $log
close $log
rename $log" "$(grep " $log\$" "$root/trace.txt" | cut -d' ' -f2-)"
whole=$(cat "$log")
printf '%s\n' "$whole" | head -1 | grep -qx '<log>' && printf '%s\n' "$whole" | tail -1 | grep -qx '</log>' ||
  { echo "FAIL: rerun: log not whole"; printf '%s\n' "$whole"; fail=1; }

# operation of the failing change | exit code | console line
while IFS='|' read -r op code line; do
  name="fault at the log's $op"
  run VEXA_FAULT_OP=$op VEXA_FAULT_PATH=/vexa.log.xml VEXA_FAULT_AT=1
  check "$name: exit code" "$code" "$rc"
  printf '%s\n' "$text" | grep -qxF "$line" || { echo "FAIL: $name: no line '$line'"; printf '%s\n' "$text"; fail=1; }
  check "$name: last log whole" "$whole" "$(cat "$log")"
  check "$name: temporaries" 0 "$(temporaries)"
done <<X
write|1|$log : error: could not write file: No space left on device
rename|1|$log : error: could not write file: No space left on device
X

# A log that cannot be made at all (a folder in its place): the run says so at the log's path, exit code 1;
# the other outputs are written as ever.
mv "$log" "$root/log.saved"
mkdir "$log"
touch "$src/F/A.h"
run
check "folder in the log's place: exit code" 1 "$rc"
printf '%s\n' "$text" | grep -qxF "$log : error: could not write file: Is a directory" ||
  { echo "FAIL: folder in the log's place: no error naming the log"; printf '%s\n' "$text"; fail=1; }
check "folder in the log's place: output written" 1 "$(grep -c 'int a;' "$out/A.h")"
run VEXA_DIAGNOSTICS=gnu
check "folder in the log's place, GNU form: exit code" 1 "$rc"
printf '%s\n' "$text" | grep -qxF "$log:1: error: could not write file: Is a directory" ||
  { echo "FAIL: folder in the log's place, GNU form: no error naming the log"; printf '%s\n' "$text"; fail=1; }
rmdir "$log"
mv "$root/log.saved" "$log"
run
check "log back: exit code" 0 "$rc"

kill_at=$(grep " rename $log\$" "$root/trace.txt" | cut -d' ' -f1)
run VEXA_FAULT_KILL="$kill_at"
check "killed at the log's rename: killed" 137 "$rc"
check "killed at the log's rename: last log whole" "$whole" "$(cat "$log")"
check "killed at the log's rename: temporary left" 1 "$(temporaries)"
run
check "after the kill: exit code" 0 "$rc"
check "after the kill: temporaries" 0 "$(temporaries)"
check "after the kill: log" "$whole" "$(cat "$log")"

# The front end's reports reach the log too: the scanner's error at an
# unknown byte and the parser's warning, each with its file and line.
printf 'class A {\npublic:\n  int a; \001\n};\nvoid g() { }\n' > "$src/F/A.h"
run
check "front-end reports: exit code" 1 "$rc"
check "front-end reports: in the log" "<MSG type=\"error\" file=\"$src/F/A.h\" line=\"3\" >Unknown token (byte 0x01)</MSG>
<MSG type=\"warning\" file=\"$src/F/A.h\" line=\"5\" >definition of g without declaration</MSG>" \
  "$(grep -e 'Unknown token' -e 'unhandled' -e 'without declaration' "$log")"

exit $fail
