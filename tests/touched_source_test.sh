#!/usr/bin/env bash
# End-to-end check of a source touched but not changed (as a checkout or
# `cp -p` leaves it): its bytes are those the outputs were made from, so
# no run parses or composes anything and every output keeps its time,
# until the source really changes.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

dated_vexa
mkdir -p "$src/F" "$src/G"
printf 'F\nG\n' > "$src/p.equation"
printf 'class A {\npublic:\n  int f() { return 1; }\n};\n' > "$src/F/A.h"
printf 'refines class A {\npublic:\n  int f() { return super::f() + 1; }\n};\n' > "$src/G/A.h"
printf 'class B {\npublic:\n  A a;\n};\n' > "$src/F/B.h"
touch -d '2001-01-01' "$src/p.equation" "$src"/F/*.h "$src"/G/*.h

run() { text=$(cd "$src" && timeout 20 "$root/vexa" -gpp p 2>&1); rc=$?; }
# The progress lines of the modules parsed: "<feature>/<module> (<n> LOC)".
parsed() { printf '%s\n' "$text" | grep -e ' LOC)$' | LC_ALL=C sort | tr '\n' ' '; }
counts() { printf '%s\n' "$text" | grep -e 'files generated'; }
times() { (cd "$out" && LC_ALL=C stat -c '%n %y' A.h B.h); }

run
check "first run: exit code" 0 "$rc"
check "first run: every module parsed" "F/A (4 LOC) F/B (4 LOC) G/A (4 LOC) " "$(parsed)"
touch -d '2001-01-02' "$out"/*.h
before=$(times)

for way in touch cp; do
  case $way in
    touch) touch -d '2001-01-03' "$src/G/A.h" ;;
    # An identical copy that is newer, copied over with its time.
    cp) cp "$src/G/A.h" "$root/A.h" && touch -d '2001-01-04' "$root/A.h" && cp -p "$root/A.h" "$src/G/A.h" ;;
  esac
  for again in 1 2 3; do
    run
    check "$way, run $again after: exit code" 0 "$rc"
    check "$way, run $again after: nothing parsed" "" "$(parsed)"
    check "$way, run $again after: counts" "0 files generated (0 + 0 dependent)" "$(counts)"
    check "$way, run $again after: output times kept" "$before" "$(times)"
  done
done

# A real edit after all that is composed again, and its output changes.
printf 'refines class A {\npublic:\n  int f() { return super::f() + 2; }\n};\n' > "$src/G/A.h"
run
check "edited: A composed" "F/A (4 LOC) G/A (4 LOC) " "$(parsed)"
# B holds an A by value: its source is touched for A's changed header.
check "edited: counts" "2 files generated (1 + 1 dependent)" "$(counts)"
grep -q 'return F_f() + 2;' "$out/A.h" || { echo "FAIL: edited: the new text is written"; fail=1; }
run
check "edited, run after: nothing parsed" "" "$(parsed)"

exit $fail
