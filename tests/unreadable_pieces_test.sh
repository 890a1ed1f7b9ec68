#!/usr/bin/env bash
# A feature's file to append or to copy that cannot be read when its turn
# comes is an error naming the file and the system's reason, exit code 1,
# and the output it goes to stays as it was: never a part of its pieces,
# never a temporary left. The failures are real ones, made outside vexa
# after the folders were scanned: the file's open is held back by strace
# while a second process, told by the fault hook's trace that the change
# just before the file's turn was made, makes it unreadable to its owner
# (the runs are an unprivileged user's, so that root's rights do not read
# it anyway) or removes it. After each, a rerun ends with the files of a
# clean run. A file to append found unreadable by the scan of its folder
# leaves its output as it was too.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

src="$root/src"
out="$src/.output.p"
mkdir -p "$src/A" "$src/B" "$root/t"
printf 'A\nB\n' > "$src/p.equation"
printf 'class S {\npublic:\n  int s;\n};\n' > "$src/A/S.h"
printf 'int a;\n' > "$src/A/main.cpp"
printf 'AICO' > "$src/A/a.ico"
printf 'int b;\n' > "$src/B/main.cpp"
printf 'ICO' > "$src/B/logo.ico"
chmod 755 "$root"
chown -R nobody:nogroup "$src" "$root/t"
trace="$root/t/trace.txt"
run() {  # [strace arguments --] environment...; console lines in $text, exit code in $rc
  local tracer=() untraced=()
  if [ "${1:-}" = strace ]; then
    while [ "$1" != -- ]; do tracer+=("$1"); shift; done
    shift
    # LeakSanitizer cannot run under ptrace: a sanitizer build traced here
    # checks everything but leaks.
    untraced=("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
  fi
  text=$(cd "$src" && env "${untraced[@]}" "$@" timeout 60 "${tracer[@]}" setpriv --reuid=nobody --regid=nogroup --clear-groups \
    "$vexa" p 2>&1); rc=$?
}
temporaries() { ls -A "$out" | grep -c '^\.vexa-'; }
marker() { printf '\n#line 1 "%s"\n' "$1"; }

run
check "first run: exit code" 0 "$rc"
check "first run: main.cpp" "$(marker "$src/A/main.cpp")
int a;
$(marker "$src/B/main.cpp")
int b;" "$(cat "$out/main.cpp")"

# Unreadable already when the folders are scanned: the scan reports it,
# and main.cpp is not written with A's piece alone.
printf 'int b0;\n' > "$src/B/main.cpp"
cp "$out/main.cpp" "$root/main.before"
chmod 000 "$src/B/main.cpp"
run
check "unreadable at the scan: exit code" 1 "$rc"
line="$src/B/main.cpp : error: cannot read the file: Permission denied"
printf '%s\n' "$text" | grep -qxF "$line" || { echo "FAIL: unreadable at the scan: no line '$line'"; printf '%s\n' "$text"; fail=1; }
cmp -s "$root/main.before" "$out/main.cpp" || { echo "FAIL: unreadable at the scan: main.cpp changed"; fail=1; }
chmod 644 "$src/B/main.cpp"
run
check "unreadable at the scan: rerun: exit code" 0 "$rc"

# file | the output copied just before its turn | what is done to it |
# the output that stays | the console line
while IFS='|' read -r file signal action output line; do
  name="$file: $action at its turn"
  # The sources change, so that every output would change.
  printf 'int b%s;\n' "$RANDOM" > "$src/B/main.cpp"
  printf 'ICO%s' "$RANDOM" > "$src/B/logo.ico"
  cp -a "$out" "$root/before"
  rm -f "$trace"
  (
    for _ in $(seq 600); do
      if grep -q " rename $out/$signal\$" "$trace" 2>/dev/null; then
        $action "$src/$file"
        exit
      fi
      sleep 0.05
    done
  ) &
  helper=$!
  # The file's open waits five seconds, long enough for the helper.
  run strace -f -qq -o /dev/null -P "$src/$file" -e trace=openat -e inject=openat:delay_enter=5000000 -- \
    VEXA_FAULT_TRACE="$trace"
  wait "$helper"
  check "$name: exit code" 1 "$rc"
  printf '%s\n' "$text" | grep -qxF "$line" || { echo "FAIL: $name: no line '$line'"; printf '%s\n' "$text"; fail=1; }
  cmp -s "$root/before/$output" "$out/$output" || { echo "FAIL: $name: $output changed"; diff "$root/before/$output" "$out/$output"; printf "%s\n" "$text"; fail=1; }
  check "$name: temporaries" 0 "$(temporaries)"
  # The file back, readable.
  [ -e "$src/$file" ] || printf 'back\n' > "$src/$file"
  chmod 644 "$src/$file" && chown nobody:nogroup "$src/$file"
  run
  check "$name: rerun: exit code" 0 "$rc"
  rerun=$(snapshot "$out")
  rm -rf "$out" && run
  check "$name: rerun: files" "$(snapshot "$out")" "$rerun"
  rm -rf "$root/before"
done <<X
B/main.cpp|logo.ico|chmod 000|main.cpp|$src/B/main.cpp : error: could not read from file: Permission denied
B/main.cpp|logo.ico|rm -f|main.cpp|$src/B/main.cpp : error: could not read from file: No such file or directory
B/logo.ico|a.ico|chmod 000|logo.ico|$src/B/logo.ico : error: could not copy file: Permission denied
B/logo.ico|a.ico|rm -f|logo.ico|$src/B/logo.ico : error: could not copy file: No such file or directory
X

exit $fail
