#!/usr/bin/env bash
# vexa_add_product writes the feature files' paths relative to the folder
# the compiler runs in: the example project (examples/cmake with the shapes
# of examples/shapes), added from a subfolder of a small top project, is
# built in two checkouts at different places, with Ninja (the compiler runs
# in the build's top folder) and with Unix Makefiles (in the subfolder's
# binary folder). The composed folders are the same byte for byte (the log
# aside, the module files' records without their times); the directives
# name the feature files from the compiler's folder, so g++'s message about
# an error in a feature's method names a file that is there, and the
# debugger's line table does too. NO_RELATIVE_PATHS writes the absolute
# paths again.
source "$(dirname "$0")/test_lib.sh"
tree="$(cd "$(dirname "$0")/.." && pwd)"
build="$(dirname "$vexa")"

checkout() {  # folder
  mkdir -p "$1" && cp -r "$tree/examples/cmake" "$1/cmake" && cp -r "$tree/examples/shapes" "$1/shapes" &&
    printf 'cmake_minimum_required(VERSION 3.25)\nproject(wrap CXX)\nadd_subdirectory(cmake)\n' > "$1/CMakeLists.txt"
}
configure_and_build() {  # checkout, generator, extra cmake arguments...
  local at="$1" generator="$2"
  shift 2
  { cmake -S "$at" -B "$at/build" -G "$generator" "-Dvexa_DIR=$build" -DCMAKE_BUILD_TYPE=Debug "$@" &&
    cmake --build "$at/build"; } > "$at/build.log" 2>&1
}
untimed() { sed -E 's/^([0-9]+) [0-9.]+ [0-9.]+ /\1 /' "$1"; }
same_output() {  # name, folder, folder
  local a="$root/cmp.a" b="$root/cmp.b"
  rm -rf "$a" "$b" && cp -r "$2" "$a" && cp -r "$3" "$b" || return 1
  untimed "$2/.vexa.sources" > "$a/.vexa.sources"
  untimed "$3/.vexa.sources" > "$b/.vexa.sources"
  check "$1" "" "$(diff -r -x vexa.log.xml "$a" "$b")"
}

for generator in Ninja "Unix Makefiles"; do
  case "$generator" in
    Ninja) from_compiler="../shapes" ;;       # the compiler runs in build/
    *) from_compiler="../../shapes" ;;        # ... in build/cmake/
  esac
  one="$root/${generator// /}/one"
  two="$root/${generator// /}/second/at/another/depth"
  checkout "$one" && checkout "$two" || exit 1
  configure_and_build "$one" "$generator" || { echo "FAIL: $generator: build one"; cat "$one/build.log"; fail=1; continue; }
  configure_and_build "$two" "$generator" || { echo "FAIL: $generator: build two"; cat "$two/build.log"; fail=1; continue; }
  out="build/cmake/vexa/shapes"
  same_output "$generator: two checkouts compose the same files" "$one/$out" "$two/$out"
  grep -qF "#line 1 \"$from_compiler/Base/Circle.h\"" "$one/$out/Circle.h" ||
    { echo "FAIL: $generator: Circle.h does not name $from_compiler/Base/Circle.h"; grep '#line' "$one/$out/Circle.h" | head -3; fail=1; }
  "$one/build/cmake/shapes_app" > "$one/app.txt" 2>&1 || { echo "FAIL: $generator: the program fails"; fail=1; }
  grep -q "paint circle" "$one/app.txt" || { echo "FAIL: $generator: the program's output"; cat "$one/app.txt"; fail=1; }
  # The debug information names the feature file from the compiler's folder.
  objdump --dwarf=rawline "$one/build/cmake/shapes_app" 2>/dev/null | grep -q 'Circle.h' ||
    { echo "FAIL: $generator: no line table entry for Circle.h"; fail=1; }

  # An error in a feature's method: g++ names the feature file, and the
  # name, taken from where the compiler ran, is that file.
  sed -i 's/std::printf("circle of radius %d\\n", radius);/std::printf("circle of radius %d\\n", radius_missing);/' \
    "$one/shapes/Base/Circle.h"
  if cmake --build "$one/build" > "$one/error.log" 2>&1; then
    echo "FAIL: $generator: the broken feature built"; fail=1
  else
    line=$(grep -m1 "radius_missing" "$one/error.log" | grep -oE "[^ ]*Circle\.h:[0-9]+" | head -1)
    check "$generator: g++ names the feature file" "$from_compiler/Base/Circle.h:9" "$line"
    case "$generator" in Ninja) dir="$one/build" ;; *) dir="$one/build/cmake" ;; esac
    [ -f "$dir/$from_compiler/Base/Circle.h" ] || { echo "FAIL: $generator: $dir/$from_compiler/Base/Circle.h is no file"; fail=1; }
  fi
done

# NO_RELATIVE_PATHS: the absolute paths, as a composition by hand writes them.
plain="$root/plain"
checkout "$plain" || exit 1
sed -i 's/SOURCE_DIR ${SHAPES_DIR})/SOURCE_DIR ${SHAPES_DIR} NO_RELATIVE_PATHS)/' "$plain/cmake/CMakeLists.txt"
configure_and_build "$plain" Ninja || { echo "FAIL: NO_RELATIVE_PATHS: build"; cat "$plain/build.log"; fail=1; }
grep -qF "#line 1 \"$plain/shapes/Base/Circle.h\"" "$plain/build/cmake/vexa/shapes/Circle.h" ||
  { echo "FAIL: NO_RELATIVE_PATHS: not the absolute path"; grep '#line' "$plain/build/cmake/vexa/shapes/Circle.h" | head -3; fail=1; }
exit $fail
