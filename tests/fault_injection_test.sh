#!/usr/bin/env bash
# Failures injected at every change a run makes to its output folder
# (through the platform layer's fault hook: VEXA_FAULT_AT makes the n-th
# change fail with ENOSPC, VEXA_FAULT_KILL kills the process there, halfway
# through a write), in two runs of one small product: the first run into an
# empty folder, and an incremental run after B's header changed, which
# touches A (its source includes B). After each failure: the failing run
# exited 1 with an error naming the system's reason (or was killed), and a
# rerun without faults exits 0 with exactly the files of an uninterrupted
# run (no temporaries, no journal left), and A's source is newer than
# before (its touch is not lost). Then a product line with dynamic
# features is killed again and again, each run going on from what the last
# one left, and a last run ends with the files of a clean run.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

dated_vexa
mkdir -p "$src/F" "$src/G"
. "$(dirname "$0")/output_fixture.sh"

# The state before the run: empty, or the outputs of the sources with B's
# old value dated 2002 and B's new value in its source.
rm -rf "$out" && sources_2001 && run && sources_2001
find "$out" -exec touch -h -d '2002-01-01' {} +
cp -a "$out" "$root/after-first"
prepare() {
  rm -rf "$out"
  b_value 1
  sources_2001
  if [ "$1" = edit ]; then
    cp -a "$root/after-first" "$out"
    b_value 2
  fi
}
touched() {  # A's source is newer than the outputs of before
  [ "$1" = edit ] || return 0
  [ "$out/A.cpp" -nt "$root/after-first/A.cpp" ] || { echo "FAIL: $2: A.cpp not touched"; fail=1; }
}

for scenario in first edit; do
  prepare $scenario
  run VEXA_FAULT_TRACE="$root/trace.txt"
  check "$scenario: uninterrupted: exit code" 0 "$rc"
  reference=$(snapshot "$out")
  touched $scenario "$scenario: uninterrupted"
  points=$(wc -l < "$root/trace.txt")
  rm -f "$root/trace.txt"
  [ "$points" -ge 10 ] || { echo "FAIL: $scenario: only $points changes traced"; fail=1; }
  for mode in AT KILL; do
    for n in $(seq 1 "$points"); do
      name="$scenario: $mode at change $n"
      prepare $scenario
      run "VEXA_FAULT_$mode=$n"
      if [ $mode = AT ]; then
        check "$name: exit code" 1 "$rc"
        printf '%s\n' "$text" | grep -q ' : error: .*: No space left on device$' ||
          { echo "FAIL: $name: no error naming the reason"; printf '%s\n' "$text"; fail=1; }
      else
        check "$name: killed" 137 "$rc"
      fi
      run
      check "$name: rerun: exit code" 0 "$rc"
      check "$name: rerun: files" "$reference" "$(snapshot "$out")"
      touched $scenario "$name"
    done
  done
done

# A product line, killed again and again: every run is killed at its n-th
# change (or ends before) and the next goes on from what it left.
tvexa=$(with_templates templated)
pl="$root/pl"
plout="$root/plout"
mkdir -p "$pl/A" "$pl/N" "$pl/L"
printf 'A\nN bindingunit net\nL dynamiclink bindingunit lib.remote\n' > "$pl/p.equation"
printf 'class Point {\npublic:\n  int x;\n};\n' > "$pl/A/Point.h"
printf 'class Tool {\npublic:\n  int use() { return 1; }\n};\n' > "$pl/N/Tool.h"
printf 'refines class Point {\npublic:\n  int y;\n};\n' > "$pl/N/Point.h"
printf 'refines class Tool {\npublic:\n  int use() { return super::use() + 1; }\n};\n' > "$pl/L/Tool.h"
cat > "$pl/A/Main.h" <<'X'
#include "PlCreate.h"
class Main {
public:
  int run() { return PlCreate("net") != 0; }
};
X
echo 'all:' > "$pl/A/build.mk"
compose() {  # environment...; exit code in $rc
  text=$(cd "$pl" && env "$@" timeout 20 "$tvexa" -gpp "-o=$plout" p 2>&1); rc=$?
}
compose VEXA_FAULT_TRACE="$root/pltrace.txt"
check "product line: uninterrupted: exit code" 0 "$rc"
reference=$(snapshot "$plout")
points=$(wc -l < "$root/pltrace.txt")
rm -rf "$plout"
for n in $(seq 1 "$points"); do
  compose "VEXA_FAULT_KILL=$n"
  # now and then a source changes between the runs, as in a user's build
  if [ $((n % 7)) = 0 ]; then touch "$pl/N/Tool.h"; fi
done
compose
check "product line: after the kills: exit code" 0 "$rc"
check "product line: after the kills: files" "$reference" "$(snapshot "$plout")"

exit $fail
