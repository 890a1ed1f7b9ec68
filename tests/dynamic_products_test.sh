#!/usr/bin/env bash
# A table of dynamic product lines, each showing one rule of classes split
# over binding units. Every product is composed with -gpp; every header
# vexa writes is compiled on its own; the product is built with -Wall
# -Wextra -Werror, once plain and once with the address and
# undefined-behaviour sanitizers, run, and its output compared with the
# output the C++ means (written by hand) and, where the features also
# compose statically, with the static product's output.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"
export VEXA_HOME="$(dirname "$vexa")/library"
flags="-std=c++17 -Wall -Wextra -Werror"

# compose NAME EQUATION OUT: vexa -gpp on $root/NAME/src; its exit code.
compose() {
  (cd "$root/$1/src" && timeout 30 "$vexa" -gpp "-o=$3" "$2" > "$3.log" 2>&1)
}

# product NAME EXPECTED: the dynamic product of $root/NAME/src/p.equation
# (its main.cpp in the feature Main) built, run and compared; with
# s.equation there (its main.cpp in the feature Smain), the static
# product of the same features prints the same.
product() {
  local name="$1" expected="$2" out="$root/$1/out" h
  compose "$name" p "$out"
  check "$name: exit code" 0 "$?"
  for h in "$out"/*.h; do
    g++ -std=c++17 -fsyntax-only -x c++ -I"$out" "$h" > "$out.h.txt" 2>&1 ||
      { echo "FAIL: $name: $(basename "$h") does not compile alone"; head -5 "$out.h.txt"; fail=1; }
  done
  local how
  for how in plain sanitized; do
    local extra=""
    [ "$how" = sanitized ] && extra="-fsanitize=address,undefined -fno-sanitize-recover=all"
    if g++ $flags $extra -I"$out" -o "$out/prog-$how" "$out"/*.cpp > "$out.gcc.txt" 2>&1; then
      check "$name: output ($how)" "$expected" "$("$out/prog-$how" 2>&1)"
    else
      echo "FAIL: $name: the product does not compile ($how)"; head -20 "$out.gcc.txt"; fail=1
    fi
  done
  if [ -f "$root/$name/src/s.equation" ]; then
    local static="$root/$name/static"
    compose "$name" s "$static"
    check "$name: static exit code" 0 "$?"
    if g++ $flags -I"$static" -o "$static/prog" "$static"/*.cpp > "$static.gcc.txt" 2>&1; then
      check "$name: static output" "$expected" "$("$static/prog" 2>&1)"
    else
      echo "FAIL: $name: the static product does not compile"; head -20 "$static.gcc.txt"; fail=1
    fi
  fi
}

# fixture NAME: a fresh source folder; files follow as "file" "text".
fixture() {
  local name="$1"
  shift
  rm -rf "$root/$name"
  while [ $# -gt 1 ]; do
    mkdir -p "$(dirname "$root/$name/src/$1")"
    printf '%s\n' "$2" > "$root/$name/src/$1"
    shift 2
  done
}

# Headers on their own: the class's modules include <string>, and its
# delegation interface, the product-line header and the units' headers
# name std::string in the factory's parameters. main.cpp includes the
# class header first.
fixture headers \
  A/Name.h '#include <string>
class Name {
public:
  Name(const std::string& s) : text(s) {}
  std::string get() const { return text; }
  std::string text;
};' \
  B/Name.h 'refines class Name {
public:
  std::string get() const { return "<" + super::get() + ">"; }
};' \
  Main/main.cpp '#include "Name.h"
#include "p.h"
#include "base.h"
#include "B.h"
#include <cstdio>
int main() {
  Feature* line = Feature::AddLayer(Feature::AddLayer(nullptr, new base), new B);
  Name* n = static_cast<p*>(line)->GetFinal().New_Name("x");
  std::printf("%s\n", n->get().c_str());
  delete n;
  delete line;
}' \
  Smain/main.cpp '#include "Name.h"
#include <cstdio>
int main() {
  Name n("x");
  std::printf("%s\n", n.get().c_str());
}' \
  p.equation 'A
vexadk.DynamicLayers
B dynamicload
Main' \
  s.equation 'A
B
Smain'
product headers "<x>"

# PlCreate named only by the program's main.cpp, an appended file: the
# layer creation is written; also in a later run that finds the file
# unchanged, and in one where the file starts naming it.
fixture plcreate \
  A/T.h 'class T {
public:
  int f() { return 1; }
};' \
  B/T.h 'refines class T {
public:
  int f() { return super::f() + 10; }
};' \
  Main/main.cpp '#include "PlCreate.h"
#include "T.h"
#include <cstdio>
int main() {
  Feature* line = PlCreateAll();
  T* t = static_cast<p*>(line)->GetFinal().New_T();
  std::printf("%d\n", t->f());
  delete t;
  delete line;
}' \
  p.equation 'A
vexadk.DynamicLayers
B dynamicload
Main'
product plcreate "11"
compose plcreate p "$root/plcreate/out"
check "plcreate: rerun keeps PlCreate.h" "yes" "$([ -f "$root/plcreate/out/PlCreate.h" ] && echo yes)"
mv "$root/plcreate/src/Main/main.cpp" "$root/plcreate/main.cpp"
printf 'int main() { return 0; }\n' > "$root/plcreate/src/Main/main.cpp"
rm -rf "$root/plcreate/out"
compose plcreate p "$root/plcreate/out"
check "plcreate: no use, no PlCreate.h" "no" "$([ -f "$root/plcreate/out/PlCreate.h" ] && echo yes || echo no)"
sleep 1
mv "$root/plcreate/main.cpp" "$root/plcreate/src/Main/main.cpp"
compose plcreate p "$root/plcreate/out"
check "plcreate: a use appears, PlCreate.h written" "yes" "$([ -f "$root/plcreate/out/PlCreate.h" ] && echo yes)"

# A derivative of two dynamic units (D1/D2 with its modules in D12) forms
# the unit D1.D2 beside D2: both are made by their identifiers, and each
# adds its layer. The derivative's layer stands after D2's.
fixture derivative \
  A/T.h 'class T {
public:
  int f() { return 1; }
};' \
  D1/T.h 'refines class T {
public:
  int f() { return super::f() * 10; }
};' \
  D2/T.h 'refines class T {
public:
  int f() { return super::f() + 2; }
};' \
  D1/D2.link '../D12' \
  D12/T.h 'refines class T {
public:
  int f() { return super::f() * 100; }
};' \
  Main/main.cpp '#include "PlCreate.h"
#include "T.h"
#include <cstdio>
#include <cstring>
int main() {
  std::printf("%s", PlCreateNames());
  Feature* d2 = PlCreate("D2");
  Feature* d12 = PlCreate("D1_D2");
  std::printf("%s %s\n", d2->GetLayerName(), d12->GetLayerName());
  delete d2;
  delete d12;
  Feature* line = PlCreateAll();
  T* t = static_cast<p*>(line)->GetFinal().New_T();
  std::printf("%d\n", t->f());
  delete t;
  delete line;
}' \
  p.equation 'A
vexadk.DynamicLayers
D1 dynamicload
D2 dynamicload
Main' \
  s.equation 'A
D1
D2
Smain' \
  Smain/main.cpp '#include "T.h"
#include <cstdio>
int main() {
  std::printf("base\nD1\nD2\nD1_D2\n");
  std::printf("D2 D1.D2\n");
  T t;
  std::printf("%d\n", t.f());
}'
product derivative "base
D1
D2
D1_D2
D2 D1.D2
1200"

# Default arguments: the program calls through the delegation interface,
# which declares them as the class does (the refinement leaves them out),
# so t->add(1) is add(int, int), not add(double), and greet() compiles.
# (No static product here: its merged add would take the refinement's
# declaration, without the default.)
fixture defaults \
  A/T.h '#include <string>
class T {
public:
  int add(int a, int b = 11) { return a + b; }
  int add(double d) { return static_cast<int>(d * 1000); }
  std::string greet(const std::string& who = "you", char end = 0x21) const { return "hi " + who + end; }
};' \
  B/T.h 'refines class T {
public:
  int add(int a, int b) { return super::add(a, b) * 2; }
};' \
  Main/main.cpp '#include "PlCreate.h"
#include "T.h"
#include <cstdio>
int main() {
  Feature* line = PlCreateAll();
  T* t = static_cast<p*>(line)->GetFinal().New_T();
  std::printf("%d %d %s %s\n", t->add(1), t->add(0.5), t->greet().c_str(), t->greet("me").c_str());
  delete t;
  delete line;
}' \
  p.equation 'A
vexadk.DynamicLayers
B dynamicload
Main'
product defaults "24 500 hi you! hi me!"

# Overloads that differ only in cv- or ref-qualifiers: each call reaches
# the layer method of its own qualifiers, in every unit.
fixture qualifiers \
  A/T.h 'class T {
public:
  int v() { return 1; }
  int v() const { return 101; }
  int w() & { return 2; }
  int w() && { return 202; }
  int u() volatile { return 3; }
  int u() const volatile { return 303; }
};' \
  B/T.h 'refines class T {
public:
  int v() { return super::v() + 1000; }
  int u() volatile { return super::u() + 1000; }
};' \
  C/T.h 'refines class T {
public:
  int v() const { return super::v() + 5000; }
  int w() && { return super::w() + 7000; }
  int u() const volatile { return super::u() + 5000; }
};' \
  Main/main.cpp '#include "PlCreate.h"
#include "T.h"
#include <cstdio>
#include <utility>
int main() {
  Feature* line = PlCreateAll();
  T* t = static_cast<p*>(line)->GetFinal().New_T();
  const T& c = *t;
  volatile T& v = *t;
  const volatile T& cv = *t;
  std::printf("%d %d %d %d %d %d\n", t->v(), c.v(), t->w(), std::move(*t).w(), v.u(), cv.u());
  delete t;
  delete line;
}' \
  Smain/main.cpp '#include "T.h"
#include <cstdio>
#include <utility>
int main() {
  T t;
  const T& c = t;
  volatile T& v = t;
  const volatile T& cv = t;
  std::printf("%d %d %d %d %d %d\n", t.v(), c.v(), t.w(), std::move(t).w(), v.u(), cv.u());
}' \
  p.equation 'A
vexadk.DynamicLayers
B dynamicload
C bindingunit cu
Main' \
  s.equation 'A
B
C
Smain'
product qualifiers "1001 5101 2 7202 1003 5303"

# A call that no layer of the object answers throws the text naming the
# class and the method, as a switched-off feature's method throws: here
# the product line lacks the unit C, the only one defining more(). With
# run-time adaptation, units put on top later add their layers to the
# object made before where they can: D's layer needs no constructor
# arguments and is added; E's constructor takes the class's arguments,
# so its layer is not, and extra() throws.
fixture missing \
  A/T.h 'class T {
public:
  T(int k) : k(k) {}
  int get() { return k; }
  int k;
};' \
  C/T.h 'refines class T {
public:
  int more() { return 2; }
};' \
  D/T.h 'refines class T {
public:
  int get() { return super::get() + 100; }
  int twice() { return 2 * get(); }
};' \
  E/T.h 'refines class T {
public:
  T(int k) : e(k * 1000) {}
  int extra() { return e; }
  int e;
};' \
  Main/main.cpp '#include "base.h"
#include "C.h"
#include "D.h"
#include "E.h"
#include "T.h"
#include <cstdio>
template <class Call> void show(Call call) {
  try {
    std::printf("%d\n", call());
  } catch (const char* text) {
    std::printf("%s\n", text);
  }
}
int main() {
  Feature* line = Feature::AddLayer(nullptr, new base);
  T* t = static_cast<p*>(line)->GetFinal().New_T(5);
  show([&] { return t->more(); });
  line = Feature::AddLayer(line, new D);
  line = Feature::AddLayer(line, new E);
  show([&] { return t->twice(); });
  show([&] { return t->extra(); });
  T* u = static_cast<p*>(line)->GetFinal().New_T(6);
  show([&] { return u->extra(); });
  show([&] { return u->more(); });
  delete u;
  delete t;
  delete line;
}' \
  p.equation 'A
vexadk.DynamicLayers
MetaLevelProgram.MOP.RuntimeAdapt
C dynamicload
D dynamicload
E dynamicload
Main'
product missing "missing method implementation: T::more
210
missing method implementation: T::extra
6000
missing method implementation: T::more"

# A static method defined in one unit compiled into the program keeps
# its signature: the program calls T::twice(3) as in the static product,
# and a layer of another unit calls it unqualified.
fixture static \
  A/T.h 'class T {
public:
  static int twice(int a, int b = 0) { return 2 * a + b; }
  int f() { return 1; }
};' \
  B/T.h 'refines class T {
public:
  int f() { return super::f() + twice(5); }
};' \
  Main/main.cpp '#include "PlCreate.h"
#include "T.h"
#include <cstdio>
int main() {
  Feature* line = PlCreateAll();
  T* t = static_cast<p*>(line)->GetFinal().New_T();
  std::printf("%d %d %d\n", T::twice(3), T::twice(3, 1), t->f());
  delete t;
  delete line;
}' \
  Smain/main.cpp '#include "T.h"
#include <cstdio>
int main() {
  T t;
  std::printf("%d %d %d\n", T::twice(3), T::twice(3, 1), t.f());
}' \
  p.equation 'A
vexadk.DynamicLayers
B dynamicload
Main' \
  s.equation 'A
B
Smain'
product static "6 7 11"

# Several constructors: a factory method per parameter list, each making
# the layers with the constructors of its list. B refines T(int) only, so
# New_T(std::string) makes B's layer without arguments; C declares none
# and accepts every list.
fixture constructors \
  A/T.h '#include <string>
class T {
public:
  T() : v(1) {}
  T(int k) : v(k) {}
  T(const std::string& s, int times = 2) : v(static_cast<int>(s.size()) * times) {}
  int get() { return v; }
  int v;
};' \
  B/T.h 'refines class T {
public:
  T(int k) : w(k * 10) {}
  int get() { return super::get() + w; }
  int w = 0;
};' \
  C/T.h 'refines class T {
public:
  int get() { return super::get() + 1000; }
};' \
  Main/main.cpp '#include "PlCreate.h"
#include "T.h"
#include <cstdio>
int main() {
  Feature* line = PlCreateAll();
  p& spl = static_cast<p*>(line)->GetFinal();
  T* a = spl.New_T();
  T* b = spl.New_T(3);
  T* c = spl.New_T(std::string("abcd"));
  T* d = spl.New_T(std::string("ab"), 5);
  std::printf("%d %d %d %d\n", a->get(), b->get(), c->get(), d->get());
  delete a;
  delete b;
  delete c;
  delete d;
  delete line;
}' \
  Smain/main.cpp '#include "T.h"
#include <cstdio>
int main() {
  T a;
  T b(3);
  T c(std::string("abcd"));
  T d(std::string("ab"), 5);
  std::printf("%d %d %d %d\n", a.get(), b.get(), c.get(), d.get());
}' \
  p.equation 'A
vexadk.DynamicLayers
B dynamicload
C bindingunit cu
Main' \
  s.equation 'A
B
C
Smain'
product constructors "1001 1033 1008 1010"

exit $fail
