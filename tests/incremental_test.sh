#!/usr/bin/env bash
# End-to-end checks of incremental runs. A product of five classes is
# composed again and again while the test sets every file time itself:
# A names B in its source (impl), D holds C by value (decl), E names D in
# its source (impl); a stray A.cpp of a later feature must not empty the
# composed A.cpp. After each run the output is built with make (header
# dependencies tracked by g++) to show what a user's build recompiles, and
# the program is run. Then: a declaration cycle in the records, the line
# forms a record may hold, a jak class and a class whose first module is a
# refinement.
#
# The copy of vexa beside the sources is dated 2001, like the sources and
# the equation, so that only the times the test sets decide a run.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

dated_vexa
bld="$root/bld"
mkdir -p "$src/F" "$src/G" "$src/H" "$bld"

# The size statistics are left out; the parse lines of one run come in the
# order of the class map, so they are compared sorted.
run() {  # output of one run, rc in $rc
  text=$(cd "$src" && timeout 20 "$root/vexa" -gpp p 2>&1); rc=$?
  text=$(printf '%s\n' "$text" | grep -v -e '^layer .*: [0-9]* LoC$' -e '^\*\*\* ')
}
parsed() { printf '%s\n' "$text" | grep -e ' LOC)$' | LC_ALL=C sort; }
others() { printf '%s\n' "$text" | grep -v -e ' LOC)$'; }
stamp() { find "$out" -type f ! -name vexa.log.xml -exec touch -d "$1" {} +; }
# Modification times (or, with %z, change times) of the outputs.
times() { (cd "$out" && LC_ALL=C stat -c "%n ${1:-%y}" $(ls | grep -v vexa.log.xml)); }
same_as_stamp() {  # name, stamp, files...
  local n=$1 s=$2; shift 2
  for f in "$@"; do
    check "$n: $f keeps its time" "$(date -d "$s" '+%Y-%m-%d %H:%M:%S.%N %z')" "$(stat -c %y "$out/$f")"
  done
}
newer_than_stamp() {  # name, stamp, files...
  local n=$1 s=$2; shift 2
  touch -d "$s" "$root/ref"
  for f in "$@"; do
    [ "$out/$f" -nt "$root/ref" ] || { echo "FAIL: $n: $f not newer than the previous run"; fail=1; }
  done
}
build() {  # compiled objects in $compiled, the program's output in $ran
  compiled=$(make -s -C "$bld" 2>&1 | LC_ALL=C sort | tr '\n' ' ')
  ran=$("$bld/prog" 2>&1)
}

printf 'F\nG\nH\n' > "$src/p.equation"
cat > "$src/F/A.h" <<'X'
class A {
public:
  B* b;
  int get();
};
int A::get() { return b->value(); }
X
cat > "$src/F/B.h" <<'X'
class B {
public:
  int value() { return 1; }
  int twice();
};
int B::twice() { return 2 * value(); }
X
cat > "$src/G/B.h" <<'X'
refines class B {
public:
  int value() { return super::value() + 1; }
};
X
cat > "$src/F/C.h" <<'X'
class C {
public:
  int c() { return 3; }
};
X
cat > "$src/F/D.h" <<'X'
class D {
public:
  C c;
  int d() { return c.c() * 10; }
};
X
cat > "$src/F/E.h" <<'X'
class E {
public:
  D* d;
  int e();
};
int E::e() { return d->d() + 1; }
X
cat > "$src/F/main.cpp" <<'X'
#include <cstdio>
#include "A.h"
#include "B.h"
#include "D.h"
#include "E.h"
int main() {
  B b; A a; a.b = &b; D d; E e; e.d = &d;
  std::printf("%d %d %d %d\n", a.get(), b.twice(), d.d(), e.e());
  return 0;
}
X
printf '// not the source of A\n' > "$src/G/A.cpp"
find "$src" -type f -exec touch -d '2001-01-01' {} +
cat > "$bld/Makefile" <<X
OUT := $out
OBJS := \$(patsubst \$(OUT)/%.cpp,%.o,\$(wildcard \$(OUT)/*.cpp))
prog: \$(OBJS)
	@g++ -o \$@ \$^
%.o: \$(OUT)/%.cpp
	@echo "\$*"
	@g++ -MMD -I\$(OUT) -c -o \$@ \$<
-include \$(OBJS:.o=.d)
X

# 1. First run: every class composed; records only for A, D and E.
run
check "first: exit code" 0 "$rc"
check "first: parsed" "F/A (6 LOC)
F/B (6 LOC)
F/C (4 LOC)
F/D (5 LOC)
F/E (6 LOC)
G/B (4 LOC)" "$(parsed)"
check "first: lines" "using gpp settings
equation changed after 0.. rebuilding complete sources
parsing..
transforming..
appending file F/main.cpp
skip append file A.cpp
1 files appended (1 changed)
5 files generated (5 + 0 dependent)" "$(others)"
check "first: outputs" "A.cpp A.dep A.h B.cpp B.h C.h D.dep D.h E.cpp E.dep E.h main.cpp" \
  "$(ls "$out" | grep -v vexa.log.xml | tr '\n' ' ' | sed 's/ $//')"
check "first: A.dep" "impl:B" "$(cat "$out/A.dep")"
check "first: D.dep" "decl:C" "$(cat "$out/D.dep")"
check "first: E.dep" "impl:D" "$(cat "$out/E.dep")"
grep -q 'int A::get()' "$out/A.cpp" || { echo "FAIL: first: the composed A.cpp lost"; fail=1; }
build
check "first: build" "A B E main " "$compiled"
check "first: program" "2 4 30 31" "$ran"
# The class map's order: the class of A and B that comes first closes a
# cycle between them (step 6).
first=$(printf '%s\n' "$text" | grep -m1 -o -e '^F/[AB] ' | cut -c3)

# 2. Nothing changed: nothing parsed, composed or written; every time kept.
T='2020-01-02 12:00:00.250000000'
stamp "$T"
before=$(times); changes=$(times %z | grep -v main.cpp); sums=$(cd "$out" && md5sum *.h *.cpp *.dep)
run
check "no change: exit code" 0 "$rc"
check "no change: lines" "using gpp settings
parsing..
transforming..
appending file F/main.cpp
skip append file A.cpp
1 files appended (0 changed)
0 files generated (0 + 0 dependent)" "$text"
check "no change: times" "$before" "$(times)"
check "no change: nothing written" "$changes" "$(times %z | grep -v main.cpp)"
check "no change: contents" "$sums" "$(cd "$out" && md5sum *.h *.cpp *.dep)"
build
check "no change: build" "" "$compiled"

# 3. B's header changes (within the second of the previous outputs'
# time); A, which names B in its source, is touched, not recomposed.
T='2020-01-03 12:00:00.250000000'
stamp "$T"
sed -i 's/+ 1;/+ 2;/' "$src/G/B.h"
touch -d '2020-01-03 12:00:00.750000000' "$src/G/B.h"
run
check "B changed: exit code" 0 "$rc"
check "B changed: parsed" "F/B (6 LOC)
G/B (4 LOC)" "$(parsed)"
check "B changed: lines" "using gpp settings
parsing..
transforming..
appending file F/main.cpp
skip append file A.cpp
1 files appended (0 changed)
touch-dep: $out/A (A)
2 files generated (1 + 1 dependent)" "$(others)"
same_as_stamp "B changed" "$T" A.h A.dep C.h D.h D.dep E.h E.cpp E.dep main.cpp
newer_than_stamp "B changed" "$T" A.cpp B.h B.cpp
build
check "B changed: build" "A B main " "$compiled"
check "B changed: program" "3 6 30 31" "$ran"

# 4. B recomposed to the same text (a line added at its end):
# "no changes found", old times, no touch.
T='2020-01-04 12:00:00.250000000'
stamp "$T"
echo >> "$src/G/B.h"
touch -d '2020-01-04 12:00:00.750000000' "$src/G/B.h"
run
check "B same: exit code" 0 "$rc"
check "B same: parsed" "F/B (6 LOC)
G/B (4 LOC)" "$(parsed)"
check "B same: lines" "using gpp settings
parsing..
transforming..
appending file F/main.cpp
skip append file A.cpp
1 files appended (0 changed)
$out/B.h : info: no changes found
$out/B.cpp : info: no changes found
1 files generated (1 + 0 dependent)" "$(others)"
same_as_stamp "B same" "$T" A.h A.cpp A.dep B.h B.cpp C.h D.h D.dep E.h E.cpp E.dep main.cpp
build
check "B same: build" "" "$compiled"

# 5. C's header changes and D (a line added at its end) is recomposed to
# the same text: D's header
# keeps its new time since C's changed; E, which names D in its source,
# is touched through D's closure. A new appended file counts as changed.
T='2020-01-05 12:00:00.250000000'
stamp "$T"
d_sum=$(md5sum < "$out/D.h")
sed -i 's/return 3;/return 4;/' "$src/F/C.h"
printf 'notes\n' > "$src/H/notes.txt"
echo >> "$src/F/D.h"
touch -d '2020-01-05 12:00:00.750000000' "$src/F/C.h" "$src/F/D.h" "$src/H/notes.txt"
run
check "C changed: exit code" 0 "$rc"
check "C changed: parsed" "F/C (4 LOC)
F/D (5 LOC)" "$(parsed)"
check "C changed: lines" "using gpp settings
parsing..
transforming..
appending file F/main.cpp
skip append file A.cpp
appending file H/notes.txt
2 files appended (1 changed)
touch-dep: $out/E (E)
3 files generated (2 + 1 dependent)" "$(others)"
check "C changed: D.h same text" "$d_sum" "$(md5sum < "$out/D.h")"
same_as_stamp "C changed" "$T" A.h A.cpp B.h B.cpp E.h main.cpp
newer_than_stamp "C changed" "$T" C.h D.h E.cpp
build
check "C changed: build" "E main " "$compiled"
check "C changed: program" "3 6 40 41" "$ran"

# 6. A and B name each other under "decl:": one report, the run goes on
# to its end (a reported error gives exit code 1).
T='2020-01-06 12:00:00.250000000'
printf 'decl:B\n' > "$out/A.dep"
printf 'decl:A\n' > "$out/B.dep"
stamp "$T"
run
check "cycle: exit code" 1 "$rc"
check "cycle: lines" "using gpp settings
parsing..
transforming..
appending file F/main.cpp
skip append file A.cpp
appending file H/notes.txt
2 files appended (0 changed)
$first : error: there is a recursive dependency
0 files generated (0 + 0 dependent)" "$text"

# 7. Record lines: a bare name is a declaration dependency, "CB" finds B,
# a CR LF line ends before the CR; a name of no class is passed over. C
# has no source to touch and is counted all the same.
T='2020-01-07 12:00:00.250000000'
printf 'impl:B\r\n' > "$out/A.dep"
rm "$out/B.dep"
printf 'B\n' > "$out/C.dep"
printf 'decl:Config\n' > "$out/D.dep"
printf 'decl:CB\n' > "$out/E.dep"
stamp "$T"
sed -i 's/+ 2;/+ 5;/' "$src/G/B.h"
touch -d '2020-01-07 12:00:00.750000000' "$src/G/B.h"
run
check "forms: exit code" 0 "$rc"
check "forms: touched" "touch-dep: $out/A (A)
touch-dep: $out/C (C)
touch-dep: $out/E (E)" "$(printf '%s\n' "$text" | grep '^touch-dep' | LC_ALL=C sort)"
check "forms: count" "4 files generated (1 + 3 dependent)" "$(printf '%s\n' "$text" | tail -1)"
[ -e "$out/C.cpp" ] && { echo "FAIL: forms: touching C made a C.cpp"; fail=1; }
newer_than_stamp "forms" "$T" A.cpp E.cpp
same_as_stamp "forms" "$T" D.h
build
check "forms: build" "A B E main " "$compiled"
check "forms: program" "6 12 40 41" "$ran"

# A jak class is never touched for its dependencies; a class whose first
# module is a refinement is not composed (and so comes back every run); a
# class that stops naming another loses its record.
src="$root/src2"
out="$src/.output.q"
mkdir -p "$src/F"
printf 'F\n' > "$src/q.equation"
printf 'class B {\n};\n' > "$src/F/B.h"
printf 'class J {\n  int j() { return 1; }\n}\n' > "$src/F/J.jak"
printf 'class K {\n};\n' > "$src/F/K.h"
printf 'class L {\n  B b;\n};\n' > "$src/F/L.h"
printf 'refines class R {\n};\n' > "$src/F/R.h"
find "$src" -type f -exec touch -d '2001-01-01' {} +
text=$(cd "$src" && timeout 20 "$root/vexa" q 2>&1); rc=$?
check "second product: exit code" 0 "$rc"
check "second product: warning" "$src/F/R.h : warning: first module in hierarchy is refinement" \
  "$(printf '%s\n' "$text" | grep warning)"
check "second product: count" "4 files generated (4 + 0 dependent)" "$(printf '%s\n' "$text" | tail -1)"
check "second product: L.dep" "decl:B" "$(cat "$out/L.dep")"
printf 'decl:B\n' > "$out/J.dep"
printf 'decl:B\n' > "$out/K.dep"
stamp '2020-01-02 12:00:00'
printf 'class B {\n  int x;\n};\n' > "$src/F/B.h"
printf 'class L {\n};\n' > "$src/F/L.h"
touch -d '2020-01-02 12:00:01' "$src/F/B.h" "$src/F/L.h"
text=$(cd "$src" && timeout 20 "$root/vexa" q 2>&1); rc=$?
check "second product: rerun exit code" 0 "$rc"
check "second product: rerun" "3 files generated (2 + 1 dependent)
F/B (3 LOC)
F/L (2 LOC)
F/R (2 LOC)
touch-dep: $out/K (K)" "$(printf '%s\n' "$text" | grep -e 'LOC)$' -e '^touch-dep' -e 'generated' | LC_ALL=C sort)"
[ -e "$out/L.dep" ] && { echo "FAIL: second product: L.dep left"; fail=1; }

exit $fail
