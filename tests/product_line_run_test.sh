#!/usr/bin/env bash
# A dynamic product that runs, with the test's templates (tests/templates):
# Shape(int r) in A, refined in the dynamically loaded N. The program
# creates the layers of both units through PlCreate, makes a Shape through
# the product line's factory method with an argument, and Main's
# `new Shape(3)` goes through the same factory; the static method reaches
# the layer that defines it. With -namespace the product builds and runs
# too. Reruns: after editing one method of Shape in N the product-line
# header and the unit files are byte-identical to those of a full run and
# keep their times, as Shape's unchanged layer does; a rerun without
# changes rewrites no file; editing Main (which uses PlCreate) keeps the
# layer creation. Layer constructors of two parameter lists give a factory
# method for each.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"
tvexa=$(with_templates templated)
src="$root/src"
mkdir -p "$src/A" "$src/N" "$root/inc"
cat > "$src/A/Shape.h" <<'X'
class Shape {
public:
  Shape(int r) : radius(r) { }
  virtual int area() { return radius * 3; }
  static int count() { return 7; }
  int radius;
};
X
printf 'refines class Shape {\npublic:\n  int area() { return super::area() + 1; }\n};\n' > "$src/N/Shape.h"
cat > "$src/A/Main.h" <<'X'
#include "PlCreate.h"
class Main {
public:
  Shape* make() { return new Shape(3); }
  Feature* unit(const char* name) { return PlCreate(name); }
};
X
printf 'A\nN dynamicload\n' > "$src/p.equation"
# What the product's own features would provide.
printf 'class Feature {\npublic:\n  virtual ~Feature() {}\n  void* final = 0;\n  void* super_layer = 0;\n};\n' > "$root/inc/Feature.h"
printf '#pragma once\nclass Class {\npublic:\n  virtual ~Class() {}\n};\n' > "$root/inc/Class.h"
cat > "$root/main.cpp" <<'X'
#include <cstdio>
#include "Main.h"
#include "PlCreate.h"
#include "Shape.h"
#ifdef NS
using namespace NS;
#endif
int main() {
  Main m;
  Feature* base = m.unit("base");
  Feature* net = PlCreate("N");
  net->super_layer = base;
  base->final = net;
  net->final = net;
  p& spl = *static_cast<p*>(net);
  Shape* s = spl.New_Shape(2);
  m.SetSplPtr(spl);
  Shape* t = m.make();
  std::printf("%d %d %d\n%s", s->area(), t->area(), Shape::count(), PlCreateNames());
}
X
compose() {  # output folder, options...
  local out="$1"
  shift
  (cd "$src" && timeout 20 "$tvexa" -gpp "-o=$out" "$@" p > "$root/log.txt" 2>&1)
}
build_and_run() {  # name, output folder, g++ options...
  local name="$1" out="$2"
  shift 2
  if g++ -std=c++17 -Wall -Wextra "$@" -I"$root/inc" -I"$out" -o "$root/prog" "$root/main.cpp" "$out"/*.cpp \
    2> "$root/gcc.txt"; then
    check "$name: program" "7 10 7
base
N" "$("$root/prog")"
  else
    echo "FAIL: $name: the product does not build"; cat "$root/gcc.txt"; fail=1
  fi
}
out="$root/out"
compose "$out"
check "run: exit code" 0 "$?"
check "run: no errors" "" "$(grep -i -e error -e warning "$root/log.txt")"
check "run: files" "Main.dep Main.h N.cpp N.h PlCreate.cpp PlCreate.h Shape.h Shape__N.h Shape__base.h base.cpp base.h p.h vexa.log.xml" \
  "$(cd "$out" && echo *)"
grep -q '^	virtual Shape\* New_Shape(int r) { return GetSuperDecorator() ? GetSuperDecorator()->New_Shape(r) : 0; } /\* of p \*/$' "$out/p.h" ||
  { echo "FAIL: p.h: the factory delegation with the constructor's parameter"; fail=1; }
grep -q '^	static int count();$' "$out/Shape.h" ||
  { echo "FAIL: Shape.h: the static method keeps its signature"; fail=1; }
grep -q '^int Shape::count() { return Shape__base::count(); }$' "$out/base.cpp" ||
  { echo "FAIL: base.cpp: the static method calls the layer"; fail=1; }
grep -q '^public: Shape__N(\[\[maybe_unused\]\] Shape\* pFinal, \[\[maybe_unused\]\] p& spl, \[\[maybe_unused\]\] int r) {}$' "$out/Shape__N.h" ||
  { echo "FAIL: Shape__N.h: the layer without a constructor accepts the parameter"; fail=1; }
check "Main: new through the factory" "  Shape* make() { return GetSPL().New_Shape(3); }" "$(grep 'make()' "$out/Main.h")"
build_and_run plain "$out"
compose "$root/out-ns" -namespace=Geo
check "namespace: exit code" 0 "$?"
build_and_run namespace "$root/out-ns" -DNS=Geo

# Reruns.
plfiles="p.h base.h base.cpp N.h N.cpp PlCreate.h PlCreate.cpp"
contents() { (cd "$1" && cat $plfiles); }
before=$(times)
sleep 1
compose "$out"
check "no-change rerun: times" "$before" "$(times)"
printf 'refines class Shape {\npublic:\n  int area() { return super::area() + 2; }\n};\n' > "$src/N/Shape.h"
compose "$out"
check "N edited: exit code" 0 "$?"
# Shape's other outputs came out unchanged and kept their times, older
# than the edited module: its record notes the module times it was
# composed from, so the next run does not compose it again.
check "N edited: only Shape's N layer rewritten" "$(printf '%s\n' "$before" | grep -v Shape__N.h)" \
  "$(times | grep -v -e Shape__N.h -e Shape.dep)"
after=$(times)
compose "$out"
check "N edited, rerun: nothing composed" "0 files generated (0 + 0 dependent)" "$(grep 'files generated' "$root/log.txt")"
check "N edited, rerun: times" "$after" "$(times)"
compose "$root/out-full"
check "N edited: product-line files as a full run writes them" "$(contents "$root/out-full")" "$(contents "$out")"
before=$(times)
sleep 1
sed -i 's/new Shape(3)/new Shape(4)/' "$src/A/Main.h"
compose "$out"
check "Main edited: layer creation and product-line files kept" \
  "$(printf '%s\n' "$before" | grep -v -e Main.h -e Main.dep)" "$(times | grep -v -e Main.h -e Main.dep)"

# An edited template: the layers and the product-line code come from the
# templates, so the next run composes everything again; a static product
# beside it does not care. A template only touched changes nothing.
touch "$root/templated/codetemplates/general/layerImpl.templ"
compose "$out"
check "template touched: no rebuild" "0" "$(grep -c 'rebuilding complete sources' "$root/log.txt")"
printf '\n' >> "$root/templated/codetemplates/general/layerImpl.templ"
compose "$out"
check "template edited: exit code" 0 "$?"
check "template edited: full rebuild" "1" "$(grep -c '^codetemplates changed after [0-9]*\.\. rebuilding complete sources$' "$root/log.txt")"
compose "$out"
check "template edited, rerun: no rebuild" "0" "$(grep -c 'rebuilding complete sources' "$root/log.txt")"
mkdir -p "$root/static/A"
printf 'class Solo {\npublic:\n  int f() { return 1; }\n};\n' > "$root/static/A/Solo.h"
printf 'A\n' > "$root/static/s.equation"
(cd "$root/static" && "$tvexa" -gpp "-o=$root/out-static" s > /dev/null 2>&1)
printf '\n' >> "$root/templated/codetemplates/general/layerImpl.templ"
(cd "$root/static" && "$tvexa" -gpp "-o=$root/out-static" s > "$root/log.txt" 2>&1)
check "template edited, static product: no rebuild" "0" "$(grep -c 'rebuilding complete sources' "$root/log.txt")"

# Constructors of two parameter lists: a factory method for each; the
# role function comes with the first only.
printf 'refines class Shape {\npublic:\n  Shape(double d) { }\n};\n' > "$src/N/Shape.h"
compose "$root/out-two"
check "two constructors: exit code" 0 "$?"
check "two constructors: no error" "" "$(grep error "$root/log.txt")"
check "two constructors: factories" "	virtual Shape* New_Shape(double d) { return GetSuperDecorator() ? GetSuperDecorator()->New_Shape(d) : 0; } /* of p */
	virtual Shape* New_Shape(int r) { return GetSuperDecorator() ? GetSuperDecorator()->New_Shape(r) : 0; } /* of p */" \
  "$(grep 'New_Shape(' "$root/out-two/p.h" | LC_ALL=C sort)"
check "two constructors: one role function" "1" "$(grep -c '^[[:space:]]*void\* New_Shape_Role' "$root/out-two/N.h")"
exit $fail
