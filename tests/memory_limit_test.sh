#!/usr/bin/env bash
# End-to-end checks of vexa under a limit on its address space (`ulimit
# -v`), of 256 MB and of 1 GB: a small product whose classes use each
# other composes as it does without the limit (same files, the composed
# program compiles and runs); a product that cannot fit ends with
# "vexa: error: out of memory while reading <file>" on standard error and
# exit code 1, never an assertion, a signal or an uncaught exception, and
# writes no class file. A file too large to be held at all fails the same
# way without a limit.
#
# A sanitizer build reserves terabytes of shadow memory at its start and
# cannot run under such a limit; for it the runs are made without one,
# where the small product must compose and the products too large for the
# limits are not tried.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

limited=1
if ldd "$vexa" 2> /dev/null | grep -q 'libasan\|libtsan'; then
  limited=0
  echo "note: a sanitizer build runs without an address-space limit"
fi

# run_limited KB OUT ERR ARGS...: vexa with ARGS under a limit of KB
# kilobytes (when the build can run under one), standard output and error
# into the files OUT and ERR; the exit code is vexa's.
run_limited() {
  local kb=$1 out=$2 err=$3
  shift 3
  if [ "$limited" = 1 ]; then
    (ulimit -v "$kb" && exec "$vexa" "$@") > "$out" 2> "$err"
  else
    "$vexa" "$@" > "$out" 2> "$err"
  fi
}

# --- A small product: Part holds a Node by value and points to it, Node
# points back and calls Part in an inline body; a second feature refines
# both. Composed without a limit first, for the files to compare.
small="$root/small"
mkdir -p "$small/Base" "$small/More"
cat > "$small/Base/Node.h" << 'EOF'
class Part;

class Node {
public:
  Node() : owner(nullptr), value(2) {}
  Part* owner;
  int value;
  int twice() { return 2 * value; }
};
EOF
cat > "$small/Base/Part.h" << 'EOF'
#include "Node.h"

class Part {
public:
  Part() : next(nullptr) { node.owner = this; }
  Node node;
  Part* next;
  int size() { return node.twice() + (next ? next->size() : 0); }
};
EOF
cat > "$small/More/Part.h" << 'EOF'
refines class Part {
public:
  int size() { return super::size() + 10; }
};
EOF
cat > "$small/More/Node.h" << 'EOF'
refines class Node {
public:
  int twice() { return super::twice() + 1; }
};
EOF
cat > "$small/main.cpp" << 'EOF'
#include <cstdio>
#include "Part.h"
int main() {
  Part a, b;
  a.next = &b;
  std::printf("%d\n", a.size());
  return 0;
}
EOF
printf 'Base\nMore\n' > "$small/p.equation"
"$vexa" -gpp -o="$small/plain" "$small/p.equation" > "$small/plain.txt" 2>&1
check "small product without a limit: exit code" 0 "$?"
for mb in 256 1024; do
  out="$small/out$mb"
  run_limited $((mb * 1024)) "$small/$mb.out" "$small/$mb.err" -gpp -o="$out" "$small/p.equation"
  rc=$?
  check "small product under $mb MB: exit code" 0 "$rc"
  check "small product under $mb MB: standard error" "" "$(cat "$small/$mb.err")"
  check "small product under $mb MB: counts" "2 files generated (2 + 0 dependent)" "$(tail -1 "$small/$mb.out")"
  for f in Node.h Part.h; do
    cmp -s "$small/plain/$f" "$out/$f" || { echo "FAIL: small product under $mb MB: $f differs"; fail=1; }
  done
  if g++ -std=c++17 -Wall -Wextra -I"$out" -o "$small/main$mb" "$small/main.cpp" 2> "$small/gcc$mb.txt"; then
    check "small product under $mb MB: g++ warnings" "" "$(cat "$small/gcc$mb.txt")"
    # Node::twice is 2 * 2 + 1 = 5 in each part; a's size adds b's, and
    # each size adds 10: (5 + (5 + 10)) + 10.
    check "small product under $mb MB: program output" "30" "$("$small/main$mb")"
  else
    echo "FAIL: small product under $mb MB: composed code does not compile"; cat "$small/gcc$mb.txt"; fail=1
  fi
done

# --- A file of 5 GB (sparse, it takes no disk) is more than a file may
# hold (offsets in a file are 32-bit), with a limit or without one: the
# parse fails with the out-of-memory error, its one message, and exit
# code 1.
big="$root/big"
mkdir -p "$big/Huge" && echo Huge > "$big/p.equation"
truncate -s 5G "$big/Huge/Huge.h"
"$vexa" -gpp -o="$big/out" "$big/p.equation" > "$big/run.out" 2> "$big/run.err"
check "5 GB file: exit code" 1 "$?"
check "5 GB file: message" "error: out of memory while reading $big/Huge/Huge.h" "$(head -1 "$big/run.err")"
check "5 GB file: one message for the cause" 1 "$(cat "$big/run.out" "$big/run.err" | grep -c 'error:')"
[ ! -e "$big/out/Huge.h" ] || { echo "FAIL: 5 GB file: a class file was written"; fail=1; }

[ "$limited" = 1 ] || exit $fail

# too_large NAME MB LIMIT_MB: the product NAME (one feature Huge, file
# Huge/Huge.h) composed under LIMIT_MB must end with the out-of-memory
# error naming the file, exit code 1, and no class file written.
too_large() {
  local name=$1 limit=$2 dir="$root/$1"
  run_limited $((limit * 1024)) "$dir/run.out" "$dir/run.err" -gpp -o="$dir/out" "$dir/p.equation"
  local rc=$?
  check "$name under $limit MB: exit code" 1 "$rc"
  check "$name under $limit MB: message" "vexa: error: out of memory while reading $dir/Huge/Huge.h" \
    "$(cat "$dir/run.err")"
  check "$name under $limit MB: parsing began" "parsing.." "$(grep -x 'parsing\.\.' "$dir/run.out")"
  [ ! -e "$dir/out/Huge.h" ] || { echo "FAIL: $name under $limit MB: a class file was written"; fail=1; }
}

make_product() {  # NAME: the folder of a product of one feature Huge
  mkdir -p "$root/$1/Huge" && echo Huge > "$root/$1/p.equation"
}

# --- One class of 40 MB of members: its tokens and texts need more than
# 256 MB. Written by awk: 8-line methods of about 100 bytes.
make_product members
awk 'BEGIN {
  print "class Huge {\npublic:\n  int value;"
  for (i = 0; i < 400000; i++)
    printf "  int m%d(int x) {\n    int y = x + value * %d;\n    if (y > %d) y -= 3;\n    return y;\n  }\n", i, i % 97, i
  print "};"
}' > "$root/members/Huge/Huge.h"
too_large members 256

# --- A file larger than the limit itself (sparse, it takes no disk): it
# cannot even be read, under either limit.
for limit in 256 1024; do
  make_product "sparse$limit"
  truncate -s $(((limit + 64) * 1024 * 1024)) "$root/sparse$limit/Huge/Huge.h"
  too_large "sparse$limit" "$limit"
done

exit $fail
