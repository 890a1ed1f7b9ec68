#!/usr/bin/env bash
# The Shape example of the header writer: feature A introduces Shape (with
# an include of Color.h before the class and draw() defined in it), feature
# B refines draw(), calling super::draw(). With the namespace Shapes the
# header is compared with the text the layout rules give, line by line;
# no Shape.cpp is written. The header compiles and runs, and an error in
# B's layer is reported by g++ at B's line.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"
src="$root/src"
out="$root/out"
mkdir -p "$src/A" "$src/B"
printf 'A\nB\n' > "$src/shapes.equation"
printf 'class Color {\npublic:\n  int value;\n};\n' > "$src/A/Color.h"
printf '#include "Color.h"\nclass Shape {\npublic:\n  Color color;\n  virtual void draw() { }\n};\n' > "$src/A/Shape.h"
printf 'refines class Shape {\npublic:\n  void draw() { super::draw(); }\n};\n' > "$src/B/Shape.h"

(cd "$src" && timeout 20 "$vexa" -gpp -namespace=Shapes "-o=$out" shapes > "$root/log.txt" 2>&1)
check "exit code" 0 "$?"
# Guard; each layer's text before its class (A's with the directive for
# its line 1); the includes; the namespace; A's head; A's body with draw()
# now the inline A_draw(); B's body whose super call reads A_draw() and
# whose draw() stays virtual, as A introduced it; A's
# class end; the namespace and guard ends.
expected="#ifndef Shape_h__included
#define Shape_h__included

//Layer A


#line 1 \"$src/A/Shape.h\"
#include \"Color.h\"

//Layer B
#include \"Color.h\"
namespace Shapes{

#line 2 \"$src/A/Shape.h\"
class Shape {
//**** Layer A ****
#line 2 \"$src/A/Shape.h\"

public:
  Color color;
  inline void A_draw() { }

//**** Layer B ****
#line 1 \"$src/B/Shape.h\"

public:
  virtual void draw() { A_draw(); }

#line 6 \"$src/A/Shape.h\"
};

} //end namespace Shapes

#endif //Shape_h__included"
check "Shape.h" "$expected" "$(cat "$out/Shape.h")"
[ -e "$out/Shape.cpp" ] && { echo "FAIL: Shape.cpp written"; fail=1; }

printf '#include "Shape.h"\n#include <cstdio>\nint main() { Shapes::Shape s; s.draw(); std::puts("drawn"); }\n' > "$root/main.cpp"
if g++ -std=c++17 -Wall -I"$out" -o "$root/main" "$root/main.cpp" 2> "$root/gcc.txt"; then
  check "program" "drawn" "$("$root/main")"
else
  echo "FAIL: composed header does not compile"; cat "$root/gcc.txt"; fail=1
fi

# An error in B's layer points at B's source line.
printf 'refines class Shape {\npublic:\n  void draw() {\n    missing(); super::draw(); }\n};\n' > "$src/B/Shape.h"
(cd "$src" && timeout 20 "$vexa" -gpp -namespace=Shapes "-o=$out" shapes > "$root/log.txt" 2>&1)
if g++ -std=c++17 -I"$out" -c -o "$root/main.o" "$root/main.cpp" 2> "$root/gcc.txt"; then
  echo "FAIL: the error was not seen"; fail=1
else
  grep -q "^$src/B/Shape.h:4:" "$root/gcc.txt" || { echo "FAIL: error not at B/Shape.h:4"; cat "$root/gcc.txt"; fail=1; }
fi
exit $fail
