#!/usr/bin/env bash
# Edge cases of static composition, end to end. One product refines a
# method in three features (A_m, B_m, m), chains constructors (with the
# initializers of the earlier one moved and super(w) dropped) and
# destructors, calls super for a method without an earlier definition
# (the first base class, written on a refinement and moved to the printed
# head) and has a refinement with adjacent braces; it is compiled and run.
# Then: "__forceinline" without -gpp, no directives with -noline, an
# include inside a class body with a namespace, and a jak module written as
# .java with "//#line" and "throws"; super to the base of the first module
# and a class Cfoo of the module foo included as foo's header.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"
has() {  # name, file, fixed text
  grep -qF -- "$3" "$2" || { echo "FAIL: $1: no '$3' in $2"; fail=1; }
}
src="$root/src"
mkdir -p "$src/A" "$src/B" "$src/C" "$src/D"
printf 'A\nB\nC\nD\n' > "$src/p.equation"
cat > "$src/A/Base.h" <<'X'
#include <cstdio>
class Base {
public:
  virtual ~Base() { }
  virtual int m(int x) { return x; }
  void hello() { std::printf("Base hello\n"); }
};
X
cat > "$src/A/Shape.h" <<'X'
#include <cstdio>
class Shape {
public:
  Shape(int w) : width(w) { std::printf("A make %d\n", width); }
  ~Shape() { std::printf("A drop\n"); }
  int width;
  int m(int x) override { return x + 1; }
  void hello() { super::hello(); }
};
X
cat > "$src/B/Shape.h" <<'X'
#include <cstdio>
refines class Shape : public Base {
public:
  Shape(int w) : super(w), height(2 * w) { std::printf("B make %d\n", height); }
  ~Shape() { std::printf("B drop\n"); }
  int height;
  int m(int x) override { return super::m(x) * 10; }
};
X
cat > "$src/C/Shape.h" <<'X'
refines class Shape {
public:
  int m(int x) override { return super::m(x) + 3; }
};
X
printf 'refines class Shape {};\n' > "$src/D/Shape.h"
cat > "$src/A/main.cpp" <<'X'
#include <cstdio>
#include "Shape.h"
int main() {
  {
    Shape s(3);
    std::printf("m %d\n", s.m(1));
    s.hello();
    Base& b = s;
    std::printf("virtual m %d\n", b.m(1));
  }
  return 0;
}
X

out="$root/out"
(cd "$src" && timeout 20 "$vexa" -gpp "-o=$out" p > "$root/log.txt" 2>&1)
check "exit code" 0 "$?"
h="$out/Shape.h"
# A's body does not use w once its initializer moved: the name is a comment.
has "earlier constructor" "$h" "inline void A_Shape(int /*w*/)"
has "earlier destructor" "$h" "inline void A_Shape_destructor()"
has "first definition" "$h" "inline int A_m(int x)"
has "second definition" "$h" "inline int B_m(int x)"
has "second calls first" "$h" "return A_m(x) * 10;"
has "final calls second" "$h" "return B_m(x) + 3;"
has "constructor chain" "$h" "$(printf '{\n\tA_Shape(w);')"
has "destructor chain" "$h" "$(printf '\tA_Shape_destructor();\n')"
# The moved initializers stand in the members' declaration order (A's
# width before B's height), as C++ runs them.
check "initializers moved, in declaration order" "Shape(intw):width(w),height(2*w){" \
  "$(sed -n '/Shape(int w) :/,/height(2 \* w) {/p' "$h" | grep -v '^#line' | tr -d ' \t\n')"
# The copied specifier keeps its position in B's file.
check "base moved to the head" "class Shape : 
#line 2 \"$src/B/Shape.h\"
public Base
#line 2 \"$src/A/Shape.h\"
{" "$(grep -A4 -F 'class Shape' "$h")"
has "super to the base" "$h" "Base::hello();"
check "override left on the helpers" "" "$(grep -E '(A|B)_m\(int x\) *override' "$h")"
check "super initializer" "" "$(grep -F 'super(' "$h")"
check "adjacent braces: only the comment" "#line 9 \"$src/A/Shape.h\"" \
  "$(grep -A1 -F '//**** Layer D ****' "$h" | tail -1)"
if g++ -std=c++17 -Wall -Wno-reorder -I"$out" -o "$root/product" "$out"/*.cpp 2> "$root/gcc.txt"; then
  check "program" "A make 3
B make 6
m 23
Base hello
virtual m 23
B drop
A drop" "$("$root/product")"
else
  echo "FAIL: product does not compile"; cat "$root/gcc.txt"; fail=1
fi

(cd "$src" && timeout 20 "$vexa" "-o=$root/msvc" p > /dev/null 2>&1)
has "without gpp" "$root/msvc/Shape.h" "__forceinline void A_Shape(int /*w*/)"
(cd "$src" && timeout 20 "$vexa" -gpp -noline "-o=$root/noline" p > /dev/null 2>&1)
check "noline" "0" "$(cat "$root/noline/"*.h | grep -c '#line')"

# An include inside the class text is printed outside the namespace; a
# jak module becomes a .java file.
mkdir -p "$src/N" "$src/J"
printf 'N\nJ\n' > "$src/q.equation"
printf 'class Panel {\npublic:\n#include "panel.inc"\n  int x;\n};\n' > "$src/N/Panel.h"
printf 'class Point {\n  void f() throws E { }\n}\n' > "$src/J/Point.jak"
(cd "$src" && timeout 20 "$vexa" -namespace=Shapes "-o=$root/q" q > "$root/q.txt" 2>&1)
check "namespace: exit code" 0 "$?"
# The directive runs to the line break after it, indentation included.
check "include outside the namespace" "} //end namespace Shapes

#line 3 \"$src/N/Panel.h\"
#include \"panel.inc\"
  namespace Shapes{" "$(grep -B3 -A1 -F '#include "panel.inc"' "$root/q/Panel.h")"
j="$root/q/Point.java"
has "java file" "$j" "//#line 1 \"$src/J/Point.jak\""
has "throws" "$j" "void f() throws E { }"
check "java: no guard" "" "$(grep -e '#ifndef' -e 'namespace' "$j")"

# super::m() without an earlier definition in a class whose first module
# derives from Base calls Base::m(); a class Cfoo written in the module foo
# and held by value is included as foo's header.
mkdir -p "$src/R" "$src/S"
printf 'R\nS\n' > "$src/r.equation"
printf 'class Base {\npublic:\n  int m() { return 4; }\n};\n' > "$src/R/Base.h"
printf 'class Cfoo {\npublic:\n  Cfoo() : v(7) { }\n  int v;\n};\n' > "$src/R/foo.h"
cat > "$src/R/Item.h" <<'X'
class Item : public Base {
public:
  Cfoo part;
  int m() { return super::m() + part.v; }
  inline int k() { return 1; }
};
X
printf 'refines class Item {\npublic:\n  int n() { return 2 * m() + k(); }\n  int k() { return super::k() + 1; }\n};\n' > "$src/S/Item.h"
printf '#include <cstdio>\n#include "Item.h"\nint main() { Item i; std::printf("%%d %%d\\n", i.m(), i.n()); }\n' > "$src/S/main.cpp"
(cd "$src" && timeout 20 "$vexa" -gpp "-o=$root/r" r > "$root/r.txt" 2>&1)
check "r: exit code" 0 "$?"
has "super to the first module's base" "$root/r/Item.h" "int m() { return Base::m() + part.v; }"
has "Cfoo as foo's header" "$root/r/Item.h" '#include "foo.h"'
has "base class header" "$root/r/Item.h" '#include "Base.h"'
# The inline written on the earlier definition is the one inline.
has "written inline kept once" "$root/r/Item.h" "  inline int R_k() { return 1; }"
if g++ -std=c++17 -Wall -I"$root/r" -o "$root/r/product" "$root/r"/*.cpp 2> "$root/gcc.txt"; then
  check "r: program" "11 24" "$("$root/r/product")"
else
  echo "FAIL: r does not compile"; cat "$root/gcc.txt"; fail=1
fi
exit $fail
