#!/usr/bin/env bash
# Mistakes a new user makes, each in a tiny product line: vexa names the
# cause at its file and line, with the fix where there is one, in both
# message forms (the default "file(line) : kind: text" and the GNU form
# "file:line: kind: text" of VEXA_DIAGNOSTICS=gnu), and exits 1 where the
# product cannot be right. A mistake that vexa now takes as meant composes
# a program that is built and run.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

# The product line every case starts from: Shape with an area of 1 in
# Base, 10 more in Color, and a program that prints it.
base() {  # folder
  mkdir -p "$1/Base" "$1/Color"
  printf 'class Shape {\npublic:\n  int area() { return 1; }\n};\n' > "$1/Base/Shape.h"
  printf 'refines class Shape {\npublic:\n  int area() { return super::area() + 10; }\n};\n' > "$1/Color/Shape.h"
  printf '#include <cstdio>\n#include "Shape.h"\nint main() { Shape s; std::printf("area %%d\\n", s.area()); }\n' \
    > "$1/Base/main.cpp"
  printf 'Base\nColor\n' > "$1/p.equation"
}

# The messages of a run, one "file|line|kind|text" a line ("|0|" without a
# line, "vexa" as the file without one), in each form.
default_form() {
  while IFS='|' read -r file line kind text; do
    [ -n "$file" ] || continue
    if [ "$line" = 0 ]; then printf '%s : %s: %s\n' "$file" "$kind" "$text"
    else printf '%s(%s) : %s: %s\n' "$file" "$line" "$kind" "$text"; fi
  done
}
gnu_form() {
  while IFS='|' read -r file line kind text; do
    [ -n "$file" ] || continue
    # a message about a whole file stands at its first line
    if [ "$line" = 0 ] && [ "$file" = vexa ]; then printf '%s: %s: %s\n' "$file" "$kind" "$text"
    elif [ "$line" = 0 ]; then printf '%s:1: %s: %s\n' "$file" "$kind" "$text"
    else printf '%s:%s: %s: %s\n' "$file" "$line" "$kind" "$text"; fi
  done
}

# mistake NAME RC MESSAGES ARGS...: runs vexa with ARGS in $root/NAME
# (made by the case before), in both forms; compares the exit code and
# the report lines.
mistake() {
  local name=$1 rc=$2 messages=$3
  shift 3
  local out got
  out=$(cd "$root/$name" && timeout 20 "$vexa" "$@" 2>&1); got=$?
  check "$name: exit code" "$rc" "$got"
  check "$name: messages" "$(printf '%s\n' "$messages" | default_form)" \
    "$(printf '%s\n' "$out" | grep -E ' : (error|warning): ')"
  rm -rf "$root/$name"/.output.* "$root/$name/out"
  out=$(cd "$root/$name" && VEXA_DIAGNOSTICS=gnu timeout 20 "$vexa" "$@" 2>&1); got=$?
  check "$name: gnu exit code" "$rc" "$got"
  check "$name: gnu messages" "$(printf '%s\n' "$messages" | gnu_form)" \
    "$(printf '%s\n' "$out" | grep -E '^[^ ]+: (error|warning): ')"
}

# runs NAME EXPECTED: the program composed into $root/NAME/out, built and
# run, prints EXPECTED.
runs() {
  local dir="$root/$1/out"
  if g++ -std=c++17 -Wall -Wextra -I"$dir" -o "$dir/program" "$dir/main.cpp" 2> "$dir/gpp.txt"; then
    check "$1: program output" "$2" "$("$dir/program")"
  else
    echo "FAIL: $1: does not build"; cat "$dir/gpp.txt"; fail=1
  fi
}

# ---- the command line ------------------------------------------------
# The equation before the options is taken as well.
base "$root/after"
mistake after 0 "" p.equation -o=out -gpp
runs after "area 11"
# One dash too many, a near miss: refused, with the option meant.
base "$root/dashes"
for case in '--gpp|unknown option: --gpp; options take one dash: -gpp' \
            '-nolien|unknown option: -nolien; did you mean -noline?' \
            '--o=out|unknown option: --o=out; options take one dash: -o=out'; do
  out=$(cd "$root/dashes" && "$vexa" "${case%%|*}" p.equation); rc=$?
  check "${case%%|*}: exit code" 1 "$rc"
  check "${case%%|*}: message" "${case#*|}" "$(echo "$out" | head -1)"
done

# ---- the equation ----------------------------------------------------
# A misspelt feature: the product would lack it.
base "$root/misspelt"
printf 'Base\nColr\n' > "$root/misspelt/p.equation"
mistake misspelt 1 "$root/misspelt/p.equation|2|error|folder $root/misspelt/Colr for feature Colr does not exist; did you mean Color?" p
# A feature that is nowhere near any folder: no hint.
base "$root/missing"
printf 'Base\nColor\nTexture\n' > "$root/missing/p.equation"
mistake missing 1 "$root/missing/p.equation|3|error|folder $root/missing/Texture for feature Texture does not exist" p
# A library feature under a VEXA_HOME that has none.
base "$root/home"
printf 'Base\nvexadk.Logging\n' > "$root/home/p.equation"
mkdir -p "$root/home/lib/src"
VEXA_HOME="$root/home/lib" mistake home 1 "$root/home/p.equation|2|error|folder $root/home/vexadk/Logging for feature vexadk.Logging does not exist, nor under VEXA_HOME=$root/home/lib (no folder $root/home/lib/src/Logging)" p
# An equation with nothing in it but a comment.
base "$root/empty"
printf '# nothing yet\n' > "$root/empty/p.equation"
mistake empty 1 "$root/empty/p.equation|0|error|the equation names no feature: write the features' folder names, one a line, in composition order" p
# A misspelt modifier is no configuration name.
base "$root/modifier"
printf 'Base\nColor dynamiclod\n' > "$root/modifier/p.equation"
mistake modifier 1 "$root/modifier/p.equation|2|error|unknown modifier 'dynamiclod' of feature Color; did you mean dynamicload?" p
base "$root/unitless"
printf 'Base\nColor bindingunit\n' > "$root/unitless/p.equation"
mistake unitless 1 "$root/unitless/p.equation|2|error|modifier bindingunit of feature Color needs the unit's name after it: bindingunit <name>" p
# A configuration name without the feature that provides the switches.
base "$root/config"
printf 'Base\nColor Colored\n' > "$root/config/p.equation"
mistake config 1 "$root/config/p.equation|2|error|feature Color is given the configuration name Colored, but no feature of the equation ends in DynConditionalConfig to provide the switches (Config.h, DynamicFeatureConfig.h); add vexadk.DynConditionalConfig to the equation" p
# An import of a file that is not there, at the import.
base "$root/import"
printf 'Base\nimport colors\n' > "$root/import/p.equation"
mistake import 1 "$root/import/p.equation|2|error|cannot read equation file $root/import/colors.equation" p

# ---- preprocessor blocks that leave their module --------------------
base "$root/ifdef"
printf 'refines class Shape {\npublic:\n#ifdef WITH_COLOR\n  int color() { return 2; }\n};\n' > "$root/ifdef/Color/Shape.h"
mistake ifdef 1 "$root/ifdef/Color/Shape.h|3|error|#ifdef is not closed in this file: add its #endif in the same file" p
[ ! -e "$root/ifdef/.output.p/Shape.h" ] || { echo "FAIL: ifdef: Shape.h written"; fail=1; }
base "$root/endif"
printf 'class Shape {\npublic:\n  int area() { return 1; }\n#endif\n};\n' > "$root/endif/Base/Shape.h"
mistake endif 1 "$root/endif/Base/Shape.h|4|error|#endif without an #if before it in this file; remove it" p
# Blocks that close within the module, and an include guard, are right.
base "$root/blocks"
printf '#ifndef COLOR_SHAPE\n#define COLOR_SHAPE\nrefines class Shape {\npublic:\n#if 1\n  int area() { return super::area() + 10; }\n#else\n  int area() { return 0; }\n#endif\n};\n#endif\n' > "$root/blocks/Color/Shape.h"
mistake blocks 0 "" -gpp -o=out p
runs blocks "area 11"

# ---- what a refinement declares again --------------------------------
# A data member, a base class declared by a later feature once more; a
# destructor with a parameter. Nothing is written for the class.
base "$root/member"
printf 'class Shape {\npublic:\n  int area() { return 1; }\n  int color = 0;\n};\n' > "$root/member/Base/Shape.h"
printf 'refines class Shape {\npublic:\n  int color = 2;\n};\n' > "$root/member/Color/Shape.h"
mistake member 1 "$root/member/Color/Shape.h|3|error|data member Shape::color is declared already in $root/member/Base/Shape.h:4; a refinement adds new members only: remove this declaration or rename it" p
base "$root/base"
printf 'class Figure {};\n' > "$root/base/Base/Figure.h"
printf '#include "Figure.h"\nclass Shape : public Figure {\npublic:\n  int area() { return 1; }\n};\n' > "$root/base/Base/Shape.h"
printf 'refines class Shape : public Figure {\npublic:\n  int area() { return super::area() + 10; }\n};\n' > "$root/base/Color/Shape.h"
mistake base 1 "$root/base/Color/Shape.h|1|error|base class Figure of Shape is given already in $root/base/Base/Shape.h:2; a refinement adds new base classes only: remove it here" p
base "$root/destructor"
printf 'refines class Shape {\npublic:\n  ~Shape(int) { }\n};\n' > "$root/destructor/Color/Shape.h"
mistake destructor 1 "$root/destructor/Color/Shape.h|3|error|destructor ~Shape takes parameters; a destructor takes none: remove them" p
for name in member base destructor; do
  [ ! -e "$root/$name/.output.p/Shape.h" ] || { echo "FAIL: $name: Shape.h written"; fail=1; }
done
# ---- refinements checked against what they refine -------------------
# Each case replaces one file of the base product line; nothing is
# written for the class.
refinement() {  # NAME FILE TEXT LINE MESSAGE
  base "$root/$1"
  printf "$3" > "$root/$1/$2"
  mistake "$1" 1 "$root/$1/$2|$4|error|$5" p
  [ ! -e "$root/$1/.output.p/Shape.h" ] || { echo "FAIL: $1: Shape.h written"; fail=1; }
}
refinement returns Color/Shape.h 'refines class Shape {\npublic:\n  double area() { return super::area() + 10; }\n};\n' 3 \
  "refinement of Shape::area in $root/returns/Color/Shape.h:3 returns double, the refined method in $root/returns/Base/Shape.h:3 returns int; a refinement returns the type of the method it refines"
refinement const Color/Shape.h 'refines class Shape {\npublic:\n  int area() const { return super::area() + 10; }\n};\n' 3 \
  "super::area in Shape::area() const has no earlier method to call: Shape::area() in $root/const/Base/Shape.h:3 differs in its parameters or qualifiers; a refinement keeps those of the method it refines"
refinement parameter Color/Shape.h 'refines class Shape {\npublic:\n  int area(int k) { return super::area() + k; }\n};\n' 3 \
  "super::area in Shape::area(int k) has no earlier method to call: Shape::area() in $root/parameter/Base/Shape.h:3 differs in its parameters or qualifiers; a refinement keeps those of the method it refines"
refinement nothing Color/Shape.h 'refines class Shape {\npublic:\n  int area() { return super::area() + 10; }\n  int size() {\n    return super::size();\n  }\n};\n' 5 \
  "super::size in Shape::size() has no earlier method to call: no earlier feature defines Shape::size and Shape has no base class; remove the super call"
refinement introducing Base/Shape.h 'class Shape {\npublic:\n  int area() { return super::area(); }\n};\n' 3 \
  "super::area in Shape::area(): this file introduces class Shape, which has no base class, so super:: has nothing to call; super:: calls the method of an earlier feature from a refinement (refines class Shape)"
refinement twice Color/Shape.h 'refines class Shape {\npublic:\n  int area() { return super::area() + 10; }\n  int area() { return 3; }\n};\n' 4 \
  "method Shape::area() is defined twice in one feature, in $root/twice/Color/Shape.h:3 and in $root/twice/Color/Shape.h:4; remove one (or put them in the branches of an #if and its #else)"
refinement twiceout Color/Shape.h 'refines class Shape {\npublic:\n#ifdef SMALL\n  int area() { return super::area() + 1; }\n#endif\n  int area() { return super::area() + 10; }\n};\n' 6 \
  "method Shape::area() is defined twice in one feature, in $root/twiceout/Color/Shape.h:4 and in $root/twiceout/Color/Shape.h:6; remove one (or put them in the branches of an #if and its #else)"
refinement arguments Color/Shape.h 'refines class Shape {\npublic:\n  int area() { return super::area(5) + 10; }\n};\n' 3 \
  "super::area in Shape::area() passes 1 argument, but the refined method Shape::area() in $root/arguments/Base/Shape.h:3 takes no arguments; pass one argument for each of its parameters"
base "$root/fewer"
printf 'class Shape {\npublic:\n  int area(int a, int b = 2) { return a + b; }\n};\n' > "$root/fewer/Base/Shape.h"
printf 'refines class Shape {\npublic:\n  int area(int a, int b) {\n    return super::area(a, b, 1) + 10;\n  }\n};\n' > "$root/fewer/Color/Shape.h"
mistake fewer 1 "$root/fewer/Color/Shape.h|4|error|super::area in Shape::area(int a, int b) passes 3 arguments, but the refined method Shape::area(int a, int b) in $root/fewer/Base/Shape.h:3 takes 1 to 2 arguments; pass one argument for each of its parameters" p
base "$root/ctor"
printf 'class Shape {\npublic:\n  Shape(int c) : c(c) { }\n  int area() { return c; }\n  int c;\n};\n' > "$root/ctor/Base/Shape.h"
printf 'refines class Shape {\npublic:\n  Shape(int c, int d) : super(c) { }\n};\n' > "$root/ctor/Color/Shape.h"
mistake ctor 1 "$root/ctor/Color/Shape.h|3|error|super(...) in constructor Shape::Shape(int c, int d) has no earlier constructor to call: no earlier feature defines a constructor of these parameters; a refined constructor runs the earlier one of the same parameters by itself, without super(...)" p
base "$root/ctorintro"
printf 'class Shape {\npublic:\n  Shape() : super() { }\n  int area() { return 1; }\n};\n' > "$root/ctorintro/Base/Shape.h"
mistake ctorintro 1 "$root/ctorintro/Base/Shape.h|3|error|super(...) in constructor Shape::Shape(): this file introduces class Shape, so there is no earlier constructor to call; initialize a base class by its name instead" p
base "$root/ctorbody"
printf 'class Shape {\npublic:\n  Shape(int c) : c(c) { }\n  int area() { return c; }\n  int c;\n};\n' > "$root/ctorbody/Base/Shape.h"
printf 'refines class Shape {\npublic:\n  Shape(int c) {\n    super(c);\n  }\n};\n' > "$root/ctorbody/Color/Shape.h"
mistake ctorbody 1 "$root/ctorbody/Color/Shape.h|4|error|super(...) in the body of constructor Shape::Shape(int c) is no C++: a refined constructor runs the earlier one of the same parameters by itself; remove it" p
for name in fewer ctor ctorintro ctorbody; do
  [ ! -e "$root/$name/.output.p/Shape.h" ] || { echo "FAIL: $name: Shape.h written"; fail=1; }
done
# What is right stays right: a default argument left out, a super call in
# an introducing class with a base, the alternatives of a conditional,
# super(...) in a constructor that refines one of its parameters.
base "$root/right"
printf 'class Figure {\npublic:\n  int area() { return 100; }\n};\n' > "$root/right/Base/Figure.h"
printf '#include "Figure.h"\nclass Shape : public Figure {\npublic:\n  Shape(int c) : c(c) { }\n  int area(int k = 1) { return super::area() + c * k; }\n  int c;\n};\n' > "$root/right/Base/Shape.h"
printf 'refines class Shape {\npublic:\n  Shape(int c) : super(c) { }\n#ifdef SMALL\n  int area(int k = 1) { return super::area(k) + 1; }\n#else\n  int area(int k = 1) { return super::area() + 10; }\n#endif\n};\n' > "$root/right/Color/Shape.h"
printf '#include <cstdio>\n#include "Shape.h"\nint main() { Shape s(2); std::printf("area %%d\\n", s.area()); }\n' > "$root/right/Base/main.cpp"
mistake right 0 "" -gpp -o=out p
runs right "area 112"
# Definitions in the two branches of a conditional, one of them inside a
# conditional of its own, are one definition.
base "$root/nested"
printf 'refines class Shape {\npublic:\n#if 0\n#ifdef BIG\n  int area() { return 100; }\n#endif\n#elif 1\n  int area() { return super::area() + 10; }\n#endif\n};\n' > "$root/nested/Color/Shape.h"
mistake nested 0 "" -gpp -o=out p
runs nested "area 11"

# ---- front-end messages by their cause --------------------------------
# The parser's: one message, at the line of the cause, in both forms (no
# "failed to parse file" after it).
for case in "semicolon|refines class Shape {\npublic:\n  int area() { return super::area() + 10; }\n}\n|4|missing semicolon after the body of class 'Shape': write '};'" \
            "brace|refines class Shape {\npublic:\n  int area() { return super::area() + 10; } }\n};\n|4|'}' closes nothing: the body of class 'Shape' ended with the '}' at line 3; remove one '}'" \
            "classname|refines class Shap {\npublic:\n  int area() { return super::area() + 10; }\n};\n|1|class-name 'Shap' does not match module name 'Shape'"; do
  IFS='|' read -r name text line message <<< "$case"
  base "$root/$name"
  printf "$text" > "$root/$name/Color/Shape.h"
  mistake "$name" 1 "$root/$name/Color/Shape.h|$line|error|$message" p
done
# The scanner's, on standard error in the front end's form "file:line:
# error: text", alike in both forms: a comment or literal left open at
# the line where it opens, every stray byte alike; nothing else reported.
for case in "comment|  /* colour\n|unterminated comment: this /* has no */ before the end of the file" \
            "string|  const char* n() { return \"abc; }\n|unterminated string literal: this \" has no closing \" before the end of the file" \
            "character|  char n() { return 'a; }\n|unterminated character literal: this ' has no closing '" \
            "at|  int size() { return 2; } @\n|Unknown token '@' (byte 0x40)" \
            "dollar|  int size() { return 2; } \$\n|Unknown token '\$' (byte 0x24)" \
            "backtick|  int size() { return 2; } \`\n|Unknown token '\`' (byte 0x60)"; do
  IFS='|' read -r name text message <<< "$case"
  base "$root/$name"
  printf "refines class Shape {\npublic:\n$text  int area() { return super::area() + 10; }\n};\n" > "$root/$name/Color/Shape.h"
  for form in default gnu; do
    rm -rf "$root/$name"/.output.*
    out=$(cd "$root/$name" && VEXA_DIAGNOSTICS=$form timeout 20 "$vexa" p 2>&1); rc=$?
    check "$name ($form): exit code" 1 "$rc"
    check "$name ($form): messages" "$root/$name/Color/Shape.h:3: error: $message" \
      "$(printf '%s\n' "$out" | grep -E 'error|warning')"
    [ ! -e "$root/$name/.output.p/Shape.h" ] || { echo "FAIL: $name ($form): Shape.h written"; fail=1; }
  done
done

# In different binding units the layers are classes of their own: the
# same member in each is right.
base "$root/layers"
printf 'class Shape {\npublic:\n  int area() { return 1; }\n  int color = 0;\n};\n' > "$root/layers/Base/Shape.h"
printf 'refines class Shape {\npublic:\n  int color = 2;\n};\n' > "$root/layers/Color/Shape.h"
printf 'Base\nColor dynamicload\n' > "$root/layers/p.equation"
out=$(cd "$root/layers" && "$vexa" -gpp p 2>&1); rc=$?
check "layers: exit code" 0 "$rc"
check "layers: no report" "" "$(echo "$out" | grep -E ' : (error|warning): ')"

# ---- names that become C++ names ------------------------------------
base "$root/unit"
printf 'Base\nColor bindingunit my-unit\n' > "$root/unit/p.equation"
mistake unit 1 "$root/unit/p.equation|2|error|binding unit 'my-unit' of feature Color is not a C++ name, which its layer classes are named after: use letters, digits and '_'" p
base "$root/space"
out=$(cd "$root/space" && "$vexa" -namespace=my-space p); rc=$?
check "namespace: exit code" 1 "$rc"
check "namespace: message" 'invalid value for -namespace: "my-space" (an identifier or a nested name such as a::b, not a keyword)' \
  "$(echo "$out" | head -1)"
# -namespace alone takes the equation's name, here not a C++ name.
base "$root/space2"
mv "$root/space2/p.equation" "$root/space2/1x.equation"
mistake space2 1 "$root/space2/1x.equation|0|error|-namespace without a value takes the equation's name, \"1x\", which is not a C++ name: give one with -namespace=<name>" -namespace 1x
[ -e "$root/space2/.output.1x/Shape.h" ] && { echo "FAIL: space2: Shape.h written"; fail=1; }

# ---- files vexa would take raw ---------------------------------------
# A refinement in a header kind that is not composed, beside a source of
# its name, or in a file named X.h.h: an error at the refinement.
for case in 'hpp|Shape.hpp|Shape.hpp refines class Shape, but a .hpp file is appended to the output as it stands, not composed; rename it Shape.h' \
            'hh|Shape.hh|Shape.hh refines class Shape, but a .hh file is not read; rename it Shape.h' \
            'hxx|Shape.hxx|Shape.hxx refines class Shape, but a .hxx file is not read; rename it Shape.h' \
            "hh2|Shape.h.h|the file name Shape.h.h makes a module of the class 'Shape.h', which no class can be named; rename it Shape.h"; do
  IFS='|' read -r name file text <<< "$case"
  base "$root/$name"
  mv "$root/$name/Color/Shape.h" "$root/$name/Color/$file"
  mistake "$name" 1 "$root/$name/Color/$file|1|error|$text" p
  [ ! -e "$root/$name/.output.p/$file" ] || { echo "FAIL: $name: $file written"; fail=1; }
done
base "$root/beside"
echo 'int shapes = 0;' > "$root/beside/Color/Shape.cpp"
mistake beside 1 "$root/beside/Color/Shape.h|1|error|Shape.h refines class Shape, but a header beside a source file of its name is appended to the output as it stands, not composed; rename Shape.cpp (or move its code into Shape.h)" p
grep -q refines "$root/beside/.output.p/Shape.h" && { echo "FAIL: beside: refinement appended"; fail=1; }
# A link file that names no folder is said; the product is right without it.
base "$root/deadlink"
printf '../Shapes\n' > "$root/deadlink/Color/Base.link"
mistake deadlink 0 "$root/deadlink/Color/Base.link|1|warning|link names the folder '../Shapes', which does not exist (taken from $root/deadlink/Color); the link is not used" -gpp -o=out p
runs deadlink "area 11"

exit $fail
