#!/usr/bin/env bash
# Run-time feature switches. Features A (configuration name Alpha), Z
# (Zeta) and Twin (Alpha again) refine Shape; the derivative A/Z (a link
# in A's folder) refines it too, Plain has no configuration name. Every
# method of a configured feature gets its guard with the fallback of its
# kind (exact text); the derivative tests both switches in equation order
# (A before Z, though Z comes first in the set of its parents); Config.h is
# included once; Plain's method and the class Other of unconfigured
# features stay as they were. A rerun without changes rewrites nothing;
# two full runs write the same bytes. The product, with the library's
# configuration feature, builds without warnings and switches features
# while it runs. A configuration name that is no C++ identifier fails the
# run at its equation line.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"
library="$(cd "$(dirname "$0")/.." && pwd)/library"
src="$root/src"
mkdir -p "$src/Base" "$src/A" "$src/Z" "$src/AZ" "$src/Plain" "$src/Twin"
printf 'Base\nA Alpha\nZ Zeta\nPlain\nTwin Alpha\nvexadk.DynConditionalConfig\n' > "$src/p.equation"
echo ../AZ > "$src/A/Z.link"
cat > "$src/Base/Shape.h" <<'X'
class Shape {
public:
  Shape(int w) : width(0) { width = w; }
  ~Shape() { }
  int area(int h, int d) { return width * h * d; }
  int width;
};
X
cat > "$src/Base/Other.h" <<'X'
class Other {
public:
  int get() { return 1; }
};
X
cat > "$src/A/Shape.h" <<'X'
refines class Shape {
public:
  Shape(int w) : super(w) { }
  ~Shape() { }
  int area(int h, int d) { return super::area(h, d) + 1; }
  int extra() { return 2; }
};
X
cat > "$src/A/Tool.h" <<'X'
#include <cstdio>
class Tool {
public:
  ~Tool() { std::printf("tool dropped\n"); }
  int use(int n) { return n; }
};
X
printf 'refines class Shape {\npublic:\n  int area(int h, int d) { return super::area(h, d) * 2; }\n};\n' > "$src/AZ/Shape.h"
printf 'refines class Shape {\npublic:\n  int area(int h, int d) { return super::area(h, d) - 1; }\n};\n' > "$src/Plain/Shape.h"
printf 'refines class Shape {\npublic:\n  int extra() { return super::extra() + 10; }\n};\n' > "$src/Twin/Shape.h"
cat > "$src/Base/main.cpp" <<'X'
#include <cstdio>
#include "Config.h"
#include "Other.h"
#include "Shape.h"
#include "Tool.h"
int main() {
  Config& config = Config::GetInstance();
  const char* rounds[] = {"all on", "Zeta off", "Alpha off"};
  for (int k = 0; k < 3; ++k) {
    if (k == 1) config.SetFeatureActive(DynamicFeatureConfig::feature_Zeta, false);
    if (k == 2) {
      config.SetFeatureActive("Zeta", true);
      config.SetFeatureActive("Alpha", false);
    }
    Shape s(3);
    std::printf("%s: area %d", rounds[k], s.area(1, 1));
    try {
      std::printf(" extra %d\n", s.extra());
    } catch (const char* message) {
      std::printf(" %s\n", message);
    }
    Tool tool;
  }
  return Other().get() - 1;
}
X

compose() {  # output folder
  (cd "$src" && VEXA_HOME="$library" timeout 20 "$vexa" -gpp "-o=$1" p > "$1.log" 2>&1)
}
# The guard lines of a header, carriage returns shown as <CR>.
guards() {
  grep -E $'^\t    if \\(! \\(|^\t\t\t && ' "$1" | sed $'s/\r/<CR>/'
}

compose "$root/out"
check "exit code" 0 "$?"
active='Config::GetInstance().IsFeatureActive(DynamicFeatureConfig::feature_'
alpha=$'\t    if (! ('"${active}Alpha)) ) "
check "Shape.h guards" "${alpha}{ Base_Shape(w); return; } ;
${alpha}{ Base_Shape_destructor(); return; } ;
${alpha}{ return Base_area(h,d);  } ;
${alpha}throw (const char*)\"missing method implementation: extra\";
"$'\t    if (! ('"${active}Alpha)<CR>
"$'\t\t\t && '"${active}Zeta)) ) { return A_area(h,d);  } ;
${alpha}{ return A_extra();  } ;" "$(guards "$root/out/Shape.h")"
check "Tool.h guards" "${alpha}{ return; } ;
${alpha}throw (const char*)\"missing method implementation: use\";" "$(guards "$root/out/Tool.h")"
check "Shape.h includes Config once" 1 "$(grep -c '^#include "Config.h"$' "$root/out/Shape.h")"
check "Plain's area unchanged" "  int area(int h, int d) { return A_Z_area(h, d) - 1; }" \
  "$(grep 'A_Z_area(h, d) - 1' "$root/out/Shape.h")"
check "Other untouched" "" "$(grep -E 'Config|IsFeatureActive' "$root/out/Other.h")"
check "one enumerator per name" "feature_Alpha,
feature_Zeta," "$(grep '^feature_' "$root/out/DynamicFeatureConfig.h")"

# A rerun without changes writes nothing (times to the nanosecond).
times() { (cd "$1" && find . -type f ! -name vexa.log.xml -printf '%p %T@\n' | sort); }
before=$(times "$root/out")
compose "$root/out"
check "rerun: exit code" 0 "$?"
check "rerun rewrites nothing" "$before" "$(times "$root/out")"

compose "$root/again"
diff -r -x vexa.log.xml "$root/out" "$root/again" > "$root/diff.txt" || { echo "FAIL: second run differs"; cat "$root/diff.txt"; fail=1; }

if g++ -std=c++17 -Wall -Wextra -Werror -Wno-reorder -I"$root/out" -o "$root/product" "$root/out/main.cpp" 2> "$root/gcc.txt"; then
  check "program" "all on: area 7 extra 12
tool dropped
Zeta off: area 3 extra 12
tool dropped
Alpha off: area 2 missing method implementation: extra" "$("$root/product")"
else
  echo "FAIL: the product does not compile"; cat "$root/gcc.txt"; fail=1
fi

for name in x.y 3d; do
  printf 'Base\nA %s\n' "$name" > "$src/bad.equation"
  text=$(cd "$src" && VEXA_HOME="$library" timeout 20 "$vexa" "-o=$root/bad" bad); rc=$?
  check "config name $name: exit code" 1 "$rc"
  origin=$src/bad.equation
  check "config name $name: message" "$origin(2) : error: configuration name '$name' of feature A is not a C++ identifier" \
    "$(printf '%s\n' "$text" | head -1)"
done
exit $fail
