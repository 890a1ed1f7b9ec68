#!/usr/bin/env bash
# Refinement keeps the meaning of every member. A table of small product
# lines, each a few features of one class with a main program: composed
# with -gpp (no warning or error allowed), built with -Wall -Wextra
# -Werror, run, and the output compared with what the C++ rules say.
# Where a rule concerns the layers of a class split over binding units,
# the same features are also composed with a dynamicload feature behind
# the shipped run-time classes and built and run the same way.
#   overloads: const and non-const at(), take() const & and take() &&,
#     each refined alone and all together; the && helper is called on an
#     rvalue object, a const one from a const method; the four reference
#     overloads of an accessor.
#   branches: the definitions of one method in the branches of an #if
#     chain are one definition: every branch is renamed alike, and the
#     super call reaches the branch compiled, with each macro.
#   conversions: conversion functions to a value, a reference, a qualified
#     and a template type, one explicit and one defined after the class,
#     keep their type in the helper and lose `explicit` there.
#   attributes: refined methods with one or two attribute-specifier
#     sequences, before static, constexpr and virtual: "inline" and a kept
#     "virtual" go after the attributes; statically and in layers.
#   moveonly: a move-only class with refined move constructor, move
#     assignment, a constructor and a method taking a unique_ptr by value:
#     the chained calls hand rvalue references and consumed by-value
#     parameters on as rvalues; in layers, the decorator methods do the
#     same and the factory hands an rvalue-reference argument to the layer;
#     a switched-off method's fallback too.
#   templates: members of a class template and member templates defined
#     after their class, refined: the earlier one keeps its template
#     heads and arguments (Bag<T>::A_count), and both stay in the header.
#   macros: `override` and `final` written through macros the feature's
#     file defines leave the renamed earlier definitions; a macro vexa
#     cannot see through stays, with one warning naming file, line and
#     macro.
#   access: refinements of a class and a struct whose bodies begin
#     without a label: `refines struct` members are public, `refines
#     class` members private, whatever the previous layer ended with
#     (private access is seen by a detection that fails on it).
#   special: a defaulted constructor, move constructor and destructor
#     refined later become helpers with empty bodies (the members keep
#     their initialisers); refining a deleted copy constructor is an error
#     naming both files.
#   defaults: refinements that restate a method without the default
#     argument its introduction gives, in the class and with the
#     definition out of it: the method the program calls keeps the
#     default, so add(1) picks add(int, int = 10), not add(double).
set -u
. "$(dirname "$0")/test_lib.sh" "$1"
export VEXA_HOME="$(dirname "$vexa")/library"

# compose NAME EQUATION: composes $root/NAME/src/EQUATION.equation into
# $root/NAME/out-EQUATION; the run must succeed without a warning or error.
compose() {
  local d="$root/$1" out="$root/$1/out-$2"
  rm -rf "$out"
  (cd "$d/src" && timeout 20 "$vexa" -gpp "-o=$out" "$2" > "$d/log-$2.txt" 2>&1)
  check "$1/$2: exit code" 0 "$?"
  grep -E "warning|error" "$d/log-$2.txt" && { echo "FAIL: $1/$2: vexa reported the above"; fail=1; }
}
# run_static NAME EQUATION EXPECTED: composes, builds $root/NAME/main.cpp
# with the sources of the output and compares what it prints.
run_static() {
  compose "$1" "$2"
  build_static "$1" "$2" "$3"
}
# build_static NAME EQUATION EXPECTED [G++ OPTION...]: the build and run
# of run_static, with the options given (macros to define).
build_static() {
  local d="$root/$1" name="$1" equation="$2" expected="$3"
  shift 3
  if g++ -std=c++17 -Wall -Wextra -Werror "$@" -I"$d/out-$equation" -o "$d/prog-$equation" "$d/main.cpp" \
      $(ls "$d/out-$equation"/*.cpp 2> /dev/null) 2> "$d/gcc-$equation.txt"; then
    check "$name/$equation $*: program" "$expected" "$("$d/prog-$equation")"
  else
    echo "FAIL: $name/$equation $*: the product does not compile"; head -20 "$d/gcc-$equation.txt"; fail=1
  fi
}
# run_dynamic NAME EQUATION EXPECTED: composes, builds every source of the
# output (the feature A holds main.cpp) and compares what it prints.
run_dynamic() {
  compose "$1" "$2"
  local d="$root/$1"
  if g++ -std=c++17 -Wall -Wextra -Werror -I"$d/out-$2" -o "$d/prog-$2" "$d/out-$2"/*.cpp 2> "$d/gcc-$2.txt"; then
    check "$1/$2: program" "$3" "$("$d/prog-$2")"
  else
    echo "FAIL: $1/$2: the product does not compile"; head -20 "$d/gcc-$2.txt"; fail=1
  fi
}
# dynamic_main NAME CLASS BODY: the main program of a dynamic product in
# feature A: it makes the product line, gets an object of CLASS as `o`
# from it, runs BODY and deletes both. A class naming PlCreate gets the
# layer creation code.
dynamic_main() {
  local a="$root/$1/src/A"
  printf 'class Use {\npublic:\n  Feature* line() { delete PlCreate("base"); return PlCreateAll(); }\n};\n' > "$a/Use.h"
  cat > "$a/main.cpp" <<X
#include <cstdio>
#include <utility>
#include "PlCreate.h"
#include "$2.h"
#include "Use.h"
int main() {
  Use use;
  Feature* line = use.line();
  p& spl = static_cast<p*>(line)->GetFinal();
  $2* o = spl.New_$2();
  $3
  delete o;
  delete line;
}
X
}

# ---- overloads on the object's qualifiers --------------------------------
d="$root/overloads/src"
mkdir -p "$d/A" "$d/B" "$d/C"
cat > "$d/A/V.h" <<'X'
#include <cstdio>
#include <string>
class V {
public:
  int& at(int i) { return d[i]; }
  const int& at(int i) const { return d[i]; }
  std::string take() const & { return "copy:" + s; }
  std::string take() && { return "move:" + s; }
  int d[4] = {1, 2, 3, 4};
  std::string s = "x";
};
X
cat > "$d/B/V.h" <<'X'
#include <cstdio>
#include <string>
refines class V {
public:
  const int& at(int i) const { std::printf("B const at\n"); return super::at(i); }
  std::string take() && { return "B" + super::take(); }
};
X
cat > "$d/C/V.h" <<'X'
#include <cstdio>
#include <string>
refines class V {
public:
  int& at(int i) { std::printf("C at\n"); return super::at(i); }
  std::string take() const & { return "C" + super::take(); }
};
X
cat > "$root/overloads/main.cpp" <<'X'
#include <cstdio>
#include <utility>
#include "V.h"
int main() {
  V v;
  v.at(1) = 7;
  const V& c = v;
  int seen = c.at(1);
  std::string copied = c.take();
  std::string moved = std::move(v).take();
  std::printf("%d %s %s\n", seen, copied.c_str(), moved.c_str());
}
X
printf 'A\nB\n' > "$d/b.equation"
printf 'A\nC\n' > "$d/c.equation"
printf 'A\nB\nC\n' > "$d/p.equation"
# B alone: its const at and its && take; the other overloads are A's.
run_static overloads b "B const at
7 copy:x Bmove:x"
run_static overloads c "C at
7 Ccopy:x move:x"
run_static overloads p "C at
B const at
7 Ccopy:x Bmove:x"
printf 'A\nvexadk.DynamicLayers\nB dynamicload\nC\n' > "$d/p.equation"
dynamic_main overloads V 'o->at(1) = 7;
  const V& c = *o;
  int seen = c.at(1);
  std::string copied = c.take();
  std::string moved = std::move(*o).take();
  std::printf("%d %s %s\n", seen, copied.c_str(), moved.c_str());'
run_dynamic overloads p "C at
B const at
7 Ccopy:x Bmove:x"

# All four reference overloads of one accessor, refined together.
d="$root/refs/src"
mkdir -p "$d/A" "$d/B"
cat > "$d/A/Opt.h" <<'X'
#include <string>
#include <utility>
class Opt {
public:
  std::string& value() & { return v; }
  const std::string& value() const & { return v; }
  std::string&& value() && { return std::move(v); }
  const std::string&& value() const && { return std::move(v); }
  std::string v = "v";
};
X
cat > "$d/B/Opt.h" <<'X'
#include <string>
#include <utility>
refines class Opt {
public:
  std::string& value() & { n += 1; return super::value(); }
  const std::string& value() const & { n += 10; return super::value(); }
  std::string&& value() && { n += 100; return super::value(); }
  const std::string&& value() const && { n += 1000; return super::value(); }
  mutable int n = 0;
};
X
cat > "$root/refs/main.cpp" <<'X'
#include <cstdio>
#include <utility>
#include "Opt.h"
int main() {
  Opt o;
  const Opt& c = o;
  std::string a = o.value();
  std::string b = c.value();
  const std::string&& k = std::move(c).value();
  std::string m = std::move(o).value();
  std::printf("%s %s %zu %s %d %zu\n", a.c_str(), b.c_str(), k.size(), m.c_str(), o.n, o.v.size());
}
X
printf 'A\nB\n' > "$d/p.equation"
# const && binds without moving (k still names v); && then moves v out.
run_static refs p "v v 0 v 1111 0"
printf 'A\nvexadk.DynamicLayers\nB dynamicload\n' > "$d/p.equation"
dynamic_main refs Opt 'const Opt& c = *o;
  std::string a = o->value();
  std::string b = c.value();
  const std::string&& k = std::move(c).value();
  std::string m = std::move(*o).value();
  std::printf("%s %s %zu %s %zu\n", a.c_str(), b.c_str(), k.size(), m.c_str(), o->value().size());'
run_dynamic refs p "v v 0 v 0"

# ---- alternative definitions in the branches of a conditional ----------
d="$root/branches/src"
mkdir -p "$d/A" "$d/B"
cat > "$d/A/P.h" <<'X'
class P {
public:
#if defined(FAST)
  int speed() const { return 2; }
#elif defined(SLOW)
  int speed() const { return 0; }
#else
  int speed() const { return 1; }
#endif
};
X
cat > "$d/B/P.h" <<'X'
refines class P {
public:
#ifdef TWICE
  int speed() const { return super::speed() * 2; }
#else
  int speed() const { return super::speed() * 10; }
#endif
};
X
printf '#include <cstdio>\n#include "P.h"\nint main() { std::printf("%%d\\n", P().speed()); }\n' > "$root/branches/main.cpp"
printf 'A\nB\n' > "$d/p.equation"
run_static branches p "10"
build_static branches p "20" -DFAST
build_static branches p "0" -DSLOW
build_static branches p "4" -DFAST -DTWICE
build_static branches p "2" -DTWICE

# ---- conversion functions ------------------------------------------------
d="$root/conversions/src"
mkdir -p "$d/A" "$d/B"
cat > "$d/A/N.h" <<'X'
#include <cstddef>
#include <vector>
class N {
public:
  explicit operator bool() const { return v != 0; }
  operator double&() { return d; }
  operator std::size_t() const { return 3; }
  operator std::vector<int>() const { return {1, 2}; }
  explicit operator const char*() const;
  double d = 1.5;
  int v = 1;
};
N::operator const char*() const { return "n"; }
X
cat > "$d/B/N.h" <<'X'
#include <cstddef>
#include <vector>
refines class N {
public:
  explicit operator bool() const { return !super::operator bool(); }
  operator double&() { double& r = super::operator double&(); r += 1; return r; }
  operator std::size_t() const { return super::operator std::size_t() + 1; }
  operator std::vector<int>() const {
    std::vector<int> r = super::operator std::vector<int>();
    r.push_back(3);
    return r;
  }
  explicit operator const char*() const { return *super::operator const char*() == 'n' ? "yes" : "no"; }
};
X
cat > "$root/conversions/main.cpp" <<'X'
#include <cstdio>
#include "N.h"
int main() {
  N n;
  const N& c = n;
  double& r = n;
  bool b = static_cast<bool>(c);
  std::size_t z = c;
  std::vector<int> v = c;
  std::printf("%d %g %zu %zu %s\n", b, r, z, v.size(), static_cast<const char*>(c));
}
X
printf 'A\nB\n' > "$d/p.equation"
# bool: not A's true; the reference: A's 1.5 and 1; size_t: 3 and 1; the
# vector: A's two and one more; const char*: A's "n" seen.
run_static conversions p "0 2.5 4 3 yes"

# In layers: the conversion and an operator keep their names; the layer
# below is called with the const overload.
d="$root/conversions-layers/src"
mkdir -p "$d/A" "$d/B"
cat > "$d/A/N.h" <<'X'
class N {
public:
  explicit operator bool() const { return v != 0; }
  int& operator[](int i) { return d[i]; }
  const int& operator[](int i) const { return d[i]; }
  int v = 1;
  int d[2] = {3, 4};
};
X
cat > "$d/B/N.h" <<'X'
refines class N {
public:
  explicit operator bool() const { return !super::operator bool(); }
  const int& operator[](int i) const { return super::operator[](i + 1); }
};
X
printf 'A\nvexadk.DynamicLayers\nB dynamicload\n' > "$d/p.equation"
dynamic_main conversions-layers N 'const N& c = *o;
  std::printf("%d %d %d\n", static_cast<bool>(c), c[0], (*o)[0]);'
run_dynamic conversions-layers p "0 4 3"

# ---- attributes ----------------------------------------------------------
d="$root/attributes/src"
mkdir -p "$d/A" "$d/B" "$d/C"
cat > "$d/A/W.h" <<'X'
class W {
public:
  [[nodiscard]] int value() const { return 1; }
  [[nodiscard]] [[gnu::cold]] int two() const { return 2; }
  [[nodiscard, maybe_unused]] static int three() { return 3; }
  [[nodiscard]] constexpr int four() const { return 4; }
  [[nodiscard]] virtual int five() const { return 5; }
};
X
cat > "$d/B/W.h" <<'X'
refines class W {
public:
  [[nodiscard]] int value() const { return super::value() + 10; }
  [[nodiscard]] [[gnu::cold]] int two() const { return super::two() + 10; }
  [[nodiscard]] int five() const override { return super::five() + 10; }
};
X
cat > "$d/C/W.h" <<'X'
refines class W {
public:
  [[nodiscard]] int value() const { return super::value() + 100; }
  [[nodiscard, maybe_unused]] static int three() { return super::three() + 100; }
  [[nodiscard]] constexpr int four() const { return super::four() + 100; }
};
X
cat > "$root/attributes/main.cpp" <<'X'
#include <cstdio>
#include "W.h"
int main() {
  W w;
  const W& base = w;
  std::printf("%d %d %d %d %d\n", w.value(), w.two(), W::three(), w.four(), base.five());
}
X
printf 'A\nB\nC\n' > "$d/p.equation"
# Each refinement adds its 10 or 100 to A's value.
run_static attributes p "111 12 103 104 15"
printf 'A\nvexadk.DynamicLayers\nB dynamicload\nC\n' > "$d/p.equation"
dynamic_main attributes W 'std::printf("%d %d %d %d\n", o->value(), o->two(), o->four(), o->five());'
run_dynamic attributes p "111 12 104 15"

# ---- move-only classes ---------------------------------------------------
d="$root/moveonly/src"
mkdir -p "$d/A" "$d/B"
cat > "$d/A/H.h" <<'X'
#include <cstdio>
#include <memory>
class H {
public:
  H() {}
  explicit H(std::unique_ptr<int> p) : v(std::move(p)) {}
  H(H&& o) noexcept : v(std::move(o.v)) { std::printf("A move\n"); }
  H& operator=(H&& o) noexcept {
    v = std::move(o.v);
    std::printf("A assign\n");
    return *this;
  }
  H(const H&) = delete;
  H& operator=(const H&) = delete;
  void give(std::unique_ptr<int> p, int k) { v = std::move(p); *v += k; }
  int value() const { return v ? *v : -1; }
  std::unique_ptr<int> v;
};
X
cat > "$d/B/H.h" <<'X'
#include <cstdio>
#include <memory>
refines class H {
public:
  explicit H(std::unique_ptr<int> p) { std::printf("B made %d\n", value()); }
  H(H&& o) noexcept { std::printf("B move %d %d\n", value(), o.value()); }
  H& operator=(H&& o) noexcept {
    std::printf("B assign\n");
    return super::operator=(std::move(o));
  }
  void give(std::unique_ptr<int> p, int k) { super::give(std::move(p), k + 1); }
};
X
cat > "$root/moveonly/main.cpp" <<'X'
#include <cstdio>
#include <memory>
#include <utility>
#include "H.h"
int main() {
  H a(std::make_unique<int>(4));
  H b(std::move(a));
  H c;
  c = std::move(b);
  c.give(std::make_unique<int>(10), 1);
  std::printf("%d %d %d\n", a.value(), b.value(), c.value());
}
X
printf 'A\nB\n' > "$d/p.equation"
# The initializers run first (A's), then A's body, then B's: the moved
# value is there when B prints, and gone from the object moved from.
run_static moveonly p "B made 4
A move
B move 4 -1
B assign
A assign
-1 -1 12"

d="$root/moveonly-layers/src"
mkdir -p "$d/A" "$d/B" "$d/C"
cat > "$d/A/H.h" <<'X'
#include <memory>
#include <string>
class H {
public:
  H(std::string&& s) : t(std::move(s)) {}
  void give(std::unique_ptr<int> p, int k) { v = std::move(p); *v += k; }
  void put(std::string&& s) { t += std::move(s); }
  int value() const { return v ? *v : -1; }
  std::string text() const { return t; }
  std::unique_ptr<int> v;
  std::string t;
};
X
for f in B C; do cat > "$d/$f/H.h" <<X
#include <memory>
#include <string>
refines class H {
public:
  void give(std::unique_ptr<int> p, int k) { super::give(std::move(p), k + $([ $f = B ] && echo 1 || echo 100)); }
  void put(std::string&& s) { super::put(std::move(s += "$f")); }
};
X
done
printf 'A\nvexadk.DynamicLayers\nB dynamicload\nC\n' > "$d/p.equation"
dynamic_main moveonly-layers H 'o->give(std::make_unique<int>(10), 1);
  o->put(std::string("s"));
  std::printf("%d %s\n", o->value(), o->text().c_str());'
sed -i 's/spl.New_H()/spl.New_H(std::string("n"))/' "$d/A/main.cpp"
# C is the final layer: its 100, then B's 1, then A's; put appends C, B.
run_dynamic moveonly-layers p "112 nsCB"

# ---- members of templates defined out of class ---------------------------
d="$root/templates/src"
mkdir -p "$d/A" "$d/B"
cat > "$d/A/Bag.h" <<'X'
#include <vector>
template <class T>
class Bag {
public:
  int count() const;
  template <class U> int countAs() const;
  std::vector<T> items;
};
template <class T> int Bag<T>::count() const { return static_cast<int>(items.size()); }
template <class T>
template <class U>
int Bag<T>::countAs() const { return static_cast<int>(sizeof(U)) * count(); }
X
cat > "$d/B/Bag.h" <<'X'
refines class Bag {
public:
  int count() const;
  template <class U> int countAs() const;
};
template <class T> int Bag<T>::count() const { return super::count() + 1; }
template <class T>
template <class U>
int Bag<T>::countAs() const { return super::countAs<U>() + 1; }
X
cat > "$d/A/S.h" <<'X'
class S {
public:
  template <class U> int as() const;
  int base = 2;
};
template <class U>
int S::as() const { return static_cast<int>(sizeof(U)) + base; }
X
cat > "$d/B/S.h" <<'X'
refines class S {
public:
  template <class U> int as() const;
};
template <class U>
int S::as() const { return super::as<U>() * 10; }
X
cat > "$root/templates/main.cpp" <<'X'
#include <cstdio>
#include "Bag.h"
#include "S.h"
int main() {
  Bag<int> b;
  b.items = {1, 2};
  S s;
  std::printf("%d %d %d\n", b.count(), b.countAs<char>(), s.as<int>());
}
X
printf 'A\nB\n' > "$d/p.equation"
# count: 2 and B's 1; countAs<char>: 1 times the final count, and 1; as<int>:
# (4 + 2) times 10.
run_static templates p "3 4 60"
[ -e "$root/templates/out-p/S.cpp" ] && { echo "FAIL: templates: member templates written into S.cpp"; fail=1; }

# ---- override and final through macros ----------------------------------
d="$root/macros/src"
mkdir -p "$d/A" "$d/B"
cat > "$d/A/Base.h" <<'X'
class Base {
public:
  virtual ~Base() {}
  virtual int area() const { return 0; }
  virtual int side() const { return 0; }
  virtual int name() const { return 0; }
};
X
cat > "$d/A/Shape.h" <<'X'
#include "Base.h"
#define SHAPE_OVERRIDE override
#define SHAPE_FINAL final
#include "lib_config.h"
class Shape : public Base {
public:
  int area() const SHAPE_OVERRIDE { return 4; }
  int side() const SHAPE_FINAL { return 2; }
  int name() const LIB_OVERRIDE { return 7; }
};
X
cat > "$d/B/Shape.h" <<'X'
refines class Shape {
public:
  int area() const override { return super::area() + 1; }
  int side() const override { return super::side() + 1; }
  int name() const override { return super::name() + 1; }
};
X
cat > "$root/macros/main.cpp" <<'X'
#include <cstdio>
#include "Shape.h"
int main() {
  Shape s;
  const Base& b = s;
  std::printf("%d %d %d\n", b.area(), b.side(), b.name());
}
X
printf 'A\nB\n' > "$d/p.equation"
(cd "$d" && timeout 20 "$vexa" -gpp "-o=$root/macros/out-p" p > "$root/macros/log-p.txt" 2>&1)
check "macros: exit code" 0 "$?"
check "macros: warning" \
  "$d/A/Shape.h(9) : warning: 'LIB_OVERRIDE' stays on 'A_name', the renamed earlier definition of a refined method, where it may not apply" \
  "$(grep -E "warning|error" "$root/macros/log-p.txt")"
# The library's macro, empty here as for an old compiler.
mkdir -p "$root/macros/lib" && printf '#define LIB_OVERRIDE\n' > "$root/macros/lib/lib_config.h"
build_static macros p "5 3 8" -I"$root/macros/lib"

# ---- access of a refinement without a label -----------------------------
d="$root/access/src"
mkdir -p "$d/A" "$d/B" "$d/C"
printf 'class M {\npublic:\n  int a() const { return 1; }\nprivate:\n  int hidden = 0;\n};\n' > "$d/A/M.h"
printf 'refines struct M {\n  bool is_null() const { return hidden == 0; }\n};\n' > "$d/B/M.h"
printf 'refines class M {\n  int secret() const { return 3; }\npublic:\n  int open() const { return secret(); }\n};\n' > "$d/C/M.h"
cat > "$root/access/main.cpp" <<'X'
#include <cstdio>
#include <type_traits>
#include <utility>
#include "M.h"
template <class T, class = void> struct HasSecret : std::false_type {};
template <class T> struct HasSecret<T, decltype(void(std::declval<const T&>().secret()))> : std::true_type {};
int main() {
  M m;
  std::printf("%d %d %d %d\n", m.a(), m.is_null(), m.open(), HasSecret<M>::value);
}
X
printf 'A\nB\nC\n' > "$d/p.equation"
run_static access p "1 1 3 0"

# A switched-off method falls back to its earlier definition the same way:
# an && method on an rvalue, a unique_ptr moved on.
d="$root/moveonly-switch/src"
mkdir -p "$d/A" "$d/B"
cat > "$d/A/G.h" <<'X'
#include <memory>
#include <string>
class G {
public:
  std::string take() && { return "A" + s; }
  int give(std::unique_ptr<int> p) { return *p; }
  std::string s = "s";
};
X
cat > "$d/B/G.h" <<'X'
#include <memory>
#include <string>
refines class G {
public:
  std::string take() && { return "B" + super::take(); }
  int give(std::unique_ptr<int> p) { return super::give(std::move(p)) + 1; }
};
X
cat > "$d/A/main.cpp" <<'X'
#include <cstdio>
#include <utility>
#include "Config.h"
#include "G.h"
int main() {
  G g;
  std::string on = std::move(g).take();
  int a = g.give(std::make_unique<int>(5));
  Config::GetInstance().SetFeatureActive("Bee", false);
  std::string off = std::move(g).take();
  int b = g.give(std::make_unique<int>(5));
  std::printf("%s %d %s %d\n", on.c_str(), a, off.c_str(), b);
}
X
printf 'A\nB Bee\nvexadk.DynConditionalConfig\n' > "$d/p.equation"
run_dynamic moveonly-switch p "BAs 6 As 5"

# ---- defaulted and deleted special members -------------------------------
d="$root/special/src"
mkdir -p "$d/A" "$d/B" "$d/Copy"
cat > "$d/A/K.h" <<'X'
#include <cstdio>
class K {
public:
  K() = default;
  K(K&&) = default;
  ~K() = default;
  K(const K&) = delete;
  int n = 5;
};
X
cat > "$d/B/K.h" <<'X'
#include <cstdio>
refines class K {
public:
  K() { std::printf("B K %d\n", n); }
  K(K&& o) { std::printf("B move %d\n", o.n); }
  ~K() { std::printf("B ~K %d\n", n); }
};
X
printf 'refines class K {\npublic:\n  K(const K& o) : n(o.n) {}\n};\n' > "$d/Copy/K.h"
cat > "$root/special/main.cpp" <<'X'
#include <cstdio>
#include "K.h"
#include <utility>
int main() {
  K k;
  k.n = 6;
  K m(std::move(k));
}
X
printf 'A\nB\n' > "$d/p.equation"
# The move constructor B wrote initialises nothing: m.n keeps its
# default; m is destroyed before k.
run_static special p "B K 5
B move 6
B ~K 5
B ~K 6"
printf 'A\nCopy\n' > "$d/copy.equation"
(cd "$d" && timeout 20 "$vexa" -gpp "-o=$root/special/out-copy" copy > "$root/special/log-copy.txt" 2>&1)
check "special/copy: exit code" 1 "$?"
check "special/copy: message" \
  "$d/Copy/K.h(3) : error: refinement of deleted function K. see declaration of refined function: $d/A/K.h:7" \
  "$(grep error: "$root/special/log-copy.txt")"

# ---- defaults ----
d="$root/defaults/src"
mkdir -p "$d/A" "$d/B" "$d/C"
cat > "$d/A/T.h" <<'X'
class T {
public:
  int add(int a, int b = 10) { return a + b; }
  int add(double d) { return static_cast<int>(d * 1000); }
  int scale(int x, int by = 2, int plus = 0) { return x * by + plus; }
};
X
printf 'refines class T {\npublic:\n  int add(int a, int b) { return super::add(a, b) + 1; }\n};\n' > "$d/B/T.h"
cat > "$d/C/T.h" <<'X'
refines class T {
public:
  int scale(int x, int by, int plus);
};
int T::scale(int x, int by, int plus) { return super::scale(x, by, plus) + 100; }
X
cat > "$root/defaults/main.cpp" <<'X'
#include <cstdio>
#include "T.h"
int main() {
  T t;
  std::printf("%d %d %d %d\n", t.add(1), t.add(1, 2), t.scale(3), t.scale(3, 4, 5));
}
X
printf 'A\nB\nC\n' > "$d/p.equation"
# add(1): (1 + 10) + 1; add(1, 2): (1 + 2) + 1; scale(3): 3 * 2 + 0 + 100;
# scale(3, 4, 5): 3 * 4 + 5 + 100.
run_static defaults p "12 4 106 117"

exit $fail
