#!/usr/bin/env bash
# Dynamic products with the shipped code templates and run-time classes.
# The dynamic shapes of examples/layers (a static base with the library
# feature vexadk.DynamicLayers, a dynamicload unit and a bindingunit pair
# sharing Shape and Circle(int r)) are composed by a copy of vexa with the
# build's codetemplates and library beside it, built with g++ -Wall
# -Wextra -Werror and run:
#   - with the options gpp, gpp and noline, and none: the output is the
#     one written by hand for the equation (also built with the address
#     and undefined-behaviour sanitizers), and the static composition of
#     the same features prints the same lines; with Color as a
#     dynamiclink unit, built into its own shared library and loaded by
#     PlCreate, the program prints them too, and so it does with the
#     library's MetaLevelProgram.MOP.Info and .RuntimeAdapt (their
#     template lines active);
#   - an error planted in a template is reported by g++ at the template's
#     file and line;
#   - a rerun without changes rewrites no file and the program's build
#     (make, header dependencies tracked by g++) then has nothing to do;
#     after one method of one layer is edited, the rebuilt program prints
#     the new behaviour.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"
example="$(cd "$(dirname "$0")/../examples/layers" && pwd)"
built="$(dirname "$vexa")"
bin="$root/bin"
mkdir -p "$bin"
cp "$vexa" "$bin/vexa" && cp -r "$built/codetemplates" "$bin/codetemplates"
# Dated like the sources (the binary and the templates), so that only the
# test's own changes decide what a rerun composes.
touch -d '2001-01-01' "$bin/vexa"
find "$bin/codetemplates" -exec touch -d '2001-01-01' {} +
export VEXA_HOME="$built/library"
expected=$(cat "$example/expected/shapes.txt")

compose() {  # equation, output folder, options...: the log in $log, rc in $rc
  local equation=$1 out=$2
  shift 2
  log=$(cd "$src" && timeout 30 "$bin/vexa" "$@" "-o=$out" "$equation" 2>&1); rc=$?
}
program() {  # output folder: builds it, runs it; output in $ran
  ran=""
  g++ -std=c++17 -Wall -Wextra -Werror -I"$1" -o "$1/product" "$1"/*.cpp 2> "$root/gcc.txt" ||
    { echo "FAIL: $1 does not compile"; head -20 "$root/gcc.txt"; fail=1; return; }
  ran=$("$1/product" 2>&1)
}
fresh_sources() {
  rm -rf "$src" && cp -r "$example" "$src"
  find "$src" -exec touch -d '2001-01-01' {} +
}
src="$root/src"

# 1. The dynamic product with each set of options, and the static one.
fresh_sources
for options in "-gpp" "-gpp -noline" ""; do
  name="dynamic ${options:-without options}"
  out="$root/out$(printf '%s' "$options" | tr -d ' -')"
  # shellcheck disable=SC2086
  compose shapes.equation "$out" $options
  check "$name: exit code" 0 "$rc"
  check "$name: no error or warning" "" "$(printf '%s\n' "$log" | grep -e ' error: ' -e ' warning: ')"
  for f in shapes.h base.h base.cpp Color.h Color.cpp deco.h deco.cpp PlCreate.h PlCreate.cpp Feature.h Class.h \
           Shape.h Shape__base.h Shape__Color.h Shape__deco.h Circle.h Circle__base.h Circle__Color.h Circle__deco.h; do
    [ -f "$out/$f" ] || { echo "FAIL: $name: $f not written"; fail=1; }
  done
  lines=$(cat "$out"/*.h "$out"/*.cpp | grep -c '^#line')
  case "$options" in
    *noline*) check "$name: no line directive" 0 "$lines" ;;
    *) [ "$lines" -gt 0 ] || { echo "FAIL: $name: no line directive"; fail=1; } ;;
  esac
  program "$out"
  check "$name: output" "$expected" "$ran"
done
# The run-time classes free every layer and unit object once, and nothing
# reads freed or null memory.
if g++ -std=c++17 -Wall -Wextra -Werror -fsanitize=address,undefined -fno-sanitize-recover=all -I"$root/outgpp" \
     -o "$root/product-sanitized" "$root"/outgpp/*.cpp 2> "$root/gcc.txt"; then
  check "dynamic -gpp, sanitized: output" "$expected" "$("$root/product-sanitized" 2>&1)"
else
  echo "FAIL: dynamic -gpp does not compile with sanitizers"; head -20 "$root/gcc.txt"; fail=1
fi
compose shapes_static.equation "$root/static" -gpp
check "static: exit code" 0 "$rc"
program "$root/static"
check "static: the same output as the dynamic product" "$expected" "$ran"

# The same product with Color as a dynamiclink unit: its unit is built
# into libColor.so, which PlCreate("Color") loads while the program runs.
# A copy of the sources: the product-line class is named after the
# equation, and the program names it.
rm -rf "$root/linked-src" && cp -r "$src" "$root/linked-src"
sed -i 's/^Color dynamicload$/Color dynamiclink/' "$root/linked-src/shapes.equation"
(src="$root/linked-src" && compose shapes.equation "$root/linked" -gpp && exit $rc)
rc=$?
check "dynamiclink: exit code" 0 "$rc"
if (cd "$root/linked" &&
    g++ -std=c++17 -Wall -Wextra -Werror -fPIC -shared -I. -o libColor.so Color.cpp &&
    g++ -std=c++17 -Wall -Wextra -Werror -rdynamic -I. -o product $(ls ./*.cpp | grep -v '^./Color.cpp$')) \
    2> "$root/gcc.txt"; then
  check "dynamiclink: output" "$expected" "$(LD_LIBRARY_PATH="$root/linked" "$root/linked/product" 2>&1)"
else
  echo "FAIL: dynamiclink: the product does not build"; head -20 "$root/gcc.txt"; fail=1
fi

# With the library's MetaLevelProgram.MOP.Info and .RuntimeAdapt the
# units tell that they have meta information and every class keeps its
# final objects; the program prints the same.
rm -rf "$root/mop-src" && cp -r "$src" "$root/mop-src"
printf 'MetaLevelProgram.MOP.Info\nMetaLevelProgram.MOP.RuntimeAdapt\n' >> "$root/mop-src/shapes.equation"
(src="$root/mop-src" && compose shapes.equation "$root/mop" -gpp && printf '%s\n' "$log" > "$root/mop.log" && exit $rc)
check "meta and run-time adaptation: exit code" 0 "$?"
check "meta and run-time adaptation: no error or warning" "" "$(grep -e ' error: ' -e ' warning: ' "$root/mop.log")"
check "meta and run-time adaptation: objects kept" "		StoredObjects().push_back(object);" \
  "$(grep 'StoredObjects().push_back' "$root/mop/Shape.h")"
check "meta and run-time adaptation: meta information" "	bool HasMetaInfo() const override { return true; }" \
  "$(grep 'HasMetaInfo' "$root/mop/Color.h")"
program "$root/mop"
check "meta and run-time adaptation: output" "$expected" "$ran"

# 2. An error planted in a template is reported at the template's line.
planted="$root/planted"
cp -r "$bin" "$planted"
general="$planted/codetemplates/general"
while IFS='|' read -r template pattern; do
  rm -rf "$general" && cp -r "$bin/codetemplates/general" "$general"
  line=$(grep -n -m1 -F -e "$pattern" "$general/$template.templ" | cut -d: -f1)
  [ -n "$line" ] || { echo "FAIL: planted: no line with $pattern in $template"; fail=1; continue; }
  sed -i "${line}s/\$/ planted_error_$template;/" "$general/$template.templ"
  # A fresh output folder: a rerun decides by the times of the equation,
  # the binary and the sources, not of the templates.
  rm -rf "$root/planted-out"
  (cd "$src" && timeout 30 "$planted/vexa" -gpp "-o=$root/planted-out" shapes.equation > /dev/null 2>&1)
  reported=$(for f in "$root"/planted-out/*.cpp; do g++ -std=c++17 -I"$root/planted-out" -fsyntax-only "$f" 2>&1; done |
             grep -m1 "planted_error_$template" | cut -d: -f1,2)
  check "planted: $template" "$general/$template.templ:$line" "$reported"
done <<'X'
DelegationInterface|delete super;
layerImpl|int GetRoleCount() const override
layer_factorymethod|object->super = layer;
layer_factorymethod_decl|_Role() { return this; }
layer_factorymethod_delegation|below ? below->
PlCreateImpl|line = Feature::AddLayer
layer_create|return new
X

# 3. Reruns and the program's build.
fresh_sources
out="$root/inc"
bld="$root/bld"
mkdir -p "$bld"
cat > "$bld/Makefile" <<X
OUT := $out
OBJS := \$(patsubst \$(OUT)/%.cpp,%.o,\$(wildcard \$(OUT)/*.cpp))
product: \$(OBJS)
	@g++ -o \$@ \$^
%.o: \$(OUT)/%.cpp
	@echo "\$*"
	@g++ -std=c++17 -Wall -Wextra -Werror -MMD -I\$(OUT) -c -o \$@ \$<
-include \$(OBJS:.o=.d)
X
compose shapes.equation "$out" -gpp
check "first run: exit code" 0 "$rc"
make -s -C "$bld" > /dev/null 2>&1 || { echo "FAIL: first build"; make -C "$bld" 2>&1 | head -20; fail=1; }
check "first run: output" "$expected" "$("$bld/product" 2>&1)"
# Every output back to one time, so that a rewritten file shows.
find "$out" -type f -exec touch -d '2002-01-01' {} +
find "$bld" -type f -exec touch -d '2003-01-01' {} +
before=$(cd "$out" && LC_ALL=C stat -c '%n %y' * | grep -v vexa.log.xml)
compose shapes.equation "$out" -gpp
check "rerun: exit code" 0 "$rc"
check "rerun: no file rewritten" "$before" "$(cd "$out" && LC_ALL=C stat -c '%n %y' * | grep -v vexa.log.xml)"
make -q -C "$bld" product || { echo "FAIL: rerun: the program's build has something to do"; fail=1; }
# One method of one layer: Color's draw.
sed -i 's/std::printf("red ");/std::printf("blue ");/' "$src/Color/Shape.h"
compose shapes.equation "$out" -gpp
check "edited: exit code" 0 "$rc"
make -s -C "$bld" > /dev/null 2>&1 || { echo "FAIL: edited: build"; fail=1; }
check "edited: output" "${expected//red/blue}" "$("$bld/product" 2>&1)"
exit $fail
