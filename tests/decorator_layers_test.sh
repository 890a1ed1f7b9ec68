#!/usr/bin/env bash
# Decorator layers. A class whose modules lie in several binding units is
# composed into one layer class per unit, deriving from the class's
# decorator base, behind a delegation interface made from the template
# "DelegationInterface" that the test writes beside a copy of vexa (every
# mark of the template's row in it, so that a missed or misordered
# replacement shows).
#   main: a static A and a dynamicload net.remote share Shape: both layer
#     headers and the interface header, compared whole; calls go to the
#     final object, super across units goes down the chain, new of a
#     layered class asks the product line (in a class with one class file
#     too), declarations are cleaned word by word, unnamed parameters get
#     names; the statistics count the refinement across units; the layers
#     and the interface pass g++ -fsyntax-only.
#   chain: A(grp) B(Bv) C(grp) refine Mix::m: B's method is named after
#     A's, C's super call goes through the final object; the unit grp
#     (two features) is one layer; the chain, linked by hand, runs A, B, C
#     in order. A composed base leaves the layer head for the interface
#     (the first layered one is <BASE_NAME>), a plain base written on the
#     unit's second module reaches the printed head. With the equation
#     entry for run-time adaptation the <IF_STORE_OBJECTS> line is active.
#   switch: a switched-off layer method falls back to the layer below
#     (an unnamed parameter named for the call), a switched-off layer
#     constructor returns; a super call with nothing below warns; a member
#     of a class that takes part in the product line gets "spl".
set -u
. "$(dirname "$0")/test_lib.sh" "$1"
# The test's templates (tests/templates), each with every mark of its row.
bin=$(dirname "$(with_templates bin)")
# What the product line and the library would give: the product-line
# type of each equation, and Class.
stubs="$root/stubs"
mkdir -p "$stubs"
printf '#pragma once\nclass Class {};\n' > "$stubs/Class.h"
printf '#pragma once\nclass Feature {\npublic:\n  void* final = 0;\n  void* super_layer = 0;\n};\n' > "$stubs/Feature.h"
printf '#pragma once\nclass Tag {};\n' > "$stubs/Tag.h"
printf '#pragma once\nclass Shape;\nclass p {\npublic:\n  Shape* New_Shape(int w = 0);\n};\n' > "$stubs/p.h"
printf '#pragma once\nclass chain {};\n' > "$stubs/chain.h"
cp "$stubs/chain.h" "$stubs/store.h"

src="$root/src"
mkdir -p "$src/A" "$src/net/remote"
printf 'A\nnet.remote dynamicload\n' > "$src/p.equation"
cat > "$src/A/Shape.h" <<'X'
class Shape {
public:
  Shape(int w = 0) : width(w) { if (w < 0) spare = new Shape(0); }
  virtual void draw() { }
  int inlineSize() { return width; }
  int staticTotal() { return width + 1; }
  int width;
  Shape* spare;
};
X
cat > "$src/A/Maker.h" <<'X'
class Maker {
public:
  Maker() { first = new Shape(1); }
  Shape* make() { return new Shape(2); }
  Shape* first;
};
X
cat > "$src/net/remote/Shape.h" <<'X'
refines class Shape {
public:
  void draw() { super::draw(); }
  void paint() { draw(); this->draw(); }
  int inlineSize() { return super::inlineSize() + 1; }
  void set(int, int h) { if (h) paint(); }
  Shape* copy() { return new Shape; }
private:
  int secret() { return 2; }
public:
  int useSecret() { return secret(); }
private:
  int hidden;
};
X
out="$root/out"
(cd "$src" && timeout 20 "$bin/vexa" -noline "-o=$out" p > "$root/log.txt" 2>&1)
check "main: exit code" 0 "$?"
log=$(cat "$root/log.txt")
check "main: no error" "" "$(grep -i error "$root/log.txt")"
check "main: decorator methods considered" "vexa : info: not found: void draw()
vexa : info: not found: int inlineSize()
vexa : info: not found: int staticTotal()
vexa : info: already there: void draw()
vexa : info: not found: void paint()
vexa : info: already there: int inlineSize()
vexa : info: not found: void set(int _arg1, int h)
vexa : info: not found: Shape* copy()
vexa : info: not found: int useSecret()" "$(grep -e 'not found: ' -e 'already there: ' "$root/log.txt")"
check "main: statistics" "*** 13 methods (8 inlined), 2 extensions (0 inlined)" "$(grep '^\*\*\* .*methods' "$root/log.txt")"

check "main: Shape__base.h" '#ifndef Shape__base_h__included
#define Shape__base_h__included

//Layer A
#include "Shape.h"
class Shape__base : public Shape__Decorator {
//**** Layer A ****
public:
  Shape__base([[maybe_unused]] Shape* pFinal, [[maybe_unused]] p& spl, int w = 0) : width(w) { if (w < 0) spare = spl.New_Shape(0); }
  virtual void draw() { }
  int inlineSize() { return width; }
  int staticTotal() { return width + 1; }
  int width;
  Shape* spare;
};
#endif //Shape__base_h__included' "$(cat "$out/Shape__base.h")"

check "main: Shape__net_remote.h" '#ifndef Shape__net_remote_h__included
#define Shape__net_remote_h__included

//Layer net.remote
#include "Shape.h"
class Shape__net_remote : public Shape__Decorator {
//**** Layer net.remote ****
public:
  void draw() { super->draw(); }
  void paint() { this->final->draw(); this->final->draw(); }
  int inlineSize() { return super->inlineSize() + 1; }
  void set(int, int h) { if (h) this->final->paint(); }
  Shape* copy() { return GetSPL().New_Shape(); }
private:
  int secret() { return 2; }
public:
  int useSecret() { return secret(); }
private:
  int hidden;

public: Shape__net_remote([[maybe_unused]] Shape* pFinal, [[maybe_unused]] p& spl, [[maybe_unused]] int w) {}
Shape__net_remote([[maybe_unused]] Shape* pFinal, [[maybe_unused]] p& spl) {}
};
#endif //Shape__net_remote_h__included' "$(cat "$out/Shape__net_remote.h")"

tab=$(printf '\t')
check "main: Shape.h" "#ifndef Shape_h_h__included
#define Shape_h_h__included

// interface Shape of Shape
#include \"p.h\"
#include \"Class.h\"

//<IF_BASE>// layered base <BASE_NAME>
// no layered base
class p;
class Shape : public Class {
public:
  virtual ~Shape() {}
  virtual Shape* GetSuper_Shape() = 0;
${tab}virtual void draw() { if (Shape* below = GetSuper_Shape()) return below->draw(); throw (const char*)\"missing method implementation: Shape::draw\"; }
${tab}virtual int inlineSize() { if (Shape* below = GetSuper_Shape()) return below->inlineSize(); throw (const char*)\"missing method implementation: Shape::inlineSize\"; }
${tab}virtual int staticTotal() { if (Shape* below = GetSuper_Shape()) return below->staticTotal(); throw (const char*)\"missing method implementation: Shape::staticTotal\"; }
${tab}virtual void paint() { if (Shape* below = GetSuper_Shape()) return below->paint(); throw (const char*)\"missing method implementation: Shape::paint\"; }
${tab}virtual void set(int _arg1, int h) { if (Shape* below = GetSuper_Shape()) return below->set(_arg1,h); throw (const char*)\"missing method implementation: Shape::set\"; }
${tab}virtual Shape* copy() { if (Shape* below = GetSuper_Shape()) return below->copy(); throw (const char*)\"missing method implementation: Shape::copy\"; }
${tab}virtual int useSecret() { if (Shape* below = GetSuper_Shape()) return below->useSecret(); throw (const char*)\"missing method implementation: Shape::useSecret\"; }
};
class Shape__Decorator : public Shape {
public:
  Shape* final = nullptr;
  Shape* super = nullptr;
  p* splObject = nullptr;
  Shape* GetSuper_Shape() override { return super; }
  p& GetSPL() { return *splObject; }
//<IF_STORE_OBJECTS>  static int stored;
};


#endif //Shape_h_h__included" "$(cat "$out/Shape.h")"

# A class with one class file makes a layered class through the product
# line too, with the constructor's own parameter in its constructor.
check "main: new in a class with one class file" "  Maker([[maybe_unused]] p& spl) { first = spl.New_Shape(1); }
  Shape* make() { return GetSPL().New_Shape(2); }" "$(grep -e 'New_Shape' "$out/Maker.h")"

for header in Shape.h Shape__base.h Shape__net_remote.h; do
  g++ -std=c++17 -Wall -Wextra -fsyntax-only -I"$stubs" -I"$out" -x c++ "$out/$header" 2> "$root/gcc.txt" ||
    { echo "FAIL: main: $header does not compile"; cat "$root/gcc.txt"; fail=1; }
done

# ---- chain: A(grp) B(Bv) C(grp) --------------------------------------
src="$root/chain"
mkdir -p "$src/Au" "$src/Bv" "$src/Cu" "$src/MetaLevelProgram/MOP/RuntimeAdapt"
printf 'Au bindingunit grp\nBv dynamicload\nCu bindingunit grp\n' > "$src/chain.equation"
printf 'Au bindingunit grp\nBv dynamicload\nCu bindingunit grp\nMetaLevelProgram.MOP.RuntimeAdapt\n' > "$src/store.equation"
cat > "$src/Au/Mix.h" <<'X'
class Mix {
public:
  Mix() : base(1) { }
  virtual int m() { return base; }
  int base;
};
X
printf 'refines class Mix {\npublic:\n  int m() { return super::m() * 10; }\n};\n' > "$src/Bv/Mix.h"
printf 'refines class Mix {\npublic:\n  Mix() { }\n  int m() { return super::m() + 5; }\n};\n' > "$src/Cu/Mix.h"
printf 'class Other {\npublic:\n  int o() { return 3; }\n};\n' > "$src/Au/Other.h"
printf '#include "Tag.h"\nclass Part : protected Other, public Mix {\npublic:\n  int p() { return 0; }\n};\n' > "$src/Au/Part.h"
printf 'refines class Part {\npublic:\n  int o() { return super::o(); }\n};\n' > "$src/Bv/Part.h"
printf 'refines class Part : public Tag {\npublic:\n  int q() { return p(); }\n};\n' > "$src/Cu/Part.h"
out="$root/out-chain"
(cd "$src" && timeout 20 "$bin/vexa" -noline "-o=$out" chain > "$root/log.txt" 2>&1)
check "chain: exit code" 0 "$?"
check "chain: no error" "" "$(grep -i -e error -e warning "$root/log.txt")"
check "chain: decorator methods of Mix" "vexa : info: not found: int Au_m()
vexa : info: already there: int Au_m()
vexa : info: not found: int m()" "$(grep -e 'Au_m()' -e 'int m()' "$root/log.txt")"
check "chain: the layers of Mix" "Mix.h
Mix__Bv.h
Mix__grp.h" "$(cd "$out" && ls Mix*)"
# A's constructor is the unit's earlier one: a method now, called with the
# final and product-line objects by C's, which has A's initializers. A's m
# is refined in its unit (prefixed); B's is named after A's, and calls it
# below; C's calls it on the final object.
check "chain: Mix__grp.h" '#ifndef Mix__grp_h__included
#define Mix__grp_h__included

//Layer Au
//Layer Cu
#include "Mix.h"
class Mix__grp : public Mix__Decorator {
//**** Layer Au ****
public:
  void Au_Mix__grp([[maybe_unused]] Mix* pFinal, [[maybe_unused]] chain& spl)   { }
  virtual int Au_m() { return base; }
  int base;

//**** Layer Cu ****
public:
  Mix__grp([[maybe_unused]] Mix* pFinal, [[maybe_unused]] chain& spl) : base(1) {
	Au_Mix__grp(pFinal, spl); }
  int m() { return final->Au_m() + 5; }
};
#endif //Mix__grp_h__included' "$(cat "$out/Mix__grp.h")"
check "chain: Mix__Bv.h body" '  int Au_m() { return super->Au_m() * 10; }

public: Mix__Bv([[maybe_unused]] Mix* pFinal, [[maybe_unused]] chain& spl) {}' "$(sed -n '/^public:$/,/^};/p' "$out/Mix__Bv.h" | sed '1d;$d')"
check "chain: Mix.h methods" "${tab}virtual int Au_m() { if (Mix* below = GetSuper_Mix()) return below->Au_m(); throw (const char*)\"missing method implementation: Mix::Au_m\"; }
${tab}virtual int m() { if (Mix* below = GetSuper_Mix()) return below->m(); throw (const char*)\"missing method implementation: Mix::m\"; }" "$(grep "^$tab" "$out/Mix.h")"
check "chain: Mix.h without stored objects" "//<IF_STORE_OBJECTS>  static int stored;" "$(grep stored "$out/Mix.h")"

# Part: both composed bases leave the head for the interface, with their
# access words; Mix (layered) is the base the template names. Tag, written
# on C's head, reaches A's printed one. B's super call without an earlier
# definition calls the class's first base; C's call of A's p goes to the
# final object.
check "chain: Part__grp head" "class Part__grp  : public Part__Decorator , public Tag{" "$(grep '^class' "$out/Part__grp.h")"
check "chain: Part layers" "  int q() { return this->final->p(); }
  int o() { return Other::o(); }" "$(grep -h -e 'int q' -e 'int o' "$out/Part__grp.h" "$out/Part__Bv.h")"
# The template's includes: the product-line type, then the bases in order;
# the layers' own includes follow.
check "chain: Part.h includes" '#include "chain.h"
#include "Other.h"
#include "Mix.h"' "$(grep '^#include' "$out/Part.h" | head -3)"
check "chain: Part.h bases" '// layered base Mix
//<IF_!BASE>// no layered base
class chain;
class Part : protected Other, public Mix {' "$(sed -n '/layered base/,/^class Part /p' "$out/Part.h")"

for header in Mix.h Mix__grp.h Mix__Bv.h Part.h Part__grp.h Part__Bv.h; do
  g++ -std=c++17 -Wall -Wextra -fsyntax-only -I"$stubs" -I"$out" -x c++ "$out/$header" 2> "$root/gcc.txt" ||
    { echo "FAIL: chain: $header does not compile"; cat "$root/gcc.txt"; fail=1; }
done
# The chain linked as the product line would link it: C B A in that order
# of calls, A's value first.
cat > "$root/chain_main.cpp" <<'X'
#include <cstdio>
#include "Mix__Bv.h"
#include "Mix__grp.h"
int main() {
  chain spl;
  Mix__Bv* top = new Mix__Bv(nullptr, spl);
  Mix__grp* below = new Mix__grp(top, spl);
  top->final = top;
  top->super = below;
  below->final = top;
  std::printf("%d\n", top->m());
  delete below;
  delete top;
}
X
if g++ -std=c++17 -Wall -I"$stubs" -I"$out" -o "$root/chain_main" "$root/chain_main.cpp" 2> "$root/gcc.txt"; then
  check "chain: runs A, B, C" "15" "$("$root/chain_main")"
else
  echo "FAIL: chain: the chain does not build"; cat "$root/gcc.txt"; fail=1
fi
out="$root/out-store"
(cd "$src" && timeout 20 "$bin/vexa" -noline "-o=$out" store > "$root/log.txt" 2>&1)
check "store: exit code" 0 "$?"
check "store: stored objects" "  static int stored;" "$(grep stored "$out/Mix.h")"

# ---- switch: a configured dynamic feature ----------------------------
src="$root/switch"
# The configuration feature (empty here) stands in for the library's.
mkdir -p "$src/Base" "$src/Sw" "$src/DynConditionalConfig"
printf 'Base\nSw dynamicload SwOn\nDynConditionalConfig\n' > "$src/sw.equation"
printf 'class Box {\npublic:\n  Box(int w) : c() { }\n  virtual int size(int, int d) { return d; }\n  Counter c;\n};\n' > "$src/Base/Box.h"
# Counter makes a Box, so it takes part in the product line: a layer's
# member of it is handed the product-line object.
printf 'class Counter {\npublic:\n  Box* make() { return new Box(1); }\n};\n' > "$src/Base/Counter.h"
cat > "$src/Sw/Box.h" <<'X'
refines class Box {
public:
  Box(int w) { }
  int size(int, int d) { return super::size(0, d) + 1; }
  void lost() { }
};
X
out="$root/out-switch"
(cd "$src" && timeout 20 "$bin/vexa" -noline "-o=$out" sw > "$root/log.txt" 2>&1)
check "switch: exit code" 0 "$?"
guard='if (! (Config::GetInstance().IsFeatureActive(DynamicFeatureConfig::feature_SwOn)) ) '
check "switch: Box__Sw.h body" "public:
  Box__Sw([[maybe_unused]] Box* pFinal, [[maybe_unused]] sw& spl, int w) {
$tab    $guard{ return; } ; }
  int size(int _arg1, int d) {
$tab    $guard{ return super->size(_arg1,d);  } ; return super->size(0, d) + 1; }
  void lost() {
$tab    ${guard}throw (const char*)\"missing method implementation: lost\"; }" \
  "$(sed -n '/^public:$/,/^};/p' "$out/Box__Sw.h" | sed '$d')"
check "switch: member initializer" "  Box__base([[maybe_unused]] Box* pFinal, [[maybe_unused]] sw& spl, int w) : c(spl) { }" "$(grep 'Box__base(' "$out/Box__base.h")"
check "switch: Config.h in layer and interface" '#include "Config.h"
#include "Config.h"' "$(grep -h Config.h "$out/Box__Sw.h" "$out/Box.h")"
exit $fail
