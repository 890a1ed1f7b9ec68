#!/usr/bin/env bash
# Headers written the way real libraries write them compose: a table of
# small product lines, each a class in a base feature with the code real
# headers put around it, and a main program. Every case is composed twice,
# as the one-feature product `one` and refined by a second feature in
# `two`; the output must come without a warning, compile with -Wall -Wextra
# -Werror (the main program and a second translation unit that includes
# every header too, so that what must be defined once is), and print what
# the C++ says.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"
cases="$root/cases"

# new_case NAME: a fresh product line; the files follow as heredocs.
new_case() {
  c="$cases/$1"
  mkdir -p "$c/Base" "$c/Ext"
  printf 'Base\n' > "$c/one.equation"
  printf 'Base\nExt\n' > "$c/two.equation"
}

# run_case NAME OUTPUT_OF_ONE OUTPUT_OF_TWO
run_case() {
  local name="$1" c="$cases/$1" eq expected out
  for eq in one two; do
    [ "$eq" = one ] && expected="$2" || expected="$3"
    out="$root/out/$name.$eq"
    (cd "$c" && timeout 20 "$vexa" -gpp "-o=$out" "$eq" > "$root/log.txt" 2>&1)
    check "$name/$eq: exit code" 0 "$?"
    if grep -E "warning|error" "$root/log.txt"; then echo "FAIL: $name/$eq: vexa reported the above"; fail=1; fi
    { for h in "$out"/*.h; do printf '#include "%s"\n' "$(basename "$h")"; done
      echo 'int secondUnit() { return 0; }'; } > "$root/second.cpp"
    if g++ -std=c++17 -Wall -Wextra -Werror -I"$out" -o "$root/prog" "$c/main.cpp" "$root/second.cpp" \
         $(ls "$out"/*.cpp 2> /dev/null) 2> "$root/gcc.txt"; then
      check "$name/$eq: program" "$expected" "$("$root/prog")"
    else
      echo "FAIL: $name/$eq: composed code does not compile cleanly"; cat "$root/gcc.txt"; fail=1
    fi
  done
}

# Raw strings with quotes, braces, ")\"" and "//" in bodies and
# initialisers: one token each, printed unchanged.
new_case raw
cat > "$cases/raw/Base/Json.h" <<'X'
#include <cstdio>
#include <cstring>
class Json {
public:
  const char* doc() const { return R"({"k": "}"})"; }
  const char* odd() const { return R"x(// } )" {)x"; }
  int size() const { return static_cast<int>(std::strlen(doc())); }
private:
  const char* empty_ = R"--(")--";
};
X
cat > "$cases/raw/Ext/Json.h" <<'X'
refines class Json {
public:
  int size() const { return super::size() + static_cast<int>(std::strlen(u8R"(/*{)")); }
};
X
cat > "$cases/raw/main.cpp" <<'X'
#include "Json.h"
int main() {
  Json j;
  std::printf("%s|%s|%d\n", j.doc(), j.odd(), j.size());
}
X
# {"k": "}"} has 10 characters; the refinement adds the 3 of /*{.
run_case raw '{"k": "}"}|// } )" {|10' '{"k": "}"}|// } )" {|13'

# Macros continued over several lines, before, inside and after the class
# and in a method body: each stays one macro.
new_case macros
cat > "$cases/macros/Base/Calc.h" <<'X'
#include <cstdio>
#define CALC_ADD(a, b) \
  ((a) +           \
   (b))
class Calc {
public:
#define CALC_TWICE(x) \
  CALC_ADD(x, \
           x)
  int twice(int v) const { return CALC_TWICE(v); }
  int body(int v) const {
#define CALC_SQUARE(x) \
  ((x) * (x))
    return CALC_SQUARE(v);
  }
};
#define CALC_AFTER(x) \
  (x - 1)
X
cat > "$cases/macros/Ext/Calc.h" <<'X'
refines class Calc {
public:
  int twice(int v) const {
#define CALC_MORE(x) \
  (x + 100)
    return CALC_MORE(super::twice(v));
  }
};
X
cat > "$cases/macros/main.cpp" <<'X'
#include "Calc.h"
int main() {
  Calc c;
  std::printf("%d %d %d\n", c.twice(4), c.body(3), CALC_AFTER(5));
}
X
run_case macros "8 9 4" "108 9 4"

# Namespaces as written: an inline namespace inside a named one, a nested
# name, and a refinement written in the same namespaces.
new_case namespaces
cat > "$cases/namespaces/Base/Clock.h" <<'X'
#include <cstdio>
namespace lib {
inline namespace v1 {
class Clock {
public:
  int tick() const { return 1; }
};
}  // namespace v1
}  // namespace lib
X
cat > "$cases/namespaces/Ext/Clock.h" <<'X'
namespace lib {
inline namespace v1 {
refines class Clock {
public:
  int tick() const { return super::tick() * 10; }
};
}
}
X
cat > "$cases/namespaces/Base/Meter.h" <<'X'
namespace units::si {
class Meter {
public:
  int value() const { return 3; }
};
}  // namespace units::si
X
cat > "$cases/namespaces/main.cpp" <<'X'
#include "Clock.h"
#include "Meter.h"
int main() {
  // The inline namespace is seen through its parent.
  std::printf("%d %d %d\n", lib::Clock().tick(), lib::v1::Clock().tick(), units::si::Meter().value());
}
X
run_case namespaces "1 1 3" "10 10 3"

# The code after a class, as real headers write it: what every unit needs
# stays in the header (a free operator declared and an inline one, a
# flags operator, function templates, aliases and typedefs, constexpr,
# static_assert, an extern variable, a registration macro, a function
# declared for later); what is defined once goes to the source (a static
# member, a free function, a variable, a member defined out of line).
# Namespaces opened by a macro before the class close after it by a macro
# or by a plain brace.
new_case after
cat > "$cases/after/Base/Flags.h" <<'X'
#include <cstdio>
#include <ostream>
#define FLAGS_REGISTER(T) inline const char* registeredName(const T*) { return #T; }
namespace flags {
enum class Bit : unsigned { none = 0, a = 1, b = 2 };
class Flags {
public:
  explicit Flags(unsigned v = 0) : v_(v) {}
  unsigned value() const { return v_; }
  int label() const;
  static int made;
private:
  unsigned v_;
};
std::ostream& operator<<(std::ostream& os, const Flags& f);
inline Flags operator|(Flags x, Bit y) { return Flags(x.value() | static_cast<unsigned>(y)); }
constexpr Bit operator&(Bit x, Bit y) { return static_cast<Bit>(static_cast<unsigned>(x) & static_cast<unsigned>(y)); }
template <typename T>
T twice(T t) {
  return t + t;
}
using FlagList = Flags[2];
typedef unsigned FlagWord;
constexpr int kBits = 2;
static_assert(kBits == 2, "two bits");
extern int flagCount;
int describe(const Flags& f);
FLAGS_REGISTER(Flags)
int Flags::made = 7;
int flagCount = 3;
int Flags::label() const { return static_cast<int>(v_) + made; }
std::ostream& operator<<(std::ostream& os, const Flags& f) { return os << "Flags(" << f.value() << ")"; }
int describe(const Flags& f) { return f.label() * 10; }
}  // namespace flags
X
cat > "$cases/after/Ext/Flags.h" <<'X'
namespace flags {
refines class Flags {
public:
  int label() const;
};
inline Flags both() { return Flags() | Bit::a | Bit::b; }
int Flags::label() const { return super::label() + 100; }
}
X
cat > "$cases/after/Base/Mark.h" <<'X'
#define MARK_BEGIN namespace mark {
#define MARK_END }
MARK_BEGIN
class Mark {
public:
  int id() const { return 5; }
};
inline int markId(const Mark& m) { return m.id(); }
MARK_END
int markCount = 2;
X
cat > "$cases/after/Base/Tick.h" <<'X'
#define TICK_BEGIN namespace tick {
TICK_BEGIN
class Tick {
public:
  int at() const { return 9; }
};
template <typename T> int tickOf(const T& t) { return t.at(); }
}  // namespace tick
X
cat > "$cases/after/main.cpp" <<'X'
#include <iostream>
#include "Flags.h"
#include "Mark.h"
#include "Tick.h"
extern int markCount;
int main() {
  using namespace flags;
  Flags f = Flags(1) | Bit::b;
  FlagList list;
  FlagWord w = f.value();
  (void)list;
  std::cout << f << " " << f.label() << " " << describe(f) << " " << twice(kBits) << " " << w << " "
            << flagCount << " " << registeredName(&f) << " " << static_cast<unsigned>(Bit::a & Bit::b) << " "
            << mark::markId(mark::Mark()) << markCount << " " << tick::tickOf(tick::Tick()) << "\n";
  return 0;
}
X
run_case after "Flags(3) 10 100 4 3 3 Flags 0 52 9" "Flags(3) 110 1100 4 3 3 Flags 0 52 9"

# Helper types beside the class named after the file, before and after
# it: a tag struct, an enum, a base class, a partial and an explicit
# specialisation of the file's own class template, a factory after it;
# the refinement brings a helper of its own.
new_case helpers
cat > "$cases/helpers/Base/Box.h" <<'X'
#include <cstdio>
struct BoxTag {
  int id = 4;
};
enum class BoxColor { red = 1, blue = 2 };
class BoxBase {
protected:
  int base() const { return 10; }
};
template <typename T>
class Box : public BoxBase {
public:
  int size() const { return base() + 1; }
};
template <typename T>
class Box<T*> : public BoxBase {
public:
  int size() const { return base() + 2; }
};
template <>
class Box<char> {
public:
  int size() const { return 0; }
};
struct BoxFactory {
  static Box<int> make() { return Box<int>(); }
};
X
cat > "$cases/helpers/Ext/Box.h" <<'X'
template <typename T>
refines class Box {
public:
  int size() const { return super::size() * 2; }
};
struct BoxExtra {
  int more() const { return 5; }
};
X
cat > "$cases/helpers/main.cpp" <<'X'
#include "Box.h"
int main() {
  std::printf("%d %d %d %d %d\n", BoxFactory::make().size(), Box<int*>().size(), Box<char>().size(), BoxTag().id,
              static_cast<int>(BoxColor::blue));
}
X
run_case helpers "11 12 0 4 2" "22 12 0 4 2"

# A helper type that the files of two features define: an error naming
# both files, and the run fails.
cat >> "$cases/helpers/Ext/Box.h" <<'X'
struct BoxTag {
  int id = 5;
};
X
(cd "$cases/helpers" && timeout 20 "$vexa" -gpp "-o=$root/out/helpers.twice" two > "$root/log.txt" 2>&1)
check "helper twice: exit code" 1 "$?"
check "helper twice: message" \
  "$cases/helpers/Ext/Box.h(9) : error: type 'BoxTag' is defined in $cases/helpers/Base/Box.h and in $cases/helpers/Ext/Box.h: the composed header can hold it once only" \
  "$(grep error: "$root/log.txt")"

# A subfolder of a feature folder is not read: said once, as a warning
# naming it and the feature; a subfolder that is another feature's folder
# (Core.extra) and a hidden one are not mentioned.
sub="$cases/subfolder"
mkdir -p "$sub/Core/detail" "$sub/Core/extra" "$sub/Core/.cache"
printf 'Core\nCore.extra\n' > "$sub/p.equation"
printf 'class Text {\npublic:\n  int n() const { return 1; }\n};\n' > "$sub/Core/Text.h"
printf '#define DETAIL 1\n' > "$sub/Core/detail/format.hpp"
(cd "$sub" && timeout 20 "$vexa" -gpp "-o=$root/out/subfolder" p > "$root/log.txt" 2>&1)
check "subfolder: exit code" 0 "$?"
check "subfolder: warning" \
  "$sub/Core/detail : warning: folder detail in feature Core is not read: files of a feature lie directly in its folder" \
  "$(grep warning "$root/log.txt")"

# A class inside a block that a macro opens at file level: found and
# composed like one in a namespace, the macro kept as written, the macro
# after its brace that closes the rest kept once.
new_case macroblock
cat > "$cases/macroblock/Base/Table.h" <<'X'
#include <cstdio>
#define TBL_NAMESPACE_START namespace tbl { inline namespace v3
#define TBL_NAMESPACE_END }
#define TBL_OPEN(name) namespace name
TBL_NAMESPACE_START {
class Table {
public:
  int rows() const { return 2; }
  int cols() const;
};
int Table::cols() const { return 4; }
}
TBL_NAMESPACE_END;
TBL_OPEN(other) {
class Unused;
}
X
cat > "$cases/macroblock/Ext/Table.h" <<'X'
TBL_NAMESPACE_START {
refines class Table {
public:
  int rows() const { return super::rows() + 1; }
};
}
TBL_NAMESPACE_END;
X
cat > "$cases/macroblock/Base/Cell.h" <<'X'
#define CELL_NS(ns) namespace ns
CELL_NS( cells ) {
class Cell {
public:
  int value() const { return 7; }
};
}
X
cat > "$cases/macroblock/main.cpp" <<'X'
#include "Table.h"
#include "Cell.h"
int main() {
  std::printf("%d %d %d\n", tbl::Table().rows(), tbl::v3::Table().cols(), cells::Cell().value());
}
X
run_case macroblock "2 4 7" "3 4 7"

# Where vexa cannot tell: the class inside a block opened by two words,
# or a macro between its name and its body.
new_case lost
printf '#define A\n#define B\nA B {\nclass Lost {\npublic:\n  int n() const { return 1; }\n};\n}\n' > "$cases/lost/Base/Lost.h"
(cd "$cases/lost" && timeout 20 "$vexa" -gpp "-o=$root/out/lost" one > "$root/log.txt" 2>&1)
check "lost: exit code" 1 "$?"
check "lost: message" \
  "$cases/lost/Base/Lost.h(4) : error: class 'Lost' is written where vexa cannot compose it: inside a block that is no namespace and no block a macro opens at file level, or with macro words in its head" \
  "$(grep error: "$root/log.txt")"
printf '#define FINAL final\nclass Lost FINAL {\npublic:\n  int n() const { return 1; }\n};\n' > "$cases/lost/Base/Lost.h"
(cd "$cases/lost" && timeout 20 "$vexa" -gpp "-o=$root/out/lost" one > "$root/log.txt" 2>&1)
check "lost macro head: exit code" 1 "$?"
check "lost macro head: message" \
  "$cases/lost/Base/Lost.h(2) : error: class 'Lost' is written where vexa cannot compose it: inside a block that is no namespace and no block a macro opens at file level, or with macro words in its head" \
  "$(grep error: "$root/log.txt")"

exit $fail
