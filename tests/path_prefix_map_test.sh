#!/usr/bin/env bash
# Paths written into composed files go through the prefix map of
# BUILD_PATH_PREFIX_MAP and VEXA_PATH_PREFIX_MAP: one product line composed
# from two checkouts at different places (each with its own vexa, code
# templates and library) gives the same output folder, byte for byte but
# for the log and the file times in the module files' records; the
# composed product still builds and runs. Without a map the directives
# name the files where they are; the VEXA_ map wins over the other; a
# malformed map is an error that names its variable.
source "$(dirname "$0")/test_lib.sh"
tree="$(cd "$(dirname "$0")/.." && pwd)"

# checkout FOLDER: the example product line "layers" with a vexa, its code
# templates and the library of features beside it. The vexa is one build,
# copied with its time: the records know the program by version and time.
checkout() {
  mkdir -p "$1" && cp -p "$vexa" "$1/vexa" && cp -r "$(dirname "$vexa")/codetemplates" "$1/codetemplates" &&
    cp -r "$tree/library" "$1/library" && cp -r "$tree/examples/layers" "$1/layers"
}
compose() {  # checkout folder, output folder, environment assignments...
  local at="$1" out="$2"
  shift 2
  (cd "$at/layers" && env VEXA_HOME="$at/library" "$@" "$at/vexa" -gpp "-o=$out" shapes.equation > "$out.txt" 2>&1)
}
# The records of module files without their two times (sizes, hashes,
# features and paths stay).
untimed() { sed -E -i 's/^([0-9]+) [0-9.]+ [0-9.]+ /\1 /' "$1/.vexa.sources"; }

one="$root/one"
two="$root/second/checkout/at/another/depth"
checkout "$one" && checkout "$two" || exit 1
# Each output folder in its checkout, as a build folder is.
out1="$one/build/out"
out2="$two/build/out"
mkdir -p "$one/build" "$two/build"
compose "$one" "$out1" "VEXA_PATH_PREFIX_MAP=/vexa=$one" || { echo "FAIL: compose one"; cat "$out1.txt"; fail=1; }
compose "$two" "$out2" "VEXA_PATH_PREFIX_MAP=/vexa=$two" || { echo "FAIL: compose two"; cat "$out2.txt"; fail=1; }
cp -r "$out1" "$root/untimed1" && cp -r "$out2" "$root/untimed2" || exit 1
untimed "$root/untimed1"
untimed "$root/untimed2"
check "two checkouts with the map: the same output" "" "$(diff -r -x vexa.log.xml "$root/untimed1" "$root/untimed2")"
# Every kind of written path is there: feature files, the library's, the
# code templates' and an appended file's marker.
for named in /vexa/layers/Base/Shape.h /vexa/library/src/DynamicLayers/Class.h \
  /vexa/codetemplates/general/PlCreate.templ /vexa/layers/MainDynamic/main.cpp; do
  grep -rqE "#line [0-9]+ \"$named\"" "$out1" || { echo "FAIL: no directive names $named"; fail=1; }
done
check "no path of a checkout in the output" "" "$(grep -rlF -e "$one" -e "$root/second" "$out1" "$out2" | grep -v vexa.log.xml)"

# The composed product builds and runs; the outputs are self-contained.
expected="$tree/examples/layers/expected/shapes.txt"
(cd "$out2" && g++ -std=c++17 -Wall -Wextra -I. -rdynamic -o "$root/app" ./*.cpp -ldl > "$root/build.txt" 2>&1) ||
  { echo "FAIL: the mapped product does not build"; cat "$root/build.txt"; fail=1; }
check "the mapped product runs" "$(cat "$expected")" "$(cd "$root" && ./app 2>&1)"

# A rerun from the records that hold paths relative to the output folder
# finds every source again: nothing is made anew.
before=$(cd "$out1" && LC_ALL=C stat -c '%n %y' * | grep -v vexa.log.xml)
compose "$one" "$out1" "VEXA_PATH_PREFIX_MAP=/vexa=$one" || { echo "FAIL: rerun"; cat "$out1.txt"; fail=1; }
after=$(cd "$out1" && LC_ALL=C stat -c '%n %y' * | grep -v vexa.log.xml)
check "a rerun with relative records rewrites nothing" "$before" "$after"
grep -q '^0 files generated' "$out1.txt" || { echo "FAIL: the rerun made classes again"; cat "$out1.txt"; fail=1; }

# Without a map the directives name the files as they are.
compose "$one" "$root/plain" || { echo "FAIL: compose without map"; cat "$root/plain.txt"; fail=1; }
grep -rqF "#line 1 \"$one/layers/Base/Shape.h\"" "$root/plain" || { echo "FAIL: without a map"; fail=1; }

# BUILD_PATH_PREFIX_MAP alone, and under VEXA_PATH_PREFIX_MAP, whose pairs
# win; escapes are undone ("%+" is "=", "%." is ":", "%#" is "%").
compose "$one" "$root/build" "BUILD_PATH_PREFIX_MAP=/b%+1%.x%#=$one" || { echo "FAIL: build map"; fail=1; }
grep -rqF '#line 1 "/b=1:x%/layers/Base/Shape.h"' "$root/build" || { echo "FAIL: BUILD_PATH_PREFIX_MAP"; fail=1; }
compose "$one" "$root/both" "BUILD_PATH_PREFIX_MAP=/b=$one" "VEXA_PATH_PREFIX_MAP=/v=$one/layers" ||
  { echo "FAIL: both maps"; fail=1; }
grep -rqF '#line 1 "/v/Base/Shape.h"' "$root/both" || { echo "FAIL: VEXA_PATH_PREFIX_MAP does not win"; fail=1; }
grep -rqF '#line 1 "/b/library/src/DynamicLayers/Class.h"' "$root/both" || { echo "FAIL: BUILD pairs dropped"; fail=1; }

# A malformed value: exit 1, the variable named, nothing composed.
for variable in BUILD_PATH_PREFIX_MAP VEXA_PATH_PREFIX_MAP; do
  compose "$one" "$root/bad.$variable" "$variable=/a=b=c"
  check "$variable malformed: exit code" 1 "$?"
  grep -q "$variable" "$root/bad.$variable.txt" || { echo "FAIL: $variable not named"; cat "$root/bad.$variable.txt"; fail=1; }
  [ ! -e "$root/bad.$variable/Shape.h" ] || { echo "FAIL: $variable malformed: composed anyway"; fail=1; }
done
exit $fail
