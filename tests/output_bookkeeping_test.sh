#!/usr/bin/env bash
# The bookkeeping files of an output folder, on the small product of the
# output tests.
# 1. Two runs on one folder: the first is stopped halfway through its
#    changes (the fault hook's pause), B's source is edited and a second
#    run started. The second says once, as its first line, that it waits
#    for another run on the folder, and does nothing until the first has
#    ended; both exit 0 and the folder ends as a clean run of the edited
#    sources leaves it. The lock file stays and counts as none of the
#    user's files when a full rebuild follows.
# 2. Something else in the place of the lock or of the journal (a folder,
#    a link in a loop, a link to a file elsewhere): an error naming that
#    file with the system's reason, exit code 1, the file a link points to
#    never made; no other file is reported with that reason.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

dated_vexa
mkdir -p "$src/F" "$src/G"
. "$(dirname "$0")/output_fixture.sh"

# dated after anything the runs write, so that it counts as changed
edit_b() { b_value 2 && touch -d '2100-01-01' "$src/G/B.h"; }
waiting="waiting for another vexa run on $out"

# 1. What a clean run of the edited sources leaves, and how many changes a
# run into an empty folder makes.
rm -rf "$out" && sources_2001 && edit_b
run VEXA_FAULT_TRACE="$root/trace.txt"
check "reference run: exit code" 0 "$rc"
reference=$(snapshot "$out")
points=$(wc -l < "$root/trace.txt")
[ "$points" -ge 10 ] || { echo "FAIL: only $points changes traced"; fail=1; }
half=$((points / 2))

rm -rf "$out" "$root/trace.txt" "$root/resume" && b_value 1 && sources_2001
(cd "$src" && VEXA_FAULT_PAUSE=$half VEXA_FAULT_RESUME="$root/resume" VEXA_FAULT_TRACE="$root/trace.txt" \
  timeout 60 "$root/vexa" p > "$root/first.txt" 2>&1; echo $? > "$root/first.rc") &
first=$!
for _ in $(seq 1000); do
  [ "$(cat "$root/trace.txt" 2> /dev/null | wc -l)" -ge "$half" ] && break
  sleep 0.01
done
check "first run: stopped at change $half" "$half" "$(wc -l < "$root/trace.txt")"
edit_b
(cd "$src" && timeout 60 "$root/vexa" p > "$root/second.txt" 2>&1; echo $? > "$root/second.rc") &
second=$!
for _ in $(seq 1000); do
  grep -q . "$root/second.txt" && break
  sleep 0.01
done
sleep 0.3  # time for the second run to go further if it did not wait
check "second run: while the first is stopped" "$waiting" "$(cat "$root/second.txt")"
kill -0 "$second" 2> /dev/null || { echo "FAIL: second run ended while the first was stopped"; fail=1; }
check "first run: changes while stopped" "$half" "$(wc -l < "$root/trace.txt")"
touch "$root/resume"
wait "$first" "$second"
check "first run: exit code" 0 "$(cat "$root/first.rc")"
check "second run: exit code" 0 "$(cat "$root/second.rc")"
check "second run: first line" "$waiting" "$(head -n 1 "$root/second.txt")"
check "second run: waiting said once" 1 "$(grep -cxF "$waiting" "$root/second.txt")"
grep -q "did not finish" "$root/second.txt" && { echo "FAIL: second run took the first for a dead one"; fail=1; }
check "after both: files" "$reference" "$(snapshot "$out")"

[ -f "$out/.vexa.lock" ] || { echo "FAIL: lock file gone"; fail=1; }
touch "$src/p.equation"
run
check "full rebuild: exit code" 0 "$rc"
printf '%s\n' "$text" | grep -q "did not write" && { echo "FAIL: lock counted as a user's file"; printf '%s\n' "$text"; fail=1; }
check "full rebuild: files" "$reference" "$(snapshot "$out")"

# 2. name, file, what stands in its place (dir, loop, link), reason,
# what the error says was tried.
while IFS='|' read -r name file kind reason what; do
  rm -rf "$out" "$root/elsewhere" && mkdir -p "$out"
  case $kind in
    dir) mkdir "$out/$file" ;;
    loop) ln -s "$file" "$out/$file" ;;
    link) ln -s "$root/elsewhere" "$out/$file" ;;
  esac
  run
  check "$name: exit code" 1 "$rc"
  expected="$out/$file : error: $what: $reason"
  printf '%s\n' "$text" | grep -qxF "$expected" ||
    { echo "FAIL: $name: no '$expected'"; printf '%s\n' "$text"; fail=1; }
  others=$(printf '%s\n' "$text" | grep ' : error: ' | grep -vxF "$expected" | grep -F ": $reason")
  check "$name: other files with its reason" "" "$others"
  [ -e "$root/elsewhere" ] && { echo "FAIL: $name: the file a link points to was made"; fail=1; }
done <<'X'
lock a folder|.vexa.lock|dir|Is a directory|could not lock file
lock a loop|.vexa.lock|loop|Too many levels of symbolic links|could not lock file
lock a link|.vexa.lock|link|Too many levels of symbolic links|could not lock file
journal a folder|.vexa.unfinished|dir|Is a directory|could not write file
journal a loop|.vexa.unfinished|loop|Too many levels of symbolic links|could not write file
journal a link|.vexa.unfinished|link|Too many levels of symbolic links|could not write file
X

exit $fail
