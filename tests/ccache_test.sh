#!/usr/bin/env bash
# A compiler cache keyed on the files' contents hits across checkouts: the
# shapes of examples/shapes, in two checkouts at different places, are
# composed in each checkout's build folder with the feature folder mapped
# to its path from there (VEXA_PATH_PREFIX_MAP), then every composed source
# is compiled there through ccache in direct mode, with debug information
# (-ffile-prefix-map for the folder the compiler runs in), into one empty
# cache of the test's own and without CCACHE_BASEDIR: the first checkout's
# compiles all miss, the second's all hit, and its program runs.
source "$(dirname "$0")/test_lib.sh"
tree="$(cd "$(dirname "$0")/.." && pwd)"
command -v ccache > /dev/null || { echo "FAIL: ccache is not installed (.ci/run installs it)"; exit 1; }

export CCACHE_DIR="$root/cache" CCACHE_CONFIGPATH="$root/ccache.conf" CCACHE_DIRECT=1
unset CCACHE_BASEDIR CCACHE_NOHASHDIR CCACHE_DISABLE CCACHE_NODIRECT CCACHE_RECACHE CCACHE_READONLY CCACHE_PREFIX
: > "$CCACHE_CONFIGPATH"
ccache -z > /dev/null

stat() { ccache --print-stats | awk -v k="$1" '$1 == k { print $2 }'; }

build() {  # checkout folder; prints the number of sources compiled
  local at="$1"
  mkdir -p "$at/build" && cp -r "$tree/examples/shapes" "$at/shapes" || return 1
  (cd "$at/build" && VEXA_PATH_PREFIX_MAP="../shapes/=$at/shapes/" "$vexa" -gpp -o=composed ../shapes/full.equation \
    > compose.log 2>&1) || { echo "FAIL: compose in $at"; cat "$at/build/compose.log"; return 1; }
  local n=0 source
  for source in "$at"/build/composed/*.cpp; do
    name=$(basename "$source" .cpp)
    (cd "$at/build" && ccache g++ -std=c++17 -Wall -Wextra -g -ffile-prefix-map="$at/build=." -Icomposed \
      -c "composed/$name.cpp" -o "$name.o") || return 1
    n=$((n + 1))
  done
  (cd "$at/build" && g++ -o app ./*.o) || return 1
  echo "$n"
}

count=$(build "$root/one") || { echo "FAIL: build one"; exit 1; }
[ "$count" -gt 0 ] || { echo "FAIL: no composed sources"; exit 1; }
check "first checkout: every compile a miss" "$count 0 0" "$(stat cache_miss) $(stat direct_cache_hit) $(stat preprocessed_cache_hit)"
ccache -z > /dev/null
count2=$(build "$root/second/checkout/deeper") || { echo "FAIL: build two"; exit 1; }
check "second checkout: as many sources" "$count" "$count2"
check "second checkout: every compile a direct hit" "0 $count" "$(stat cache_miss) $(stat direct_cache_hit)"
check "second checkout: the program runs" "$(cat "$tree/examples/shapes/expected/full.txt")" "$("$root/second/checkout/deeper/build/app")"
exit $fail
