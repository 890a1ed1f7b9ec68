#!/usr/bin/env bash
# Refined methods whose definitions stand after the class, end to end. They
# are printed into Shape.cpp, so the earlier definitions there become
# ordinary members (not inline, not virtual): the header's methods and
# other sources call them. Feature A defines its constructor and area()
# after the class, B refines both inside the class, C refines area() after
# the class again; an appended main.cpp, another source, calls the class.
# The product is compiled, linked and run.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"
has() {  # name, file, fixed text
  grep -qF -- "$3" "$2" || { echo "FAIL: $1: no '$3' in $2"; fail=1; }
}
src="$root/src"
mkdir -p "$src/A" "$src/B" "$src/C"
printf 'A\nB\nC\n' > "$src/p.equation"
cat > "$src/A/Shape.h" <<'X'
#include <cstdio>
class Shape {
public:
  Shape(int w);
  virtual int area();
  int twice();
  int width;
};
Shape::Shape(int w) : width(w) { std::printf("A make %d\n", width); }
int Shape::area() { return width; }
int Shape::twice() { return 2 * area(); }
X
cat > "$src/B/Shape.h" <<'X'
#include <cstdio>
refines class Shape {
public:
  Shape(int w) { std::printf("B make %d\n", w); }
  int area() { return super::area() + 1; }
};
X
cat > "$src/C/Shape.h" <<'X'
refines class Shape {
public:
  int area();
};
int Shape::area() { return super::area() * 10; }
X
# Line's definitions follow its class on the same line.
printf 'class Line {\npublic:\n  Line();\n  int len();\n}; Line::Line() { } int Line::len() { return 3; }\n' > "$src/A/Line.h"
printf 'refines class Line {\npublic:\n  Line() { }\n  int len() { return super::len() + 1; }\n};\n' > "$src/B/Line.h"
cat > "$src/A/main.cpp" <<'X'
#include <cstdio>
#include "Shape.h"
#include "Line.h"
int main() {
  Shape s(4);
  Line l;
  std::printf("%d %d %d\n", s.area(), s.twice(), l.len());
  return 0;
}
X

out="$root/out"
(cd "$src" && timeout 20 "$vexa" -gpp "-o=$out" p > "$root/log.txt" 2>&1)
check "exit code" 0 "$?"
h="$out/Shape.h"
c="$out/Shape.cpp"
# In the header: A's declarations renamed, `virtual` gone, no inline; B's
# in-class definition is the inline helper between them.
has "earlier constructor declared" "$h" "  void A_Shape(int w);"
has "earlier area declared" "$h" "  int A_area();"
has "B's helper" "$h" "  inline int B_area() { return A_area() + 1; }"
# A's initializers moved to B's constructor, which then calls A_Shape; the
# moved tokens bring their line directive along, so compare without those
# and without blanks.
check "constructor chain with A's initializers" "Shape(intw):width(w){A_Shape(w);" \
  "$(sed -n '/Shape(int w) :/,/A_Shape(w);/p' "$h" | grep -v '^#line' | tr -d ' \t\n')"
check "inline or virtual on A's declarations" "" "$(grep -E '(inline|virtual) [^(]*A_(area|Shape)' "$h")"
# In the source: the earlier definitions are plain members.
has "own header first" "$c" "#include \"Shape.h\""
# Its parameter is used only by the initializer that moved: a comment now.
check "earlier constructor defined" 1 "$(grep -cE '^void Shape::A_Shape\(int /\*w\*/\) +\{ std::printf' "$c")"
has "earlier area defined" "$c" "int Shape::A_area() { return width; }"
has "final area" "$c" "int Shape::area() { return B_area() * 10; }"
check "inline in the source" "" "$(grep -F inline "$c")"
has "same line" "$out/Line.cpp" " void Line::A_Line() { } int Line::A_len() { return 3; }"
if g++ -std=c++17 -Wall -Werror -I"$out" -o "$root/product" "$out"/*.cpp 2> "$root/gcc.txt"; then
  check "program" "A make 4
B make 4
50 100 4" "$("$root/product")"
else
  echo "FAIL: product does not build"; cat "$root/gcc.txt"; fail=1
fi
exit $fail
