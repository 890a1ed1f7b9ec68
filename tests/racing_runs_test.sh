#!/usr/bin/env bash
# Two runs racing for one output folder, the first killed at every change it
# makes. The first run (old sources) stops before its n-th change (the fault
# hook's pause); B's source is edited and a second run started, which waits
# for the folder. Then the first run dies there: either it goes on and is
# killed halfway through its n-th change by the fault hook, or it is killed
# from outside by this script while it stands still. The second run then
# takes the first run's journal for a dead run's, repairs the folder and
# composes the edited sources: it exits 0 and leaves exactly the files of a
# clean run of them, with no temporary and no journal left.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

dated_vexa
mkdir -p "$src/F" "$src/G"
. "$(dirname "$0")/output_fixture.sh"

edit_b() { b_value 2 && touch -d '2100-01-01' "$src/G/B.h"; }
waiting="waiting for another vexa run on $out"

# What a clean run of the edited sources leaves, and how many changes a run
# of the old sources into an empty folder makes.
rm -rf "$out" && sources_2001 && edit_b && run
check "reference run: exit code" 0 "$rc"
reference=$(snapshot "$out")
rm -rf "$out" && b_value 1 && sources_2001
run VEXA_FAULT_TRACE="$root/trace.txt"
points=$(wc -l < "$root/trace.txt")
[ "$points" -ge 10 ] || { echo "FAIL: only $points changes traced"; fail=1; }
# Before the change that takes the lock, the first run holds nothing and
# the second need not wait.
locked=$(awk '$2 == "lock" { print $1; exit }' "$root/trace.txt")
[ -n "$locked" ] || { echo "FAIL: no lock taken"; fail=1; locked=1; }

# wait_for CONDITION...: polls for up to ten seconds.
wait_for() {
  for _ in $(seq 1000); do
    "$@" && return 0
    sleep 0.01
  done
  return 1
}
traced() { [ "$(cat "$root/trace.txt" 2> /dev/null | wc -l)" -ge "$1" ]; }

# Killed by the hook halfway through each change; killed from outside at
# every third pause, which stands between two changes.
for how in hook outside; do
  step=1
  [ $how = outside ] && step=3
  for n in $(seq 1 $step "$points"); do
    name="$how kill at change $n"
    rm -rf "$out" "$root/trace.txt" "$root/resume" && b_value 1 && sources_2001
    kill_at=()
    [ $how = hook ] && kill_at=("VEXA_FAULT_KILL=$n")
    (cd "$src" && exec env VEXA_FAULT_PAUSE=$n VEXA_FAULT_RESUME="$root/resume" \
      VEXA_FAULT_TRACE="$root/trace.txt" "${kill_at[@]}" "$root/vexa" p > "$root/first.txt" 2>&1) &
    first=$!  # vexa itself, so that a kill from here reaches it
    wait_for traced "$n" || { echo "FAIL: $name: first run never reached its pause"; fail=1; }
    sleep 0.05
    check "$name: first run stopped" "$n" "$(wc -l < "$root/trace.txt")"
    edit_b
    (cd "$src" && timeout 60 "$root/vexa" p > "$root/second.txt" 2>&1; echo $? > "$root/second.rc") &
    second=$!
    if [ "$n" -gt "$locked" ]; then
      wait_for grep -qxF "$waiting" "$root/second.txt" ||
        { echo "FAIL: $name: second run did not wait"; cat "$root/second.txt"; fail=1; }
      kill -0 "$second" 2> /dev/null || { echo "FAIL: $name: second run ended while the first held the folder"; fail=1; }
    else
      wait "$second"
    fi
    if [ $how = hook ]; then
      touch "$root/resume"
    else
      kill -KILL "$first"
    fi
    wait "$first" 2> /dev/null
    check "$name: first run killed" 137 "$?"
    wait "$second" 2> /dev/null
    check "$name: second run: exit code" 0 "$(cat "$root/second.rc")"
    check "$name: second run: files" "$reference" "$(snapshot "$out")"
  done
done

exit $fail
