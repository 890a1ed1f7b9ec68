#!/usr/bin/env bash
# The product-line code of a product with dynamic features, from templates
# the test gives (tests/templates, every mark of each template's row): the
# product-line interface p.h, one layer implementation per binding unit
# (base, net, lib.remote as lib_remote) and, because Main uses PlCreate,
# PlCreate.h/.cpp with the dynamically linked unit's creation text and
# DynamicLinkFeature. With -namespace every file of it opens the namespace
# it closes and passes g++ -fsyntax-only. Reruns: without changes no file
# is rewritten; editing a class that does not use PlCreate (Main is not
# parsed then) keeps the layer creation; editing Main keeps it too. A
# product whose sources do not use PlCreate gets no PlCreate files.
# Outputs of one path written for two producers fail the run naming both;
# units whose names end in the same component do not clash.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"
tvexa=$(with_templates templated)
src="$root/src"
out="$root/out"
mkdir -p "$src/A" "$src/N" "$src/L" "$root/inc"
printf 'A\nN bindingunit net\nL dynamiclink bindingunit lib.remote\n' > "$src/p.equation"
printf 'class Point {\npublic:\n  int x;\n};\n' > "$src/A/Point.h"
printf 'class Tool {\npublic:\n  int use() { return 1; }\n};\n' > "$src/N/Tool.h"
cat > "$src/A/Main.h" <<'X'
#include "PlCreate.h"
class Main {
public:
  int run() { return PlCreate("net") != 0; }
};
X
# What the product's own features would provide.
printf 'class Feature {\npublic:\n  virtual ~Feature() {}\n  void* final = 0;\n  void* super_layer = 0;\n};\n' > "$root/inc/Feature.h"
printf 'inline Feature* linkLayer(const char*) { return 0; }\n' > "$root/inc/DynamicLinkFeature.h"

compose() {  # extra options...
  (cd "$src" && timeout 20 "$tvexa" -gpp "-o=$out" "$@" p > "$root/log.txt" 2>&1)
}
compose -namespace=Geo
check "run 1: exit code" 0 "$?"
check "run 1: no errors" "" "$(grep -i error "$root/log.txt")"
check "run 1: files" "Main.dep Main.h PlCreate.cpp PlCreate.h Point.h Tool.h base.cpp base.h lib_remote.cpp lib_remote.h net.cpp net.h p.h vexa.log.xml" \
  "$(cd "$out" && echo *)"
check "PlCreate.h" '#ifndef PlCreate_h_h__included
#define PlCreate_h_h__included

#include "base.h"
#include "DynamicLinkFeature.h"
#include "net.h"
#include "lib_remote.h"
#include <string.h>
namespace Geo{
Feature* PlCreate(const char* name);
const char* PlCreateNames();


} //end namespace Geo

#endif //PlCreate_h_h__included' "$(cat "$out/PlCreate.h")"
check "PlCreate.cpp" '#include "PlCreate.h"
namespace Geo{
Feature* PlCreate(const char* name)
{
	if (strcmp(name, "base") == 0) return create_base();
	if (strcmp(name, "net") == 0) return create_net();
	if (strcmp(name, "remote") == 0) return linkLayer("lib_remote");
return 0;
}
const char* PlCreateNames()
{
	return "base\n\
net\n\
lib_remote\n\
";
}


} //end namespace Geo' "$(cat "$out/PlCreate.cpp")"
check "p.h" '#ifndef p_h_h__included
#define p_h_h__included

#include "Feature.h"
namespace Geo{
class p : public Feature{
public: p& GetFinal(){
{ return *((p*)final); }}
protected: p* GetSuperDecorator(){
return (p*)super_layer;}
};

} //end namespace Geo

#endif //p_h_h__included' "$(cat "$out/p.h")"
grep -q 'static int roleCount() { return 0; }' "$out/net.h" || { echo "FAIL: net.h: role count 0"; fail=1; }
grep -q '^extern "C" void\* link_lib_remote' "$out/lib_remote.cpp" || { echo "FAIL: lib_remote.cpp: dynamic link line"; fail=1; }
grep -q '^//<IF_DYNAMIC_LINK />' "$out/net.cpp" || { echo "FAIL: net.cpp: dynamic link line active"; fail=1; }
for f in p.h base.cpp net.cpp lib_remote.cpp PlCreate.cpp; do
  g++ -std=c++17 -Wall -Wextra -fsyntax-only -I"$out" -I"$root/inc" "$out/$f" || { echo "FAIL: $f does not compile"; fail=1; }
done

# Reruns. Times at full precision, of every file.
plfiles="p.h base.h base.cpp net.h net.cpp lib_remote.h lib_remote.cpp PlCreate.h PlCreate.cpp"
contents() { (cd "$out" && cat $plfiles); }
before=$(times)
sleep 1
compose -namespace=Geo
check "no-change rerun: exit code" 0 "$?"
check "no-change rerun: times" "$before" "$(times)"
# Point changes; Main, which uses PlCreate, is not parsed again.
printf 'class Point {\npublic:\n  int x, y;\n};\n' > "$src/A/Point.h"
compose -namespace=Geo
check "Point edited: parsed" "parsing..
A/Point (4 LOC)" "$(sed -n '/^parsing/,/^transforming/p' "$root/log.txt" | grep -v transforming)"
check "Point edited: PlCreate files kept" "$(printf '%s\n' "$before" | grep PlCreate)" "$(times | grep PlCreate)"
check "Point edited: product-line files kept" "$(printf '%s\n' "$before" | grep -E '^(p|base|net|lib_remote)\.')" \
  "$(times | grep -E '^(p|base|net|lib_remote)\.')"
# Main edited: parsed, still uses PlCreate.
printf '#include "PlCreate.h"\nclass Main {\npublic:\n  int run() { return PlCreate("base") != 0; }\n};\n' > "$src/A/Main.h"
compose -namespace=Geo
check "Main edited: PlCreate files kept" "$(printf '%s\n' "$before" | grep PlCreate)" "$(times | grep PlCreate)"
# What the reruns left is what a full run writes.
incremental=$(contents)
out="$root/out-full"
compose -namespace=Geo
check "full run: same product-line files" "$incremental" "$(contents)"

# Two classes split over binding units: editing one composes both again,
# since the product-line code is written whole from what they give; the
# files that did not change keep their times.
lsrc="$root/layered"
mkdir -p "$lsrc/A" "$lsrc/N"
for c in Shape Tool; do
  printf 'class %s {\npublic:\n  int f() { return 1; }\n};\n' $c > "$lsrc/A/$c.h"
  printf 'refines class %s {\npublic:\n  int g() { return 2; }\n};\n' $c > "$lsrc/N/$c.h"
done
printf 'A\nN dynamicload\n' > "$lsrc/p.equation"
lcompose() { (cd "$lsrc" && timeout 20 "$tvexa" -gpp "-o=$lsrc/out" p > "$root/log.txt" 2>&1); }
lcompose
check "layered: exit code" 0 "$?"
out="$lsrc/out"
before=$(times)
sleep 1
printf 'class Shape {\npublic:\n  int f() { return 3; }\n};\n' > "$lsrc/A/Shape.h"
lcompose
check "layered edit: both classes parsed" "A/Shape (4 LOC)
A/Tool (4 LOC)
N/Shape (4 LOC)
N/Tool (4 LOC)" "$(sed -n '/^parsing/,/^transforming/p' "$root/log.txt" | grep LOC | sort)"
check "layered edit: only Shape's base layer rewritten" "$(printf '%s\n' "$before" | grep -v Shape__base)" \
  "$(times | grep -v Shape__base)"

# With -linkdir the dynamically linked unit's files go to a folder of
# their own, and PlCreate.h includes them from there.
out="$root/out-linkdir"
compose -linkdir
check "linkdir: exit code" 0 "$?"
check "linkdir: unit files" "lib_remote.cpp lib_remote.h" "$(cd "$out/lib.remote" && echo lib_remote.*)"
check "linkdir: include" '#include "lib.remote/lib_remote.h"' "$(grep lib_remote "$out/PlCreate.h")"
g++ -std=c++17 -fsyntax-only -I"$root/inc" -I"$out" "$out/PlCreate.cpp" ||
  { echo "FAIL: linkdir: PlCreate.cpp does not compile"; fail=1; }

# No source uses PlCreate: no layer creation files.
printf 'class Main {\npublic:\n  int run() { return 0; }\n};\n' > "$src/A/Main.h"
out="$root/out-noplc"
compose
check "without PlCreate: files" "Main.h Point.h Tool.h base.cpp base.h lib_remote.cpp lib_remote.h net.cpp net.h p.h vexa.log.xml" \
  "$(cd "$out" && echo *)"

# Collisions: each case is an error naming both producers, exit code 1.
collide() {  # name, equation name, equation text, class (in A), expected error
  local dir="$root/c-$1"
  mkdir -p "$dir/A" "$dir/N" "$dir/M"
  printf "$3" > "$dir/$2.equation"
  printf 'class %s {\npublic:\n  int v;\n};\n' "$4" > "$dir/A/$4.h"
  text=$(cd "$dir" && timeout 20 "$tvexa" "-o=$dir/out" "$2" 2>&1); rc=$?
  check "collision $1: exit code" 1 "$rc"
  check "collision $1: error" "vexa : error: $5" "$(printf '%s\n' "$text" | grep error)"
}
collide unit p 'A\nN bindingunit Shape\n' Shape \
  "generated file $root/c-unit/out/Shape.h would be written for class Shape and for binding unit Shape"
collide equation Shape 'A\nN dynamicload\n' Shape \
  "generated file $root/c-equation/out/Shape.h would be written for class Shape and for the product-line interface Shape"
collide dots p 'A\nN bindingunit a.b\nM bindingunit a_b\n' Point \
  "generated file $root/c-dots/out/a_b.h would be written for binding unit a.b and for binding unit a_b"
# Units whose names end alike write files of their own and are made by
# their identifiers: no clash.
dir="$root/c-last"
mkdir -p "$dir/A" "$dir/N" "$dir/M"
printf 'A\nN bindingunit x.net\nM bindingunit y.net\n' > "$dir/p.equation"
printf 'class Point {\npublic:\n  int v;\n};\n' > "$dir/A/Point.h"
text=$(cd "$dir" && timeout 20 "$tvexa" "-o=$dir/out" p 2>&1)
check "units ending alike: exit code" 0 "$?"
check "units ending alike: no error" "" "$(printf '%s\n' "$text" | grep error)"
exit $fail
