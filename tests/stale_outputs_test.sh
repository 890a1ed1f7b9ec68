#!/usr/bin/env bash
# Outputs whose cause is gone leave, and leave the manifest too:
# 1. S's static member is defined after the class, so S gets a source;
#    moved into the class as `static inline`, S has no code for a source
#    any more: the old S.cpp is removed with a message and named nowhere
#    (not in .vexa.outputs); moved back, S.cpp comes back. After each run
#    the output folder equals a clean run's and the program, built from
#    every .cpp there, runs.
# 2. The introducing module of a class is deleted while a refinement of it
#    remains: the warning a clean run gives, and the class's old header,
#    source and record are removed and leave the manifest.
# 3. A file of the user's later put where a removed output was is not
#    taken for vexa's: a full rebuild (the equation edited) leaves it.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

dated_vexa
mkdir -p "$src/F" "$src/G"
printf 'F\nG\n' > "$src/p.equation"
with_member_after() {
  printf 'class S {\npublic:\n  static int count;\n  int s() { return count; }\n};\nint S::count = 4;\n' > "$src/F/S.h"
}
with_member_inline() {
  printf 'class S {\npublic:\n  static inline int count = 4;\n  int s() { return count; }\n};\n' > "$src/F/S.h"
}
printf 'class A {\npublic:\n  int f() { return 1; }\n  int g();\n};\nint A::g() { return f() + 10; }\n' > "$src/F/A.h"
printf 'refines class A {\npublic:\n  int f() { return super::f() + 1; }\n};\n' > "$src/G/A.h"
printf '#include <cstdio>\n#include "S.h"\nint main() { S s; std::printf("%%d\\n", s.s()); return 0; }\n' > "$src/F/main.cpp"
with_member_after

run() { text=$(cd "$src" && timeout 20 "$root/vexa" -gpp p 2>&1); rc=$?; }
clean_run() {  # the same sources into a fresh folder: its snapshot in $clean
  mv "$out" "$root/kept"
  run
  clean=$(snapshot "$out")
  rm -rf "$out"
  mv "$root/kept" "$out"
}
program() {
  g++ -std=c++17 -Wall -Wextra -I"$out" -o "$root/prog" "$out"/*.cpp 2> "$root/gcc.txt" ||
    { echo "FAIL: $1: does not compile"; head -20 "$root/gcc.txt"; fail=1; return; }
  check "$1: program" "4" "$("$root/prog")"
}
manifest() { cat "$out/.vexa.outputs" | tr '\n' ' '; }

run
check "first run: exit code" 0 "$rc"
check "first run: outputs" "A.cpp A.h S.cpp S.h main.cpp" "$(cd "$out" && ls | grep -v vexa.log.xml | tr '\n' ' ' | sed 's/ $//')"
program "first run"

# 1. S loses its source, then gets it back.
with_member_inline
run
check "inline member: exit code" 0 "$rc"
check "inline member: removal reported" "$out/S.cpp : info: removed output of class 'S', which has no code for its source any more" \
  "$(printf '%s\n' "$text" | grep 'removed output')"
[ -e "$out/S.cpp" ] && { echo "FAIL: inline member: S.cpp left"; fail=1; }
check "inline member: manifest" "A.cpp A.h S.h main.cpp " "$(manifest)"
snap=$(snapshot "$out"); clean_run
check "inline member: as a clean run" "$clean" "$snap"
program "inline member"

with_member_after
run
check "member after the class again: exit code" 0 "$rc"
check "member after the class again: manifest" "A.cpp A.h S.cpp S.h main.cpp " "$(manifest)"
grep -q 'int S::count = 4;' "$out/S.cpp" || { echo "FAIL: member after the class again: S.cpp"; fail=1; }
snap=$(snapshot "$out"); clean_run
check "member after the class again: as a clean run" "$clean" "$snap"
program "member after the class again"

# 2. A's introducing module deleted; its refinement in G stays.
rm "$src/F/A.h"
run
check "introduction deleted: exit code" 0 "$rc"
check "introduction deleted: warning" "$src/G/A.h : warning: first module in hierarchy is refinement" \
  "$(printf '%s\n' "$text" | grep warning)"
for f in A.h A.cpp A.dep; do [ -e "$out/$f" ] && { echo "FAIL: introduction deleted: $f left"; fail=1; }; done
check "introduction deleted: manifest" "S.cpp S.h main.cpp " "$(manifest)"
snap=$(snapshot "$out"); clean_run
check "introduction deleted: as a clean run" "$clean" "$snap"
program "introduction deleted"

# 3. A file of the user's where A.h was survives a full rebuild.
printf 'mine\n' > "$out/A.h"
printf 'F\nG\n\n' > "$src/p.equation"
run
check "user's file: exit code" 0 "$rc"
check "user's file: kept" "mine" "$(cat "$out/A.h")"

exit $fail
