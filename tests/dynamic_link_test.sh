#!/usr/bin/env bash
# Dynamiclink units loaded from their shared libraries. The product of
# examples/linked (Color a dynamiclink unit, loaded by PlCreate("Color")
# after the program has shown a shape without it) is composed, its unit
# Color built into libColor.so with -fPIC -shared, the program with
# -rdynamic, and run:
#   - the library is found beside the program, in the folder the program
#     gives (DynamicLinkFeature::SetSearchFolder) and in the absolute
#     folders of VEXA_UNIT_PATH, in that order; never through
#     LD_LIBRARY_PATH, and a unit name that is not an identifier (a path)
#     is refused;
#   - a missing library, a file that is not a shared library (a text, an
#     empty file, a relocatable object), a library cut short, a FIFO, a
#     device or a folder in its place, a library whose symbols do not
#     resolve and one without the entry Color_CreateLayer each give one
#     line naming the file and what is wrong, and the program exits with
#     1 after what it printed before (no signal, no hang);
#   - the same with the program and the library built with the address
#     and undefined-behaviour sanitizers (both with the same flags, so
#     that the library loads into the sanitized program): the same
#     lines, exit code 1, no sanitizer report; and the product of
#     examples/meta (run-time adaptation: the loaded unit adds its layer
#     to an object made before) prints its expected output.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"
examples="$(cd "$(dirname "$0")/../examples" && pwd)"
built="$(dirname "$vexa")"
export VEXA_HOME="$built/library"
unset VEXA_UNIT_PATH
flags="-std=c++17 -Wall -Wextra -Werror"

compose() {  # example folder, equation, output folder
  (cd "$examples/$1" && timeout 30 "$vexa" -gpp "-o=$3" "$2" > "$3.log" 2>&1) ||
    { echo "FAIL: composing $1/$2"; cat "$3.log"; fail=1; }
}
# build output folder, binary folder, extra flags...: libColor.so and
# the program (without Color.cpp) in the binary folder.
build() {
  local out=$1 bin=$2
  shift 2
  mkdir -p "$bin"
  # shellcheck disable=SC2086
  g++ $flags "$@" -fPIC -shared -I"$out" -o "$bin/libColor.so" "$out/Color.cpp" 2> "$root/gcc.txt" &&
    g++ $flags "$@" -rdynamic -I"$out" -o "$bin/product" $(ls "$out"/*.cpp | grep -v '/Color\.cpp$') 2>> "$root/gcc.txt" ||
    { echo "FAIL: $out does not build"; head -20 "$root/gcc.txt"; fail=1; }
}
run() {  # program...: stdout in $ran, stderr in $errors, exit code in $rc
  ran=$("$@" 2> "$root/stderr.txt"); rc=$?
  errors=$(cat "$root/stderr.txt")
}

out="$root/linked"
compose linked shapes.equation "$out"
bin="$root/bin"
build "$out" "$bin"
expected=$(cat "$examples/linked/expected/shapes.txt")
before=$(printf 'units:\nbase\nColor\nBorder\nno unit Glow\nbefore loading Color: [shape]\n')

# 1. Where the library is found.
run "$bin/product"
check "beside the program: output" "$expected" "$ran"
check "beside the program: exit code" 0 "$rc"
mkdir -p "$root/units" "$root/elsewhere"
mv "$bin/libColor.so" "$root/units/libColor.so"
(cd "$root" && VEXA_UNIT_PATH="units:$root/elsewhere:$root/units" run "$bin/product" &&
  check "VEXA_UNIT_PATH: output" "$expected" "$ran" &&
  check "VEXA_UNIT_PATH: exit code" 0 "$rc" &&
  # Once for each of the program's two loads of Color.
  check "VEXA_UNIT_PATH: a relative folder is not used" \
    "$(printf "DynamicLinkFeature: VEXA_UNIT_PATH: 'units' is not an absolute folder; not used\n%.0s" 1 2)" \
    "$errors" && exit $fail)
[ $? -eq 0 ] || fail=1
# The program's folder comes first: a broken library later in the path
# is never looked at.
cp "$root/units/libColor.so" "$bin/libColor.so"
printf 'not a library\n' > "$root/elsewhere/libColor.so"
VEXA_UNIT_PATH="$root/elsewhere" run "$bin/product"
check "the program's folder first: output" "$expected" "$ran"
rm "$bin/libColor.so"
LD_LIBRARY_PATH="$root/units" run "$bin/product"
check "LD_LIBRARY_PATH is not used: exit code" 1 "$rc"
check "LD_LIBRARY_PATH is not used: output" "$before" "$ran"

# The program's own folder, and names that are no identifiers: a small
# program of its own that loads the unit named by its first argument,
# with the folder of its second argument given to SetSearchFolder.
cat > "$root/loader.cpp" <<'X'
#include <cstdio>

#include "DynamicLinkFeature.h"

int main(int argc, char** argv) {
  if (argc > 2) DynamicLinkFeature::SetSearchFolder(argv[2]);
  Feature* unit = DynamicLinkFeature::Load(argv[1]);
  if (unit == nullptr) return 1;
  std::printf("%s\n", unit->GetLayerName());
  delete unit;
  return 0;
}
X
mkdir -p "$root/loader"
g++ $flags -rdynamic -I"$out" -o "$root/loader/loader" "$root/loader.cpp" -ldl 2> "$root/gcc.txt" ||
  { echo "FAIL: the loader does not build"; cat "$root/gcc.txt"; fail=1; }
run "$root/loader/loader" Color "$root/units"
check "SetSearchFolder: loaded" "Color" "$ran"
check "SetSearchFolder: exit code" 0 "$rc"
while IFS='|' read -r name shown; do
  run "$root/loader/loader" "$name" "$root/units"
  check "refused name $shown: exit code" 1 "$rc"
  check "refused name $shown: message" \
    "DynamicLinkFeature: '$name' is not the identifier of a binding unit; nothing loaded" "$errors"
done <<'X'
../units/Color|../units/Color
/tmp/Color|an absolute path
Co lor|with a blank
9Color|starting with a digit
|empty
X

# 2. Libraries that cannot be loaded. Each row: what is put at
# $bin/libColor.so, then the line expected on standard error ($lib
# stands for the library's path).
mkdir -p "$root/bad"
printf 'int unrelated = 1;\n' > "$root/bad/no_entry.cpp"
printf 'extern int missing_thing;\nint* unresolved = &missing_thing;\n' > "$root/bad/unresolved.cpp"
g++ $flags -fPIC -shared -o "$root/bad/no_entry.so" "$root/bad/no_entry.cpp" &&
  g++ $flags -fPIC -shared -o "$root/bad/unresolved.so" "$root/bad/unresolved.cpp" ||
  { echo "FAIL: the broken libraries do not build"; fail=1; }
for i in 1 2 3 4 5 6 7 8; do printf 'this text is not a shared library\n'; done > "$root/bad/text.so"
# A library cut short: the first 4 KiB of a real one (its ELF header
# stands, the rest is missing).
head -c 4096 "$root/units/libColor.so" > "$root/bad/truncated.so"
: > "$root/bad/empty.so"
cases() {  # the program's folder: the rows for it
  cat <<X
missing|DynamicLinkFeature: cannot load binding unit Color: libColor.so is in none of the folders $1 ($1/libColor.so: cannot open shared object file: No such file or directory)
text.so|DynamicLinkFeature: cannot load $1/libColor.so: not a shared object: no ELF header
empty.so|DynamicLinkFeature: cannot load $1/libColor.so: not a shared object: the file holds 0 bytes, fewer than an ELF header
truncated.so|DynamicLinkFeature: cannot load $1/libColor.so: a shared object cut short: it needs $(shared_object_end) bytes, the file holds 4096
relocatable.o|DynamicLinkFeature: cannot load $1/libColor.so: an ELF file but not a shared object (type 1)
fifo|DynamicLinkFeature: cannot load $1/libColor.so: not a regular file but a FIFO
device|DynamicLinkFeature: cannot load $1/libColor.so: not a regular file but a character device
folder|DynamicLinkFeature: cannot load $1/libColor.so: not a regular file but a folder
unresolved.so|DynamicLinkFeature: cannot load $1/libColor.so: $1/libColor.so: undefined symbol: missing_thing
no_entry.so|DynamicLinkFeature: $1/libColor.so has no entry Color_CreateLayer: $1/libColor.so: undefined symbol: Color_CreateLayer
X
}
# The first end, of those the loader checks in order, that lies beyond
# 4096 bytes in the whole library: its program headers, its section
# headers, then its loaded segments.
shared_object_end() {
  local f="$root/units/libColor.so"
  python3 - "$f" <<'P'
import struct, sys
data = open(sys.argv[1], "rb").read()
phoff, shoff = struct.unpack_from("<QQ", data, 32)
phentsize, phnum, shentsize, shnum = struct.unpack_from("<HHHH", data, 54)
ends = [phoff + phnum * phentsize, shoff + shnum * shentsize]
for i in range(phnum):
    p_type, _, p_offset, _, _, p_filesz = struct.unpack_from("<IIQQQQ", data, phoff + i * phentsize)
    if p_type == 1:
        ends.append(p_offset + p_filesz)
print(next(e for e in ends if e > 4096))
P
}
# an object file: an ELF file, but relocatable
g++ $flags -fPIC -c -o "$root/bad/relocatable.o" "$root/bad/no_entry.cpp" ||
  { echo "FAIL: the object file does not build"; fail=1; }
place() {  # what, where: puts a broken library of that kind there
  case "$1" in
    missing) ;;
    fifo) mkfifo "$2" ;;
    device) ln -s /dev/null "$2" ;;
    folder) mkdir "$2" ;;
    *) cp "$root/bad/$1" "$2" ;;
  esac
}
try_broken() {  # name, the program's folder
  local name=$1 dir=$2 library message
  while IFS='|' read -r library message; do
    rm -rf "$dir/libColor.so"
    place "$library" "$dir/libColor.so"
    run timeout 20 "$dir/product"
    check "$name, $library: exit code" 1 "$rc"
    check "$name, $library: message" "$message" "$errors"
    check "$name, $library: what the program printed before" "$before" "$ran"
  done < <(cases "$dir")
  rm -rf "$dir/libColor.so"
}
try_broken "plain" "$bin"

# 3. Sanitized program and library.
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all"
# shellcheck disable=SC2086
build "$out" "$root/sanitized" $sanitize
run "$root/sanitized/product"
check "sanitized: output" "$expected" "$ran"
check "sanitized: exit code" 0 "$rc"
check "sanitized: no report" "" "$errors"
try_broken "sanitized" "$root/sanitized"
compose meta meta.equation "$root/meta"
# shellcheck disable=SC2086
build "$root/meta" "$root/meta-bin" $sanitize
run "$root/meta-bin/product"
check "sanitized meta: output" "$(cat "$examples/meta/expected/meta.txt")" "$ran"
check "sanitized meta: exit code" 0 "$rc"
check "sanitized meta: no report" "" "$errors"
exit $fail
