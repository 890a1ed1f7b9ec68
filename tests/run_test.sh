#!/usr/bin/env bash
# End-to-end checks of the compiler run: the rebuild message, removal of
# old outputs (links not followed, the open log kept), the output directory
# check that protects the sources, and the exit code after reported errors.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"
# Every file and link beneath a folder with its contents, to compare trees.
snapshot() { (cd "$1" && find . -print | LC_ALL=C sort | while read -r f; do
  if [ -L "$f" ]; then echo "$f -> $(readlink "$f")"; elif [ -f "$f" ]; then echo "$f $(md5sum < "$f")"; else echo "$f/"; fi
done); }

# A product without modules: the first run rebuilds everything ("equation"
# and 0) and removes the old outputs that the manifest of earlier runs
# names; links are removed, never followed; the log of this run stays, and
# so does the user's file, with one warning. The feature's text file is
# appended anew and the manifest then names it alone.
src="$root/src"
mkdir -p "$src/A" "$src/B" "$root/outside/deep"
printf 'A\nB\n' > "$src/p.equation"
echo keep > "$src/A/notes.txt"
echo precious > "$root/outside/deep/file.txt"
echo precious > "$root/outside/single.txt"
out="$src/.output.p"
mkdir -p "$out/sub/deeper"
echo old > "$out/Old.h"
echo old > "$out/sub/deeper/Old.cpp"
ln -s "$root/outside" "$out/linked-folder"
ln -s "$root/outside/single.txt" "$out/linked-file"
ln -s "$root/outside" "$out/sub/folder.lnk"
echo mine > "$out/mine.txt"
printf 'Old.h\nsub/deeper/Old.cpp\nlinked-folder\nlinked-file\nsub/folder.lnk\n' > "$out/.vexa.outputs"
text=$(cd "$src" && timeout 20 "$vexa" p); rc=$?
check "run: exit code" 0 "$rc"
check "run: output" "equation changed after 0.. rebuilding complete sources
$out : warning: output directory holds 1 file that vexa did not write; left in place
parsing..
transforming..
layer A: 0 LoC
layer B: 0 LoC
*** total: 0 LoC
*** 0 methods (0 inlined), 0 extensions (0 inlined)
appending file A/notes.txt
1 files appended (1 changed)
0 files generated (0 + 0 dependent)" "$text"
check "run: output folder after removal" "./
./.vexa.lock $(printf '' | md5sum)
./.vexa.outputs $(echo notes.txt | md5sum)
./mine.txt $(echo mine | md5sum)
./notes.txt $(echo keep | md5sum)
./sub/
./sub/deeper/
./vexa.log.xml $(printf '<log>\n<MSG type="warning" file="%s" line="0" >%s</MSG>\n</log>\n' "$out" \
  "output directory holds 1 file that vexa did not write; left in place" | md5sum)" "$(snapshot "$out")"
check "run: outside untouched" "./
./deep/
./deep/file.txt $(echo precious | md5sum)
./single.txt $(echo precious | md5sum)" "$(snapshot "$root/outside")"

# -o naming the source directory, written in several ways: the error names
# both, the run stops with exit code 1 and not a file changes.
before=$(snapshot "$root")
for o in "$src" "$src/" "$src/A/.." "./src" "$root"; do
  text=$(cd "$root" && timeout 20 "$vexa" -o="$o" "$src/p"); rc=$?
  check "-o=$o: exit code" 1 "$rc"
  check "-o=$o: output" "vexa : error: output directory $(cd "$root" && cd "$o" && pwd -P) is or contains the source directory $src; nothing was removed or written
encountered errors" "$text"
done
check "-o source: files in place" "$before" "$(snapshot "$root")"

# -o a parent of a feature folder (the source directory given apart), the
# folder of a feature itself, a folder inside a feature folder, and the
# folder that holds the equation file: all refused, nothing touched.
lib="$root/lib"
mkdir -p "$lib/x/X" "$lib/x/Y" "$root/eq"
echo 'class X {};' > "$lib/x/X/X.h"
printf 'x.X\nx.Y\n' > "$root/eq/q.equation"
before=$(snapshot "$root")
o_case() {  # option value, expected error text
  text=$(timeout 20 "$vexa" -s="$lib" -o="$1" "$root/eq/q"); rc=$?
  check "-o=$1: exit code" 1 "$rc"
  check "-o=$1: output" "vexa : error: $2; nothing was removed or written
encountered errors" "$text"
}
o_case "$lib/x" "output directory $lib/x is or contains the folder of feature x.X $lib/x/X"
o_case "$lib/x/Y" "output directory $lib/x/Y is or contains the folder of feature x.Y $lib/x/Y"
o_case "$lib/x/X/out" "output directory $lib/x/X/out lies inside the folder of feature x.X $lib/x/X"
o_case "$root/eq" "output directory $root/eq contains the equation file $root/eq/q.equation"
mkdir -p "$root/imports"
echo 'x.Y' > "$root/imports/more.equation"
printf 'x.X\nimport ../imports/more as .\n' > "$root/eq/q.equation"
before=$(snapshot "$root")
o_case "$root/imports" "output directory $root/imports contains the equation file $root/imports/more.equation"
check "-o features: files in place" "$before" "$(snapshot "$root")"
# A separate output directory is fine.
text=$(timeout 20 "$vexa" -s="$lib" -o="$root/separate" "$root/eq/q"); rc=$?
check "-o separate: exit code" 0 "$rc"
[ -f "$root/separate/vexa.log.xml" ] || { echo "FAIL: -o separate: no log"; fail=1; }

# A reported error makes the run fail although it goes on to the end.
mix="$root/mix"
mkdir -p "$mix/D" "$mix/SD"
printf 'compose static\nS\nD dynamicload\n' > "$mix/m.equation"
mkdir -p "$mix/S" && echo ../SD > "$mix/S/D.link"
text=$(timeout 20 "$(with_templates templated)" "$mix/m"); rc=$?
check "error reported: exit code" 1 "$rc"
check "error reported: output" "vexa : error: cannot compose derivatives of static and non-static modules: D
equation changed after 0.. rebuilding complete sources
parsing..
transforming..
layer S: 0 LoC
layer D: 0 LoC
layer S/D: 0 LoC
*** total: 0 LoC
*** 0 methods (0 inlined), 0 extensions (0 inlined)
0 files appended (0 changed)
0 files generated (0 + 0 dependent)" "$text"

# eqonly: the run does nothing and succeeds.
text=$(cd "$src" && timeout 20 "$vexa" -eqonly p); rc=$?
check "eqonly: exit code" 0 "$rc"
check "eqonly: output" "" "$text"

exit $fail
