#!/usr/bin/env bash
# End-to-end checks that output which cannot be written fails the run: a
# full disk under a redirect and a reader that stops early each give exit
# code 1 and one line naming the failure on standard error; messages that
# cannot be written to standard error give exit code 1 too.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

src="$root/src"
mkdir -p "$src/A"
echo 'class A {};' > "$src/A/A.h"
echo A > "$src/p.equation"

# The run itself succeeds: the exit code is the write's alone.
(cd "$src" && timeout 20 "$vexa" -o="$root/out" p > /dev/null 2>&1)
check "plain run: exit code" 0 "$?"

for args in "--version" "-o=$root/out p" "-bad"; do
  # shellcheck disable=SC2086
  err=$(cd "$src" && timeout 20 "$vexa" $args 2>&1 > /dev/full); rc=$?
  check "$args > /dev/full: exit code" 1 "$rc"
  check "$args > /dev/full: message" "vexa: write error: No space left on device" "$err"
done

# A warning of the GNU form, on standard error, that cannot be written:
# exit code 1, and nowhere left to say why; standard output is fine.
printf '../Nowhere\n' > "$src/A/Dead.link"
(cd "$src" && VEXA_DIAGNOSTICS=gnu timeout 20 "$vexa" -o="$root/out" p > /dev/null 2> /dev/full)
check "warning > /dev/full on standard error: exit code" 1 "$?"
(cd "$src" && VEXA_DIAGNOSTICS=gnu timeout 20 "$vexa" -o="$root/out" p > /dev/null 2>&1)
check "warning written: exit code" 0 "$?"
rm "$src/A/Dead.link"

# Far more output than a pipe holds: every "-s x" without "=" prints a
# hint, and the last option names the real output folder.
args=()
for _ in $(seq 20000); do args+=(-s x); done
err=$(cd "$src" && timeout 60 "$vexa" "${args[@]}" -o="$root/out" p 2>&1 >/dev/null)
check "many hints: run succeeds without a message" "" "$err"
(cd "$src" && timeout 60 "$vexa" "${args[@]}" -o="$root/out" p 2> "$root/err.txt" | head -c1 > /dev/null
 echo "${PIPESTATUS[0]}" > "$root/rc.txt")
check "closed pipe: exit code" 1 "$(cat "$root/rc.txt")"
check "closed pipe: message" "vexa: write error: Broken pipe" "$(cat "$root/err.txt")"

exit $fail
