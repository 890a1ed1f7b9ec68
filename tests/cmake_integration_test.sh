#!/usr/bin/env bash
# End-to-end check of vexa in a CMake build: the example project
# examples/cmake (a program linking the shapes of examples/shapes, composed
# by vexa_add_product) is copied with the shapes' features into a temporary
# folder, configured, built, run, edited and built again, with Ninja and
# with Unix Makefiles, once against this build tree (-Dvexa_DIR=<build>)
# and once against a fresh `cmake --install` of it, and with Ninja against
# this checkout added with add_subdirectory. After each build the
# objects compiled are read from the build's log ("Building CXX object
# ..."), so the test shows what a change recompiles:
#   - nothing changed: the composition does not run, nothing of vexa's is
#     printed;
#   - a feature file touched but not changed: the composition runs,
#     quietly, nothing is compiled;
#   - a warning (a link file naming no folder): vexa's whole output is shown;
#   - one method of Circle changed: only the two sources that include
#     Circle.h are compiled, and the program prints the new drawing;
#   - a class in a new feature file, used by the program: picked up
#     without running cmake by hand;
#   - code written after a class that had no source: its new source is
#     compiled in the same build (through the class's unit), and on its
#     own in the next;
#   - a syntax error in a feature: the build fails with vexa's message
#     naming the file and line in the GNU form; with the error fixed the
#     next build passes.
# Then: a product installed and exported, used by a second project; a
# header-only product of 200 classes, an interface library that compiles
# nothing; cross builds for aarch64 (the host package, the checkout, and
# VEXA_EXECUTABLE).
# The product is added with VIEW (set by the test in its copy of the
# example): its collaboration page is written by the first build, and
# again when a class is added. Also: vexa --version, the installed layout
# and the installed vexa-view. Under the sanitizer build only the Ninja
# build against the build tree runs (the sanitized vexa is slow to install
# and run five times over, and the checkout's build would be an
# unsanitized vexa anyway).
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

tree=$(cd "$(dirname "$0")/.." && pwd)
build=$(dirname "$vexa")
prefix="$root/prefix"

# classes PAGE: the product of a collaboration page, then its class names.
classes() {
  python3 -c '
import json, re, sys
page = open(sys.argv[1]).read()
d = json.loads(re.search(r"id=\"vexa-data\">(.*?)</script>", page, re.S).group(1))
print(d["product"])
print(" ".join(c["name"] for c in d["classes"]))' "$1" 2>&1
}

check "--version" "vexa 1.0.0" "$("$vexa" --version)"

cmake --install "$build" --prefix "$prefix" > "$root/install.log" 2>&1 ||
  { echo "FAIL: install"; cat "$root/install.log"; exit 1; }
for f in bin/vexa share/vexa/codetemplates/general/DelegationInterface.templ \
  share/vexa/library/src/DynamicLayers lib/cmake/vexa/vexaConfig.cmake \
  lib/cmake/vexa/vexaConfigVersion.cmake lib/cmake/vexa/VexaAddProduct.cmake \
  bin/vexa-view share/vexa/view/collaboration.html; do
  [ -e "$prefix/$f" ] || { echo "FAIL: installed tree lacks $f"; fail=1; }
done
# The version file holds for any target: a 32-bit one finds the package.
cat > "$root/version.cmake" <<'EOF'
cmake_minimum_required(VERSION 3.25)
set(CMAKE_SIZEOF_VOID_P 4)
set(PACKAGE_FIND_VERSION 1.0)
set(PACKAGE_FIND_VERSION_MAJOR 1)
include(${FILE})
message("compatible ${PACKAGE_VERSION_COMPATIBLE}, unsuitable ${PACKAGE_VERSION_UNSUITABLE}")
EOF
check "version file for a 32-bit target" "compatible TRUE, unsuitable " \
  "$(cmake "-DFILE=$prefix/lib/cmake/vexa/vexaConfigVersion.cmake" -P "$root/version.cmake" 2>&1)"
# The installed vexa-view finds its page template in share/vexa/view.
(cd "$root" && "$prefix/bin/vexa-view" "-o=$root/installed.html" "$tree/examples/shapes/full" > /dev/null) ||
  { echo "FAIL: installed vexa-view"; fail=1; }
check "installed vexa-view: page" "full" "$(classes "$root/installed.html" | sed -n 1p)"

# What the program prints with the shipped features (Base, Color, Border):
# each shape is made by Base's constructor and then Color's, drawn through
# Border's draw around Color's around Base's, and dropped in the reverse
# order. $1 is Circle's drawing of itself around the Shape's.
expected() {  # open, close, [triangle]
  printf '%s\n' "make shape" "color shape" "[red shape]" \
    "make shape" "color shape" "make circle 1" "paint circle 10" "$1[red shape]$2"
  if [ -n "${3:-}" ]; then
    printf '%s\n' "make shape" "color shape" "triangle [red shape]" "3 shapes made" \
      "wash shape" "drop shape"
  else
    printf '%s\n' "2 shapes made"
  fi
  printf '%s\n' "wash shape" "drop shape" "wash shape" "drop shape"
}

# build NAME: builds $bld, log in $log, the objects compiled (sorted, by
# source name) in $compiled, exit code in $rc.
build() {
  log=$(cmake --build "$bld" -j4 2>&1); rc=$?
  compiled=$(printf '%s\n' "$log" | grep -o 'Building CXX object CMakeFiles/shapes[a-z_]*\.dir/[^ ]*\.o' |
    sed 's|.*/||; s|\.o$||' | LC_ALL=C sort | tr '\n' ' ')
  if [ "$rc" -ne 0 ] && [ "${2:-pass}" = pass ]; then
    echo "FAIL: $1: build failed"; printf '%s\n' "$log" | head -40
    fail=1
  fi
}
composed() { printf '%s\n' "$log" | grep -q 'Composing shapes with vexa' && echo yes || echo no; }

scenario() {  # generator, how vexa is found (-D...)
  local generator=$1 found=$2 name="$1 with $3"
  local ex="$root/ex-${generator// /_}-$3"
  mkdir -p "$ex"
  cp -r "$tree/examples/cmake" "$tree/examples/shapes" "$ex/"
  sed -i 's|SOURCE_DIR ${SHAPES_DIR})|SOURCE_DIR ${SHAPES_DIR} VIEW)|' "$ex/cmake/CMakeLists.txt"
  bld="$ex/build"
  local conf
  conf=$(cmake -S "$ex/cmake" -B "$bld" -G "$generator" "$found" 2>&1) ||
    { echo "FAIL: $name: configure"; printf '%s\n' "$conf"; fail=1; return; }
  build "$name: first build"
  # the classes without a source compile nothing; one unit holds the
  # sources they gain
  check "$name: first build compiles everything" \
    "Counter.cpp app.cpp main.cpp shapes_gained_sources.cpp " "$compiled"
  check "$name: program" "$(expected '(' ')')" "$("$bld/shapes_app")"
  if [ "$3" = checkout ]; then
    # vexa is built once, for this machine, while CMake configures; the
    # project's build builds none of vexa's targets.
    [ -x "$bld/vexa-host/vexa" ] || { echo "FAIL: $name: no vexa built for this machine"; fail=1; }
    check "$name: vexa built once" "" "$(find "$bld" -path "$bld/vexa-host" -prune -o -name 'vexa*' -type f -perm -u+x -print)"
  fi
  check "$name: collaboration page" "full
Circle Counter Extras Shape Square" "$(classes "$bld/shapes.collaboration.html")"

  build "$name: no change"
  check "$name: no change: no composition" no "$(composed)"
  check "$name: no change: nothing compiled" "" "$compiled"
  check "$name: no change: nothing of vexa's" "" "$(printf '%s\n' "$log" | grep -e 'parsing' -e 'files generated')"

  touch "$ex/shapes/Color/Shape.h"
  build "$name: touched feature"
  check "$name: touched feature: composed" yes "$(composed)"
  check "$name: touched feature: nothing compiled" "" "$compiled"
  check "$name: touched feature: quiet" "" "$(printf '%s\n' "$log" | grep -e 'parsing' -e 'files generated')"

  # A warning shows vexa's whole output; the product builds as before.
  printf '../Nowhere\n' > "$ex/shapes/Color/Dead.link"
  build "$name: warning"
  printf '%s\n' "$log" | grep -qxF "$ex/shapes/Color/Dead.link:1: warning: link names the folder '../Nowhere', which does not exist (taken from $ex/shapes/Color); the link is not used" ||
    { echo "FAIL: $name: warning not shown"; printf '%s\n' "$log"; fail=1; }
  printf '%s\n' "$log" | grep -qx 'parsing\.\.' || { echo "FAIL: $name: warning: not the whole output"; printf '%s\n' "$log"; fail=1; }
  rm "$ex/shapes/Color/Dead.link"
  build "$name: warning gone"

  sed -i 's|std::printf("(");|std::printf("<");|; s|std::printf(")");|std::printf(">");|' "$ex/shapes/Color/Circle.h"
  build "$name: changed method"
  check "$name: changed method: its users compiled" "app.cpp main.cpp " "$compiled"
  check "$name: changed method: program" "$(expected '<' '>')" "$("$bld/shapes_app")"

  cat > "$ex/shapes/Border/Triangle.h" <<'EOF'
// Triangle: a shape added to the product by a new file.
#include <cstdio>

class Triangle : public Shape {
public:
  virtual void draw() {
    std::printf("triangle ");
    super::draw();
  }
};
EOF
  sed -i 's|#include "Shape.h"|#include "Shape.h"\n#include "Triangle.h"|; s|  std::printf("%d shapes made\\n"|  Triangle triangle;\n  triangle.show();\n&|' "$ex/cmake/app.cpp"
  build "$name: new class"
  check "$name: new class: compiled" "app.cpp " "$compiled"
  check "$name: new class: program" "$(expected '<' '>' triangle)" "$("$bld/shapes_app")"
  check "$name: new class: collaboration page" "full
Circle Counter Extras Shape Square Triangle" "$(classes "$bld/shapes.collaboration.html")"

  # Code after a class gives it a source, no file added: compiled in the
  # same build through the class's unit, and as a source of its own in the
  # next build (configured again).
  sed -i 's|^  int hue;$|  int hue;\n  int shade();|' "$ex/shapes/Color/Circle.h"
  printf 'int Circle::shade() { return hue / 10; }\n' >> "$ex/shapes/Color/Circle.h"
  build "$name: class gains a source"
  check "$name: class gains a source: compiled" "app.cpp main.cpp shapes_gained_sources.cpp " "$compiled"
  nm -C "$bld/libshapes.a" | grep -q ' T Circle::shade()' ||
    { echo "FAIL: $name: class gains a source: Circle::shade not in the library"; fail=1; }
  check "$name: class gains a source: program" "$(expected '<' '>' triangle)" "$("$bld/shapes_app")"
  build "$name: after the gained source"
  check "$name: after the gained source: compiled" "Circle.cpp shapes_gained_sources.cpp " "$compiled"
  nm -C "$bld/libshapes.a" | grep -c ' T Circle::shade()' | grep -qx 1 ||
    { echo "FAIL: $name: after the gained source: Circle::shade not once in the library"; fail=1; }
  # The code after the class moves into it: the class loses its source.
  # The build stops once, naming the file gone and saying to build again;
  # the next build compiles no stale Circle.cpp.
  sed -i 's|^  int shade();$|  int shade() { return hue / 10; }|; /^int Circle::shade() {/d' "$ex/shapes/Color/Circle.h"
  build "$name: class loses its source" fail
  check "$name: class loses its source: the build stops" 1 "$([ "$rc" -ne 0 ] && echo 1 || echo 0)"
  # (CMake wraps the message's lines)
  printf '%s\n' "$log" | tr -s ' \n' '  ' |
    grep -qF "gone: $bld/vexa/shapes/Circle.cpp); CMake configures again on the next build: build again" ||
    { echo "FAIL: $name: class loses its source: no message naming Circle.cpp"; printf '%s\n' "$log"; fail=1; }
  [ -e "$bld/vexa/shapes/Circle.cpp" ] && { echo "FAIL: $name: class loses its source: Circle.cpp left"; fail=1; }
  build "$name: after the lost source"
  case " $compiled" in *" Circle.cpp "*) echo "FAIL: $name: after the lost source: Circle.cpp compiled"; fail=1 ;; esac
  nm -C "$bld/libshapes.a" | grep -q ' T Circle::shade()' &&
    { echo "FAIL: $name: after the lost source: an out-of-line Circle::shade still in the library"; fail=1; }
  check "$name: after the lost source: program" "$(expected '<' '>' triangle)" "$("$bld/shapes_app")"

  cp "$ex/shapes/Color/Shape.h" "$root/Shape.h.good"
  # A stray "}}" in the class: the class ends at the first, the second
  # closes nothing.
  sed -i 's|^public:$|public:\n}}|' "$ex/shapes/Color/Shape.h"
  local line
  line=$(grep -n '^}}$' "$ex/shapes/Color/Shape.h" | cut -d: -f1)
  build "$name: syntax error" fail
  check "$name: syntax error fails the build" 1 "$([ "$rc" -ne 0 ] && echo 1 || echo 0)"
  printf '%s\n' "$log" | grep -qxF "$ex/shapes/Color/Shape.h:$line: error: '}' closes nothing: the body of class 'Shape' ended with the '}' at line $line; remove one '}'" ||
    { echo "FAIL: $name: syntax error: no message at Color/Shape.h:$line"; printf '%s\n' "$log"; fail=1; }
  cp "$root/Shape.h.good" "$ex/shapes/Color/Shape.h"
  build "$name: error fixed"
  check "$name: error fixed: program" "$(expected '<' '>' triangle)" "$("$bld/shapes_app")"
}

# An installed and exported product: a project composes the shapes and
# installs the library with its composed headers and an export; a second
# project finds it with find_package and builds the program against it.
exported_product() {
  local ex="$root/export" p="$root/export/product" c="$root/export/consumer"
  mkdir -p "$p" "$c"
  cp -r "$tree/examples/shapes" "$ex/"
  cat > "$p/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(shapes_product CXX)
find_package(vexa CONFIG REQUIRED)
vexa_add_product(shapes EQUATION ../shapes/full.equation SOURCE_DIR ../shapes OPTIONS -noline)
install(TARGETS shapes EXPORT shapesTargets FILE_SET HEADERS)
install(EXPORT shapesTargets NAMESPACE shapes:: DESTINATION lib/cmake/shapes)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/shapesConfig.cmake "include(\${CMAKE_CURRENT_LIST_DIR}/shapesTargets.cmake)\n")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/shapesConfig.cmake DESTINATION lib/cmake/shapes)
EOF
  cat > "$c/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(shapes_consumer CXX)
find_package(shapes CONFIG REQUIRED)
add_executable(shapes_app app.cpp)
target_link_libraries(shapes_app PRIVATE shapes::shapes)
EOF
  cp "$tree/examples/cmake/app.cpp" "$c/"
  local out
  out=$( { cmake -S "$p" -B "$p/build" -G Ninja "-Dvexa_DIR=$build" && cmake --build "$p/build" &&
           cmake --install "$p/build" --prefix "$ex/installed"; } 2>&1) ||
    { echo "FAIL: exported product: build and install"; printf '%s\n' "$out"; fail=1; return; }
  [ -f "$ex/installed/include/Shape.h" ] || { echo "FAIL: exported product: no installed Shape.h"; fail=1; }
  # The installed product stands alone: its build folder goes.
  rm -rf "$p/build"
  out=$( { cmake -S "$c" -B "$c/build" -G Ninja "-DCMAKE_PREFIX_PATH=$ex/installed" && cmake --build "$c/build"; } 2>&1) ||
    { echo "FAIL: exported product: consumer build"; printf '%s\n' "$out"; fail=1; return; }
  check "exported product: program" "$(expected '(' ')')" "$("$c/build/shapes_app")"
}

# A header-only product of 200 classes is an interface library: a clean
# build compiles the program's own source and nothing else.
header_only_product() {
  local ex="$root/header-only" i
  mkdir -p "$ex/F"
  for i in $(seq 1 200); do
    printf 'class C%d {\npublic:\n  int value() { return %d; }\n};\n' "$i" "$i" > "$ex/F/C$i.h"
  done
  printf 'F\n' > "$ex/p.equation"
  printf '#include "C1.h"\n#include "C200.h"\nint main() { return C1().value() + C200().value() == 201 ? 0 : 1; }\n' > "$ex/main.cpp"
  cat > "$ex/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(header_only CXX)
find_package(vexa CONFIG REQUIRED)
vexa_add_product(classes EQUATION p.equation)
get_target_property(type classes TYPE)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/type.txt "${type}")
add_executable(program main.cpp)
target_link_libraries(program PRIVATE classes)
EOF
  local out
  out=$( { cmake -S "$ex" -B "$ex/build" -G Ninja "-Dvexa_DIR=$build" && cmake --build "$ex/build"; } 2>&1) ||
    { echo "FAIL: header-only product: build"; printf '%s\n' "$out"; fail=1; return; }
  check "header-only product: compiled" "main.cpp.o" "$(printf '%s\n' "$out" | grep -o 'Building CXX object [^ ]*' | sed 's|.*/||')"
  check "header-only product: interface library" "INTERFACE_LIBRARY" "$(cat "$ex/build/type.txt")"
  "$ex/build/program" || { echo "FAIL: header-only product: program"; fail=1; }
}

# Cross builds for aarch64 with Debian's cross compiler, under a toolchain
# file that confines packages to the target's root: the installed host
# package found with find_package, the checkout added with
# add_subdirectory (vexa built for this machine), and the checkout
# through FetchContent with VEXA_EXECUTABLE (no vexa built at all). Each time the program is an
# aarch64 executable and every vexa that ran is this machine's.
cross_builds() {
  if ! command -v aarch64-linux-gnu-g++ > /dev/null || ! command -v file > /dev/null; then
    echo "FAIL: cross builds: aarch64-linux-gnu-g++ and file are needed (.ci/run installs them)"; fail=1; return
  fi
  local host_arch
  host_arch=$(file -b "$vexa" | cut -d, -f2)
  cat > "$root/aarch64.cmake" <<'EOF'
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
  local how ex out
  for how in package checkout executable; do
    ex="$root/cross-$how"
    mkdir -p "$ex"
    cp -r "$tree/examples/cmake" "$tree/examples/shapes" "$ex/"
    case $how in
      package) found="-DCMAKE_PREFIX_PATH=$prefix" ;;
      checkout) found="-DVEXA_CHECKOUT=$tree" ;;
      executable)
        # The checkout through FetchContent, vexa given by hand.
        found="-DVEXA_EXECUTABLE=$prefix/bin/vexa"
        sed -i -e '/^if(VEXA_CHECKOUT)/,/^endif()/d' \
          -e "s|^set(SHAPES_DIR|include(FetchContent)\nFetchContent_Declare(vexa SOURCE_DIR $tree)\nFetchContent_MakeAvailable(vexa)\n&|" \
          "$ex/cmake/CMakeLists.txt" ;;
    esac
    # shellcheck disable=SC2086
    out=$( { cmake -S "$ex/cmake" -B "$ex/build" -G Ninja "-DCMAKE_TOOLCHAIN_FILE=$root/aarch64.cmake" $found &&
             cmake --build "$ex/build"; } 2>&1) ||
      { echo "FAIL: cross build ($how)"; printf '%s\n' "$out" | tail -30; fail=1; continue; }
    file -b "$ex/build/shapes_app" | grep -q 'ARM aarch64' ||
      { echo "FAIL: cross build ($how): program is $(file -b "$ex/build/shapes_app")"; fail=1; }
    # What composed the product: the vexa of this machine.
    local used
    used=$(grep -o '"\?-DVEXA=[^ "]*' "$ex/build/build.ninja" | head -1 | sed 's/^"\{0,1\}-DVEXA=//')
    check "cross build ($how): vexa of this machine" "$host_arch" "$(file -b "$used" | cut -d, -f2)"
    case $how in
      checkout)
        check "cross build (checkout): vexa built for this machine" "$host_arch" \
          "$(file -b "$ex/build/vexa-host/vexa" | cut -d, -f2)"
        check "cross build (checkout): no object of vexa's for the target" "" \
          "$(find "$ex/build" -name '*.o' -path '*vexa*' ! -path '*/vexa/*' -exec file {} + | grep aarch64)" ;;
      executable)
        [ -e "$ex/build/vexa-host" ] && { echo "FAIL: cross build (executable): vexa built all the same"; fail=1; } ;;
    esac
  done
}

if grep -q '^VEXA_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  scenario Ninja "-Dvexa_DIR=$build" build-tree
else
  for generator in Ninja "Unix Makefiles"; do
    scenario "$generator" "-Dvexa_DIR=$build" build-tree
    scenario "$generator" "-DCMAKE_PREFIX_PATH=$prefix" install
  done
  # The checkout added with add_subdirectory: vexa is built once, for
  # this machine, while CMake first configures.
  scenario Ninja "-DVEXA_CHECKOUT=$tree" checkout
  exported_product
  header_only_product
  cross_builds
fi
exit $fail
