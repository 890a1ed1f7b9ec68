#!/usr/bin/env bash
# Modern C++ in feature files, end to end. Base introduces Counter with a
# final class head and an attribute, nested struct, enum and union, digit
# separators, defaulted and deleted members, a trailing return type,
# decltype(auto), constexpr, static_assert, alignas, noexcept and lambdas in
# initialisers and bodies; Extra refines it with a nested struct of its own
# and a method whose body holds a lambda around a super call. vexa must
# compose it without a warning or error, and the header must compile with
# -Wall -Wextra and compute what the C++ says.
# Then the errors: a refinement that ends before its closing brace, and a
# feature listed twice in the equation, written there and through an
# import; each names its file and lines and ends the run with exit code 1.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"
src="$root/src"
out="$root/out"
mkdir -p "$src/Base" "$src/Extra"
printf 'Base\nExtra\n' > "$src/p.equation"
cat > "$src/Base/Counter.h" <<'X'
#include <cstdio>
#include <functional>
#include <vector>

class [[nodiscard]] Counter final {
public:
  struct Item {
    int value = 0;
  };
  enum class Mode : int { Sum, Max };
  union Bits {
    int i;
    float f;
  };
  static constexpr long kLimit = 1'000'000;
  static_assert(kLimit > 0x7f'ff, "limit");
  Counter() = default;
  Counter(const Counter&) = delete;
  Counter& operator=(const Counter&) = delete;
  ~Counter() = default;
  auto size() const -> int { return static_cast<int>(items_.size()); }
  decltype(auto) first() const { return (items_.front()); }
  [[nodiscard]] constexpr int twice(int x) const noexcept { return 2 * x; }
  void add(int v) noexcept { items_.push_back(Item{v}); }
  int total() const {
    int sum = 0;
    auto add = [&sum](const Item& item) { sum += item.value; };
    for (const Item& item : items_) add(item);
    return sum;
  }
  Mode mode() const { return mode_; }

private:
  alignas(16) Mode mode_ = Mode::Sum;
  std::vector<Item> items_{};
  std::function<long(int)> scale_ = [](int x) { return x * 1'0L; };
};
X
cat > "$src/Extra/Counter.h" <<'X'
refines class Counter {
public:
  struct Stats {
    int count;
    int sum;
  };
  int total() const {
    int base = super::total();
    auto bonus = [base]() -> int { return base > 1'000 ? 1 : 0; };
    return base + bonus();
  }
  Stats stats() const { return Stats{size(), total()}; }
  auto scaled() const -> long { return scale_(total()); }
};
X
(cd "$src" && timeout 20 "$vexa" -gpp "-o=$out" p > "$root/log.txt" 2>&1)
check "exit code" 0 "$?"
grep -E "warning|error" "$root/log.txt" && { echo "FAIL: vexa reported the above"; fail=1; }

cat > "$root/main.cpp" <<'X'
#include "Counter.h"
int main() {
  Counter c;
  c.add(2);
  c.add(1'500);
  Counter::Stats s = c.stats();
  std::printf("%d %d %d %d %ld %d %d %ld %d\n", c.size(), c.first().value, c.total(), c.twice(21),
              Counter::kLimit, s.count, s.sum, c.scaled(), c.mode() == Counter::Mode::Sum);
}
X
if g++ -std=c++17 -Wall -Wextra -Werror -I"$out" -o "$root/main" "$root/main.cpp" 2> "$root/gcc.txt"; then
  # Items 2 and 1500: the base total 1502 gets the bonus of 1 over 1000;
  # scaled is ten times the total.
  check "program" "2 2 1503 42 1000000 2 1503 15030 1" "$("$root/main")"
else
  echo "FAIL: composed header does not compile cleanly"; cat "$root/gcc.txt"; fail=1
fi

# A refinement whose class body is never closed: the parse fails at the
# line of its "{", nothing is composed, and the run fails.
cat > "$src/Extra/Counter.h" <<'X'
refines class Counter {
public:
  int total() const { return super::total(); }
X
rm -rf "$out"
(cd "$src" && timeout 20 "$vexa" -gpp "-o=$out" p > "$root/log.txt" 2>&1)
check "unclosed: exit code" 1 "$?"
check "unclosed: messages" \
  "$src/Extra/Counter.h(1) : error: the body of class 'Counter' is not closed before the end of the file" \
  "$(grep -E "not closed|error" "$root/log.txt")"
[ -e "$out/Counter.h" ] && { echo "FAIL: unclosed: Counter.h written"; fail=1; }

# The same for a method body left open at the end of the file.
printf 'refines class Counter {\npublic:\n  int total() const {\n    return super::total();\n' > "$src/Extra/Counter.h"
(cd "$src" && timeout 20 "$vexa" -gpp "-o=$out" p > "$root/log.txt" 2>&1)
check "open method: exit code" 1 "$?"
check "open method: message" \
  "$src/Extra/Counter.h(3) : error: the body of function 'total' is not closed before the end of the file" \
  "$(grep "not closed" "$root/log.txt")"

# A feature listed twice: in the equation itself, and through an import.
printf 'refines class Counter {\n};\n' > "$src/Extra/Counter.h"
printf 'Base\nExtra\n# again:\nBase\n' > "$src/twice.equation"
(cd "$src" && timeout 20 "$vexa" -gpp "-o=$out" twice > "$root/log.txt" 2>&1)
check "twice: exit code" 1 "$?"
check "twice: messages" \
  "using gpp settings
$src/twice.equation(4) : error: feature 'Base' appears twice in the equation: at $src/twice.equation line 1 and at $src/twice.equation line 4
encountered errors" "$(cat "$root/log.txt")"

printf 'Extra\n' > "$src/extras.equation"
printf 'Base\nExtra\nimport extras as .\n' > "$src/imports.equation"
(cd "$src" && timeout 20 "$vexa" -gpp "-o=$out" imports > "$root/log.txt" 2>&1)
check "imported twice: exit code" 1 "$?"
check "imported twice: messages" \
  "using gpp settings
$src/imports.equation(3) : error: feature 'Extra' appears twice in the equation: at $src/imports.equation line 2 and at $src/extras.equation line 1, imported at $src/imports.equation line 3
encountered errors" "$(cat "$root/log.txt")"
exit $fail
