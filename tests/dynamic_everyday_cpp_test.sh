#!/usr/bin/env bash
# Everyday C++ in a class split over binding units, composed with the
# shipped templates and run-time classes (the build puts them beside vexa):
# a const method is called through the delegation interface, and a
# refinement that names a parameter differently from the introduction
# (or leaves it unnamed) shares one decorator method with it. The product
# builds with -Wall -Wextra -Werror and prints what the C++ means. A member
# template cannot be virtual, so no layer could be reached through it: it
# is an error at its declaration, not a method that calls itself; so is a
# static method defined in several units, a layer's use of a data member
# that only another unit declares, and a
# class template split over units, whose layers no factory could make.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"
export VEXA_HOME="$(dirname "$vexa")/library"
src="$root/src"
mkdir -p "$src/A" "$src/B" "$src/C"
cat > "$src/A/T.h" <<'X'
class T {
public:
  T() : x(1) {}
  int get() const { return x; }
  int f(int a) { return a + x; }
  int g(int) { return 10; }
  int x;
};
X
printf 'refines class T {\npublic:\n  int f(int b) { return super::f(b) * 2; }\n};\n' > "$src/B/T.h"
printf 'refines class T {\npublic:\n  int g(int c) { return super::g(c) + c; }\n};\n' > "$src/C/T.h"
# A source that names PlCreate gets the layer creation code.
printf 'class Use {\npublic:\n  Feature* line() { delete PlCreate("base"); return PlCreateAll(); }\n};\n' > "$src/A/Use.h"
cat > "$src/A/main.cpp" <<'X'
#include <cstdio>
#include "PlCreate.h"
#include "T.h"
#include "Use.h"
int main() {
  Use use;
  Feature* line = use.line();
  p& spl = static_cast<p*>(line)->GetFinal();
  T* t = spl.New_T();
  const T& c = *t;
  std::printf("%d %d %d\n", c.get(), t->f(2), t->g(5));
  delete t;
  delete line;
}
X
printf 'A\nvexadk.DynamicLayers\nB dynamicload\nC bindingunit cu\n' > "$src/p.equation"
(cd "$src" && timeout 20 "$vexa" -gpp "-o=$root/out" p > "$root/log.txt" 2>&1)
check "exit code" 0 "$?"
check "one decorator method each" "1 1 1" \
  "$(for m in 'int get()' 'int f(' 'int g('; do grep -c "virtual $m" "$root/out/T.h"; done | tr '\n' ' ' | sed 's/ $//')"
if g++ -std=c++17 -Wall -Wextra -Werror -I"$root/out" -o "$root/prog" "$root/out"/*.cpp 2> "$root/gcc.txt"; then
  # get: A's x; f(2): B's (2 + 1) * 2; g(5): C's 10 + 5.
  check "program output" "1 6 15" "$("$root/prog")"
else
  echo "FAIL: the product does not compile"; head -20 "$root/gcc.txt"; fail=1
fi

mkdir -p "$root/tsrc/A" "$root/tsrc/B"
printf 'class T {\npublic:\n  template <class U> U same(U u) { return u; }\n};\n' > "$root/tsrc/A/T.h"
printf 'refines class T {\npublic:\n  int h() { return 1; }\n};\n' > "$root/tsrc/B/T.h"
printf 'A\nvexadk.DynamicLayers\nB dynamicload\n' > "$root/tsrc/p.equation"
(cd "$root/tsrc" && timeout 20 "$vexa" -gpp "-o=$root/tout" p > "$root/tlog.txt" 2>&1)
check "member template: exit code" 1 "$?"
check "member template: error" \
  "$root/tsrc/A/T.h(3) : error: member template 'same' of class 'T' cannot be called through the layers of a class split over binding units" \
  "$(grep error "$root/tlog.txt")"

# A static method defined in several units has no object whose layers
# could decide which definition answers: an error at its declaration,
# rather than an interface method with a parameter the program's calls
# do not pass. (One defined in a single unit keeps its signature, see
# tests/dynamic_products_test.sh.)
mkdir -p "$root/ssrc/A" "$root/ssrc/B"
printf 'class T {\npublic:\n  int f() { return 1; }\n  static int twice(int a) { return 2 * a; }\n};\n' > "$root/ssrc/A/T.h"
printf 'refines class T {\npublic:\n  static int twice(int a) { return super::twice(a) + 1; }\n};\n' > "$root/ssrc/B/T.h"
printf 'A\nvexadk.DynamicLayers\nB dynamicload\n' > "$root/ssrc/p.equation"
(cd "$root/ssrc" && timeout 20 "$vexa" -gpp "-o=$root/sout" p > "$root/slog.txt" 2>&1)
check "static method: exit code" 1 "$?"
check "static method: error" \
  "$root/ssrc/A/T.h(4) : error: static method 'twice' of class 'T' cannot be called through the layers of a class split over binding units: it has no object whose layers would answer, and it is defined in several binding units" \
  "$(grep error "$root/slog.txt")"
# A class template split over binding units: an error at the class,
# exit code 1, nothing of the class written.
mkdir -p "$root/csrc/A" "$root/csrc/B"
printf 'template <class X>\nclass T {\npublic:\n  X f() { return X(); }\n};\n' > "$root/csrc/A/T.h"
printf 'refines class T {\npublic:\n  int g() { return 1; }\n};\n' > "$root/csrc/B/T.h"
printf 'A\nvexadk.DynamicLayers\nB dynamicload\n' > "$root/csrc/p.equation"
(cd "$root/csrc" && timeout 20 "$vexa" -gpp "-o=$root/cout" p > "$root/clog.txt" 2>&1)
check "class template: exit code" 1 "$?"
check "class template: error" \
  "$root/csrc/A/T.h(2) : error: class template 'T' cannot be split over binding units: its layers could not be made by the product line" \
  "$(grep error "$root/clog.txt")"
check "class template: nothing of T written" "" "$(cd "$root/cout" && ls T.h T__* 2>/dev/null; grep -l New_T ./*.h)"
# A layer that uses a data member only another unit declares: an error at
# the use naming the member and the declaring unit, exit code 1, nothing
# of the class written. A parameter, a local of that name and another
# object's member are no such use.
mkdir -p "$root/msrc/A" "$root/msrc/B"
printf 'class T {\npublic:\n  int get() { return count; }\n  int count = 0;\n};\n' > "$root/msrc/A/T.h"
printf 'refines class T {\npublic:\n  int a(int count) { return count; }\n  int b() { int count = 2; return count; }\n  int e() { const int* count = nullptr; return count ? 1 : 0; }\n  int c(T& t) { return t.count; }\n  void d(int n) {\n    this->count += n;\n  }\n};\n' > "$root/msrc/B/T.h"
printf 'A\nvexadk.DynamicLayers\nB dynamicload\n' > "$root/msrc/p.equation"
(cd "$root/msrc" && timeout 20 "$vexa" -gpp "-o=$root/mout" p > "$root/mlog.txt" 2>&1)
check "foreign member: exit code" 1 "$?"
check "foreign member: error" \
  "$root/msrc/B/T.h(8) : error: data member 'count' of class 'T' is declared only in binding unit base: the layer of unit B cannot use it" \
  "$(grep error "$root/mlog.txt")"
check "foreign member: nothing of T written" "" "$(cd "$root/mout" && ls T.h T__* 2>/dev/null; grep -l New_T ./*.h)"
exit $fail
