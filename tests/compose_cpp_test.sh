#!/usr/bin/env bash
# Ordinary C++ in feature files composes into C++ that compiles without
# warnings and behaves as written. One small product line per construct,
# each composed with -gpp, compiled with g++ -std=c++17 -Wall -Wextra
# (no warning allowed) and run; the expected output is what the C++
# means: refined virtual methods and destructors stay virtual, refined
# operators call their earlier definitions, class templates, namespaces
# and preprocessor guards around the class, headers that compile on their
# own, constructor chains. Then the error of modules in two namespaces,
# and reruns after module files were deleted.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

# product name, equation features, expected program output. The product's
# files are under $root/<name>/src; main.cpp there is compiled against
# the composed headers and sources.
product() {
  local name="$1" features="$2" expected="$3" dir="$root/$1"
  printf '%s\n' $features > "$dir/src/p.equation"
  (cd "$dir/src" && timeout 20 "$vexa" -gpp "-o=$dir/out" p > "$dir/log.txt" 2>&1)
  local code=$?
  check "$name: exit code" 0 "$code"
  [ "$code" = 0 ] || cat "$dir/log.txt"
  local sources
  sources=$(ls "$dir/out/"*.cpp 2>/dev/null)
  if g++ -std=c++17 -Wall -Wextra -I"$dir/out" -o "$dir/main" "$dir/src/main.cpp" $sources 2> "$dir/gcc.txt"; then
    check "$name: g++ warnings" "" "$(cat "$dir/gcc.txt")"
    check "$name: program output" "$expected" "$("$dir/main")"
  else
    echo "FAIL: $name: composed code does not compile"; cat "$dir/gcc.txt"; fail=1
  fi
}
files() { for d in "$@"; do mkdir -p "$root/$d"; done; }

# 1. Virtualness: A's draw() and destructor are virtual; B refines them
# without `virtual`, C's override of area() refines a method A introduced
# as virtual (so it reads `virtual` there). A subclass's overrides are
# called through a base pointer, and delete runs every destructor.
files virt/src/A virt/src/B virt/src/C
cat > "$root/virt/src/A/Shape.h" <<'X'
#include <cstdio>
class Shape {
public:
  virtual ~Shape() { std::puts("~Shape A"); }
  virtual void draw() { std::puts("A draw"); }
  virtual int area() const { return 1; }
};
X
cat > "$root/virt/src/B/Shape.h" <<'X'
refines class Shape {
public:
  ~Shape() { std::puts("~Shape B"); }
  void draw() { std::puts("B draw"); super::draw(); }
};
X
cat > "$root/virt/src/C/Shape.h" <<'X'
refines class Shape {
public:
  int area() const override { return super::area() + 1; }
};
X
cat > "$root/virt/src/main.cpp" <<'X'
#include <cstdio>
#include "Shape.h"
struct Square : Shape {
  ~Square() override { std::puts("~Square"); }
  void draw() override { std::puts("Square draw"); }
  int area() const override { return 4; }
};
int main() {
  Shape* s = new Square;
  s->draw();
  std::printf("%d\n", s->area());
  delete s;
  Shape plain;
  plain.draw();
  std::printf("%d\n", plain.area());
}
X
product virt "A B C" "Square draw
4
~Square
~Shape B
~Shape A
B draw
A draw
2
~Shape B
~Shape A"
check "virt: override kept off" "" "$(grep -n 'override' "$root/virt/out/Shape.h")"

# 2. Operators: operator(), operator== and operator[] refined; the earlier
# definitions become A_operator_call, A_operator_equal, A_operator_subscript.
files op/src/A op/src/B
cat > "$root/op/src/A/Vec.h" <<'X'
class Vec {
public:
  int v[3] = {1, 2, 3};
  int operator()(int x) const { return x + v[0]; }
  bool operator==(const Vec& o) const { return v[0] == o.v[0]; }
  int& operator[](int i) { return v[i]; }
};
X
cat > "$root/op/src/B/Vec.h" <<'X'
refines class Vec {
public:
  int operator()(int x) const { return super::operator()(x) * 10; }
  bool operator==(const Vec& o) const { return super::operator==(o) && v[1] == o.v[1]; }
  int& operator[](int i) { return super::operator[](i % 3); }
};
X
cat > "$root/op/src/main.cpp" <<'X'
#include <cstdio>
#include "Vec.h"
int main() {
  Vec a, b;
  b.v[1] = 7;
  std::printf("%d %d %d %d\n", a(2), a == a, a == b, a[4]);
}
X
product op "A B" "30 1 0 2"
for helper in A_operator_call A_operator_equal A_operator_subscript; do
  check "op: helper $helper" 1 "$(grep -c "inline [a-z&]* $helper(" "$root/op/out/Vec.h")"
done

# 3. A class template, refined once without and once with its template
# head; a free function template after the class stays in the header.
files tpl/src/A tpl/src/B tpl/src/C
cat > "$root/tpl/src/A/Box.h" <<'X'
#include <cstdio>
template <typename T>
class Box {
public:
  T value{};
  T get() const { return value; }
};
template <typename T>
T twice(const Box<T>& b) { return b.get() * 2; }
X
cat > "$root/tpl/src/B/Box.h" <<'X'
#include <string>
refines class Box {
public:
  T get() const { return super::get() + T(1); }
};
X
cat > "$root/tpl/src/C/Box.h" <<'X'
template <typename T>
refines class Box {
public:
  T get() const { return super::get() * T(3); }
};
X
cat > "$root/tpl/src/main.cpp" <<'X'
#include <cstdio>
#include "Box.h"
int main() {
  Box<int> b;
  b.value = 4;
  Box<double> d;
  std::printf("%d %d %.1f\n", b.get(), twice(b), d.get());
}
X
product tpl "A B C" "15 30 3.0"
check "tpl: head before class" "template <typename T>
class Box {" "$(grep -B1 '^class Box {' "$root/tpl/out/Box.h")"
[ -e "$root/tpl/out/Box.cpp" ] && { echo "FAIL: tpl: a template got a source file"; fail=1; }

# A template head that ends in ">>" (one token) is a head all the same;
# the function template after the class stays in the header.
files tpl2/src/A tpl2/src/B
cat > "$root/tpl2/src/A/Bag.h" <<'X'
#include <vector>
template <typename T, typename C = std::vector<T>>
class Bag {
public:
  C items;
  int count() const { return static_cast<int>(items.size()); }
};
template <typename T>
int sizeOf(const Bag<T>& b) { return b.count(); }
X
printf 'refines class Bag {\npublic:\n  int count() const { return super::count() + 10; }\n};\n' > "$root/tpl2/src/B/Bag.h"
cat > "$root/tpl2/src/main.cpp" <<'X'
#include <cstdio>
#include "Bag.h"
int main() {
  Bag<int> b;
  b.items.push_back(1);
  std::printf("%d %d\n", b.count(), sizeOf(b));
}
X
product tpl2 "A B" "11 11"
check "tpl2: head before class" "template <typename T, typename C = std::vector<T>>
class Bag {" "$(grep -B1 '^class Bag {' "$root/tpl2/out/Bag.h")"
[ -e "$root/tpl2/out/Bag.cpp" ] && { echo "FAIL: tpl2: a template got a source file"; fail=1; }

# 4 and 5. A class in a namespace, with a classic include guard in both
# modules, a conditional around the class and code after the class inside
# and outside the namespace (into the source).
files ns/src/A ns/src/B
cat > "$root/ns/src/A/Log.h" <<'X'
#ifndef LOG_H
#define LOG_H
#include <cstdio>
#ifndef NO_LOG
namespace lg {
class Sink;
class Log {
public:
  int lines = 0;
  void write(const char* s);
};
void Log::write(const char* s) { ++lines; std::printf("%d %s\n", lines, s); }
}
int logged(const lg::Log& log) { return log.lines; }
#endif
#endif
X
cat > "$root/ns/src/B/Log.h" <<'X'
#ifndef LOG_H
#define LOG_H
namespace lg {
refines class Log {
public:
  void write(const char* s) { std::printf("[B] "); super::write(s); }
};
}
#endif // LOG_H
X
cat > "$root/ns/src/main.cpp" <<'X'
#include <cstdio>
#include "Log.h"
#include "Log.h"
int logged(const lg::Log& log);  // defined after the class: in Log.cpp
int main() {
  lg::Log log;
  log.write("one");
  log.write("two");
  std::printf("%d\n", logged(log));
}
X
product ns "A B" "[B] 1 one
[B] 2 two
2"
check "ns: no guard of the module left" "" "$(grep -n 'LOG_H' "$root/ns/out/Log.h" "$root/ns/out/Log.cpp")"
check "ns: header balanced" "$(grep -c '{' "$root/ns/out/Log.h")" "$(grep -c '}' "$root/ns/out/Log.h")"
# With NO_LOG defined the header is empty of the class but still compiles.
printf '#define NO_LOG\n#include "Log.h"\nint main() { return 0; }\n' > "$root/ns/noLog.cpp"
g++ -std=c++17 -Wall -Wextra -fsyntax-only -I"$root/ns/out" "$root/ns/noLog.cpp" 2> "$root/ns/gcc2.txt" ||
  { echo "FAIL: ns: header with NO_LOG does not compile"; cat "$root/ns/gcc2.txt"; fail=1; }

# Modules of one class in two namespaces: an error at the refinement's
# class, naming the introduction's file; nothing is written; exit code 1.
files nsbad/src/A nsbad/src/B
printf 'namespace lg {\nclass Log {\npublic:\n  void write() { }\n};\n}\n' > "$root/nsbad/src/A/Log.h"
printf '#include <cstdio>\n\nrefines class Log {\npublic:\n  void write() { super::write(); }\n};\n' > "$root/nsbad/src/B/Log.h"
printf 'A\nB\n' > "$root/nsbad/src/p.equation"
(cd "$root/nsbad/src" && timeout 20 "$vexa" -gpp "-o=$root/nsbad/out" p > "$root/nsbad/log.txt" 2>&1)
check "nsbad: exit code" 1 "$?"
check "nsbad: message" "1" "$(grep -cF "$root/nsbad/src/B/Log.h(3) : error: class 'Log' is declared in the global namespace here but in namespace 'lg' in $root/nsbad/src/A/Log.h" "$root/nsbad/log.txt")"
[ -e "$root/nsbad/out/Log.h" ] && { echo "FAIL: nsbad: Log.h written"; fail=1; }

# 6. Self-contained headers: Logger's inline code calls through a Sink
# pointer, so Logger.h includes Sink.h; Ping and Pong call each other in
# inline code: one includes the other and the other keeps its forward
# declaration (no cycle of includes). Each header compiles on its own.
files self/src/A
cat > "$root/self/src/A/Sink.h" <<'X'
#include <cstdio>
class Sink {
public:
  void write(const char* s) { std::puts(s); }
};
X
cat > "$root/self/src/A/Logger.h" <<'X'
class Logger {
public:
  Sink* sink;
  explicit Logger(Sink* s) : sink(s) {}
  void log(const char* m) { sink->write(m); }
};
X
printf 'class Ping {\npublic:\n  Pong* pong = nullptr;\n  int hit() { return pong ? 1 : 0; }\n};\n' > "$root/self/src/A/Ping.h"
printf 'class Pong {\npublic:\n  Ping* ping = nullptr;\n  int hit() { return ping ? 2 : 0; }\n};\n' > "$root/self/src/A/Pong.h"
printf '#include "Logger.h"\n#include "Sink.h"\nint main() { Sink s; Logger l(&s); l.log("logged"); }\n' > "$root/self/src/main.cpp"
product self "A" "logged"
for h in Logger Sink Ping Pong; do
  printf '#include "%s.h"\n' "$h" > "$root/self/$h.cpp"
  g++ -std=c++17 -Wall -Wextra -fsyntax-only -I"$root/self/out" "$root/self/$h.cpp" 2> "$root/self/gcc.txt" ||
    { echo "FAIL: self: $h.h does not compile on its own"; cat "$root/self/gcc.txt"; fail=1; }
done
check "self: one of Ping and Pong includes the other" 1 \
  "$(cat "$root/self/out/Ping.h" "$root/self/out/Pong.h" | grep -cE '#include "P[io]ng.h"')"

# 7. Constructor chains: each feature initialises its own members; the
# final constructor's list follows the declaration order (no -Wreorder)
# and A's helper, whose initializers moved, keeps no unused names.
files ctor/src/A ctor/src/B ctor/src/C
printf '#include <cstdio>\nclass Acc {\npublic:\n  int total;\n  int scale;\n  Acc(int start, int s) : total(start), scale(s) { std::printf("A %%d %%d\\n", total, scale); }\n};\n' > "$root/ctor/src/A/Acc.h"
printf 'refines class Acc {\npublic:\n  int extra;\n  Acc(int start, int s) : extra(start * 2) { std::printf("B %%d\\n", extra); }\n};\n' > "$root/ctor/src/B/Acc.h"
printf 'refines class Acc {\npublic:\n  int more;\n  Acc(int start, int s) : more(s + 1) { std::printf("C %%d %%d\\n", more, start); }\n};\n' > "$root/ctor/src/C/Acc.h"
printf '#include "Acc.h"\nint main() { Acc a(1, 2); std::printf("%%d %%d %%d %%d\\n", a.total, a.scale, a.extra, a.more); }\n' > "$root/ctor/src/main.cpp"
product ctor "A B C" "A 1 2
B 2
C 3 1
1 2 2 3"

# 8. Module files deleted: the refinement of S goes, so S is composed
# again although no source is newer; class Gone loses its only module, so
# its header, source and record go, with a message; a file of the user's
# in the output folder stays.
files rerun/src/A rerun/src/B
printf 'class S {\npublic:\n  int f() { return 1; }\n};\n' > "$root/rerun/src/A/S.h"
printf 'refines class S {\npublic:\n  int f() { return super::f() + 10; }\n};\n' > "$root/rerun/src/B/S.h"
printf 'class Gone {\npublic:\n  Helper* h = nullptr;\n  int g();\n};\nint Gone::g() { return 2; }\n' > "$root/rerun/src/A/Gone.h"
printf 'class Helper {\npublic:\n  int x = 0;\n};\n' > "$root/rerun/src/A/Helper.h"
printf '#include <cstdio>\n#include "S.h"\nint main() { S s; std::printf("%%d\\n", s.f()); }\n' > "$root/rerun/src/main.cpp"
product rerun "A B" "11"
out="$root/rerun/out"
check "rerun: Gone written" "yes yes yes" "$([ -e "$out/Gone.h" ] && echo yes) $([ -e "$out/Gone.cpp" ] && echo yes) $([ -e "$out/Gone.dep" ] && echo yes)"
printf '// mine\n' > "$out/Mine.h"
touch -d '2000-01-01' "$root/rerun/src/A/"* "$root/rerun/src/p.equation"
rm "$root/rerun/src/B/S.h" "$root/rerun/src/A/Gone.h"
(cd "$root/rerun/src" && timeout 20 "$vexa" -gpp "-o=$out" p > "$root/rerun/log2.txt" 2>&1)
check "rerun: exit code" 0 "$?"
check "rerun: S composed again" "1" "$(grep -c '^A/S ' "$root/rerun/log2.txt")"
check "rerun: removed" "$(for f in Gone.cpp Gone.dep Gone.h; do
  printf '%s : info: removed output of class '"'"'Gone'"'"', which has no module any more\n' "$out/$f"; done)" \
  "$(grep 'removed output' "$root/rerun/log2.txt")"
check "rerun: left" "Helper.h Mine.h S.h vexa.log.xml" "$(cd "$out" && echo *)"
g++ -std=c++17 -Wall -Wextra -I"$out" -o "$root/rerun/main2" "$root/rerun/src/main.cpp" && check "rerun: program" "1" "$("$root/rerun/main2")"

# A class split over binding units is written as one file per unit,
# "<class>__<unit>.h", beside its delegation interface "<class>.h": those
# are the outputs of a class that exists, and a rerun keeps them, as it
# keeps the product-line interface p.h and the layer implementations of
# the units base and B.
files split/src/A split/src/B
printf 'class T {\npublic:\n  int f() { return 1; }\n};\n' > "$root/split/src/A/T.h"
printf 'refines class T {\npublic:\n  int f() { return super::f() + 1; }\n};\n' > "$root/split/src/B/T.h"
printf 'A\nB dynamicload\n' > "$root/split/src/p.equation"
for run in 1 2; do
  (cd "$root/split/src" && timeout 20 "$(with_templates split)" -gpp "-o=$root/split/out" p > "$root/split/log$run.txt" 2>&1)
  check "split run $run: exit code" 0 "$?"
  check "split run $run: files" "B.cpp B.h T.h T__B.h T__base.h base.cpp base.h p.h vexa.log.xml" "$(cd "$root/split/out" && echo *)"
done
check "split: nothing removed" "" "$(grep 'removed output' "$root/split/log2.txt")"
exit $fail
