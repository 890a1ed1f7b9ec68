#!/usr/bin/env bash
# Runs with different thread counts are the same run: a product line made by
# the benchmark generator, every shipped example, a product whose modules
# warn and fail and one whose files the scanner and the parser complain
# about (in both message forms) are composed with VEXA_THREADS=1, 2 and 15, each into the
# same output folder (paths show in the log and in the console lines), and
# the composed trees with their .dep files and log, standard output and
# standard error must be byte for byte those of the run on one thread. The
# benchmark line is also rerun without a change and after touching one
# module, and the failing product is run once more with both channels
# into one file, where their mixing must not change either.
# An invalid VEXA_THREADS is an error.
source "$(dirname "${BASH_SOURCE[0]}")/test_lib.sh"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
tree="$(cd "$here/.." && pwd)"
counts="1 2 15"

# run NAME THREADS [vexa arguments]: one run from the current folder into
# $root/out; console channels into $root/NAME.THREADS.{out,err}.
run() {
  local name="$1" threads="$2"
  shift 2
  VEXA_THREADS="$threads" VEXA_HOME="$tree/library" "$vexa" "$@" \
    > "$root/$name.$threads.out" 2> "$root/$name.$threads.err"
  echo "exit $?" >> "$root/$name.$threads.out"
}

# compose_all NAME FOLDER EQUATION: composes the equation, from FOLDER, into
# a new output folder at every thread count, kept as NAME.<threads>.tree.
compose_all() {
  local name="$1" folder="$2" equation="$3" t
  for t in $counts; do
    rm -rf "$root/out"
    (cd "$folder" && run "$name" "$t" -gpp "-o=$root/out" "$equation")
    mv "$root/out" "$root/$name.$t.tree"
  done
}

# same NAME: every file of the runs of NAME equals the one of one thread,
# and so does the composed tree, when the runs kept one. The records of
# the module files are compared without their sizes and times, which
# differ between the rounds of a test that edits a file.
same() {
  local name="$1" t
  for t in $counts; do
    [ -f "$root/$name.$t.tree/.vexa.sources" ] &&
      sed -E -i 's/^[0-9]+ [0-9.]+\?? [0-9.]+ //' "$root/$name.$t.tree/.vexa.sources"
  done
  for t in $counts; do
    [ "$t" = 1 ] && continue
    for f in "$root/$name".1.*; do
      [ -f "$f" ] || continue
      cmp -s "$f" "${f/.1./.$t.}" ||
        { echo "FAIL: $name: ${f##*/} differs with $t threads"; diff "$f" "${f/.1./.$t.}" | head -20; fail=1; }
    done
    [ -e "$root/$name.1.tree" ] || [ -e "$root/$name.$t.tree" ] || continue
    diff -r "$root/$name.1.tree" "$root/$name.$t.tree" > "$root/diff" ||
      { echo "FAIL: $name: the composed tree differs with $t threads"; head -20 "$root/diff"; fail=1; }
  done
}

# The benchmark line: a full run, a rerun without change, a rerun after
# one module was edited (a line added, and a time in the future given).
python3 "$tree/bench/compose_bench_generate.py" --features 12 --classes 40 "$root/line" > /dev/null ||
  { echo "FAIL: the generator failed"; exit 1; }
# Classes that use others, for dependency records: by value (the header
# includes it) and by pointer (the source does).
mkdir -p "$root/line/Uses"
printf 'refines class C001 {\npublic:\n  C002 part;\n  C003* other;\n};\n' > "$root/line/Uses/C001.h"
printf 'refines class C004 {\npublic:\n  C001 whole;\n};\n' > "$root/line/Uses/C004.h"
echo Uses >> "$root/line/product.equation"
module="$(ls "$root/line/F006" | head -1)"
cp "$root/line/F006/$module" "$root/module"
for t in $counts; do
  rm -rf "$root/out"
  cp "$root/module" "$root/line/F006/$module"
  touch -d "2020-01-01 00:00" "$root/line/F006/$module"
  (cd "$root/line" && run line-full "$t" -gpp "-o=$root/out" product.equation &&
    run line-again "$t" -gpp "-o=$root/out" product.equation &&
    echo >> "F006/$module" && touch -d "2030-01-01 00:00" "F006/$module" &&
    run line-touched "$t" -gpp "-o=$root/out" product.equation)
  mv "$root/out" "$root/line.$t.tree"
done
check "line: count of the full run" "40 files generated (40 + 0 dependent)" \
  "$(grep 'files generated' "$root/line-full.1.out")"
check "line: count after an edit" "1 files generated (1 + 0 dependent)" \
  "$(grep 'files generated' "$root/line-touched.1.out")"
check "line: dependency records" "C001.dep C004.dep" "$(cd "$root/line.1.tree" && echo *.dep)"
for name in line line-full line-again line-touched; do same "$name"; done

# Every equation of every example.
for equation in "$tree"/examples/*/*.equation; do
  name="$(basename "$(dirname "$equation")")-$(basename "$equation" .equation)"
  compose_all "$name" "$(dirname "$equation")" "$equation"
  check "$name: composed" "exit 0" "$(tail -1 "$root/$name.1.out")"
  same "$name"
done

# Modules that warn, one with a character the scanner does not know
# (standard error), and a module that fails to parse, which ends the run.
mkdir -p "$root/bad/A" "$root/bad/B"
for c in K L M N2 P Q R S T U X Y; do
  printf 'class %s {\npublic:\n  case 1;\n  int f() { return 1; }\n};\n' "$c" > "$root/bad/A/$c.h"
  printf 'refines class %s {\n  int g() { return 2 ` 1; }\n};\n' "$c" > "$root/bad/B/$c.h"
done
printf 'class V {\n  int f() { return 1; }\n}\nint z;\n' > "$root/bad/B/V.h"
printf 'class V {\n};\n' > "$root/bad/A/V.h"
printf 'A\nB\n' > "$root/bad/bad.equation"
for t in $counts; do
  rm -rf "$root/out"
  (cd "$root/bad" && run bad "$t" -gpp "-o=$root/out" bad.equation &&
    VEXA_THREADS="$t" "$vexa" -gpp "-o=$root/out" bad.equation > "$root/bad-mixed.$t.out" 2>&1)
  mv "$root/out" "$root/bad.$t.tree"
done
check "bad: fails" "exit 1" "$(tail -1 "$root/bad.1.out")"
check "bad: warns" "yes" "$(grep -q 'unhandled keyword' "$root/bad.1.out" && echo yes)"
check "bad: scanner message" "yes" "$(grep -q 'Unknown token' "$root/bad.1.err" && echo yes)"
check "bad: parse error" "yes" "$(grep -q "V.h(3) : error: missing semicolon after the body of class 'V'" "$root/bad.1.out" && echo yes)"
same bad
same bad-mixed

# A product big enough to be parsed, composed and written group by group
# at two threads (60 classes), whose class parsed 53rd fails to parse:
# the classes of the groups before it are composed and printed by then,
# but no file of theirs is written, and the messages are those of one
# thread.
mkdir -p "$root/late/A" "$root/late/B"
for i in $(seq -w 0 59); do
  printf 'class L%s {\npublic:\n  int f() { return 1; }\n};\n' "$i" > "$root/late/A/L$i.h"
  printf 'refines class L%s {\npublic:\n  int f() { return super::f() + 1; }\n};\n' "$i" > "$root/late/B/L$i.h"
done
printf 'class L44 {\n  int f() { return 1; }\n}\nint z;\n' > "$root/late/A/L44.h"
printf 'A\nB\n' > "$root/late/late.equation"
compose_all late "$root/late" late.equation
check "late: fails" "exit 1" "$(tail -1 "$root/late.2.out")"
check "late: the failing class is parsed 53rd" "53 A/L44" \
  "$(grep '^A/' "$root/late.2.out" | awk '{ print NR, $1 }' | tail -1)"
check "late: nothing but the lock and the log written" ".vexa.lock
vexa.log.xml" "$(cd "$root/late.2.tree" && find . -type f | sed 's|^./||' | LC_ALL=C sort)"
same late

# Reports made while classes are composed (a super call with nothing to
# call, a class named unlike its module, a first module that refines) come
# in the order of one thread, on the console and in the log.
mkdir -p "$root/warn/A" "$root/warn/B"
for c in K L M N2 P Q R S T U X Y; do
  printf 'class %s {\npublic:\n  int f() { return 1; }\n};\n' "$c" > "$root/warn/A/$c.h"
  printf 'refines class %s {\npublic:\n  int f() { return super::f() + 1; }\n  int g() { return super::g(); }\n};\n' "$c" > "$root/warn/B/$c.h"
done
printf 'class Other {\n};\n' > "$root/warn/A/N.h"
# Classes written beside them, two with records, so that the journal the
# failed run leaves names files of several classes, in the order of one
# thread.
for c in D1 D3 D4 D6 D7 D8; do
  printf 'class %s {\npublic:\n  int f() { return 1; }\n};\n' "$c" > "$root/warn/A/$c.h"
done
printf 'class D2 {\npublic:\n  D1 part;\n};\n' > "$root/warn/A/D2.h"
printf 'class D5 {\npublic:\n  D4 part;\n  D6* other;\n};\n' > "$root/warn/A/D5.h"
printf 'refines class W {\n  int g() { return 1; }\n};\n' > "$root/warn/B/W.h"
printf 'A\nB\n' > "$root/warn/warn.equation"
compose_all warn "$root/warn" warn.equation
check "warn: fails" "exit 1" "$(tail -1 "$root/warn.1.out")"
check "warn: reports" "12 1 1" "$(grep -c 'super::g in .*::g() has no earlier method to call' "$root/warn.1.out") \
$(grep -c "class-name 'Other' does not match" "$root/warn.1.out") $(grep -c 'first module in hierarchy is refinement' "$root/warn.1.out")"
# Every class but W (its first module refines) and the twelve whose super
# call has nothing to call is written.
check "warn: journal left" \
  "+D1.h +D2.dep +D2.h +D3.h +D4.h +D5.dep +D5.h +D6.h +D7.h +D8.h +N.h" \
  "$(grep '^+' "$root/warn.1.tree/.vexa.unfinished" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
same warn

# Refinements that do not fit what they refine, found before the classes
# are composed, are said in the order of one thread too.
mkdir -p "$root/refine/A" "$root/refine/B"
for c in K L M N P Q R S T U; do
  printf 'class %s {\npublic:\n  int f() { return 1; }\n  int g() { return 1; }\n};\n' "$c" > "$root/refine/A/$c.h"
  printf 'refines class %s {\npublic:\n  double f() { return 2; }\n  int g() { return 3; }\n  int g() { return 4; }\n};\n' "$c" > "$root/refine/B/$c.h"
done
printf 'A\nB\n' > "$root/refine/refine.equation"
compose_all refine "$root/refine" refine.equation
check "refine: fails" "exit 1" "$(tail -1 "$root/refine.1.out")"
check "refine: reports" "10 10" "$(grep -c 'returns double, the refined method' "$root/refine.1.out") \
$(grep -c 'is defined twice in one feature' "$root/refine.1.out")"
same refine

# The front end's messages (the scanner's errors at stray bytes, the
# parser's warnings) reach the log in the order of one thread too, in both
# message forms.
mkdir -p "$root/front/A"
for c in C1 C2 C3 C4 C5 C6 C7 C8; do
  printf 'class %s {\npublic:\n  int f() { return 1; } \001\n};\nvoid g%s() { }\n' "$c" "$c" > "$root/front/A/$c.h"
done
printf 'A\n' > "$root/front/front.equation"
compose_all front "$root/front" front.equation
check "front: the scanner's errors in the log" 8 "$(grep -c 'Unknown token' "$root/front.1.tree/vexa.log.xml")"
same front
export VEXA_DIAGNOSTICS=gnu
compose_all front-gnu "$root/front" front.equation
unset VEXA_DIAGNOSTICS
check "front, GNU form: the parser's warnings on standard error" 8 "$(grep -c 'without declaration' "$root/front-gnu.1.err")"
same front-gnu

# VEXA_THREADS must be a thread count.
for value in 0 -1 x 2x " 2" 257 99999999999; do
  (cd "$root/line" && VEXA_THREADS="$value" "$vexa" -gpp "-o=$root/out-invalid" product.equation > "$root/invalid.txt" 2>&1)
  check "VEXA_THREADS='$value': exit code" 1 "$?"
  check "VEXA_THREADS='$value': message" \
    "vexa : error: VEXA_THREADS must be a whole number of threads from 1 to 256, not '$value'" "$(cat "$root/invalid.txt")"
done
check "invalid thread count: nothing written" "no" "$([ -e "$root/out-invalid" ] && echo yes || echo no)"
exit $fail
