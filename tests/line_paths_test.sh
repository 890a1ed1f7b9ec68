#!/usr/bin/env bash
# End-to-end check of paths in "#line" directives: a source folder whose
# name holds a line break and a quote, with a feature folder named with a
# quote, composes into C++ that compiles, and no part of a path becomes a
# line of code.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

src="$root/src"$'\n'"#error injected \"x"
mkdir -p "$src/Base" "$src/Add\"q"
# The definition after the class goes into the generated Point.cpp.
cat > "$src/Base/Point.h" <<'X'
class Point {
public:
  int x();
};
int Point::x() { return 1; }
X
cat > "$src/Add\"q/Point.h" <<'X'
refines class Point {
public:
  int y() { return 2; }
};
X
printf 'Base\nAdd"q\n' > "$src/p.equation"
cat > "$root/main.cpp" <<'X'
#include <cstdio>
#include "Point.h"
int main() { Point p; std::printf("%d %d\n", p.x(), p.y()); }
X

out="$root/out"
(cd "$src" && timeout 20 "$vexa" -gpp "-o=$out" p > "$root/log.txt" 2>&1)
rc=$?
check "exit code" 0 "$rc"
[ "$rc" = 0 ] || cat "$root/log.txt"

# The folder as a literal: quotes get a backslash, the line break is \012.
lit="$root/src\\012#error injected \\\"x"
check "header's first directive" "#line 1 \"$lit/Base/Point.h\"" "$(grep -m1 '^#line' "$out/Point.h")"
grep -qF "#line 1 \"$lit/Add\\\"q/Point.h\"" "$out/Point.h" || { echo "FAIL: directive of Add\"q"; fail=1; }
check "source's first directive" "\"$lit/Base/Point.h\"" "$(grep -m1 '^#line' "$out/Point.cpp" | sed 's/^#line [0-9]* //')"
check "no injected line" "" "$(cat "$out/Point.h" "$out/Point.cpp" | grep -v '^//' | grep -e '^#error' -e '^ *x/')"

if g++ -std=c++17 -Wall -Wextra -I"$out" -o "$root/main" "$root/main.cpp" "$out/Point.cpp" 2> "$root/gcc.txt"; then
  check "g++ warnings" "" "$(cat "$root/gcc.txt")"
  check "program output" "1 2" "$("$root/main")"
else
  echo "FAIL: composed code does not compile"; cat "$root/gcc.txt"; fail=1
fi

exit $fail
