#!/usr/bin/env bash
# End-to-end checks of the features' non-source files: pieces appended by
# name in feature order after their markers, sources of composed classes
# skipped, icons copied, noline markers, and the equation composition of
# the options eq and eqonly.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

src="$root/src"
out="$src/.output.p"
mkdir -p "$src/A" "$src/B"
printf 'A\nB\n' > "$src/p.equation"
printf 'a:\n' > "$src/A/Makefile.mk"
printf 'b:\n' > "$src/B/Makefile.mk"
printf '<h1>A</h1>\n' > "$src/A/index.html"
printf 'note\n' > "$src/A/notes.txt"
printf '1 ICON logo.ico\n' > "$src/A/res.rc"
printf 'int main() { return 0; }\n' > "$src/A/main.c"
printf 'class Shape {};\n' > "$src/A/Shape.h"      # a module: the class Shape
printf '// B source\n' > "$src/B/Shape.cpp"        # its source comes from composition
printf '// B source\n' > "$src/B/CShape.cpp"
printf '\000\001icon' > "$src/B/logo.ICO"

# The size statistics of the transform step are left out here.
nostats() { grep -v -e '^layer .*: [0-9]* LoC$' -e '^\*\*\* '; }
text=$(cd "$src" && timeout 20 "$vexa" p); rc=$?
check "first run: exit code" 0 "$rc"
text=$(printf '%s\n' "$text" | nostats)
# Head and tail are fixed; the lines of one feature follow its folder
# listing, so they are compared sorted, feature by feature.
check "first run: head" "equation changed after 0.. rebuilding complete sources
parsing..
A/Shape (1 LOC)
transforming.." "$(printf '%s\n' "$text" | head -4)"
check "first run: tail" "5 files appended (5 changed)
1 files generated (1 + 0 dependent)" "$(printf '%s\n' "$text" | tail -2)"
middle=$(printf '%s\n' "$text" | sed -e '1,4d' | head -n -2)
check "first run: A's lines" "appending file A/Makefile.mk
appending file A/index.html
appending file A/main.c
appending file A/notes.txt
appending file A/res.rc" "$(printf '%s\n' "$middle" | head -5 | LC_ALL=C sort)"
check "first run: B's lines" "appending file B/Makefile.mk
copy file logo.ICO
skip append file CShape.cpp
skip append file Shape.cpp" "$(printf '%s\n' "$middle" | tail -n +6 | LC_ALL=C sort)"
check "first run: B copies first" "copy file logo.ICO" "$(printf '%s\n' "$middle" | sed -n 6p)"

check "Makefile.mk" "
# src: #line 1 \"$src/A/Makefile.mk\"
a:

# src: #line 1 \"$src/B/Makefile.mk\"
b:" "$(cat "$out/Makefile.mk")"
check "index.html" "<h1>A</h1>" "$(cat "$out/index.html")"
check "notes.txt" "note" "$(cat "$out/notes.txt")"
check "res.rc" "
//#line 1 \"$src/A/res.rc\"
1 ICON logo.ico" "$(cat "$out/res.rc")"
check "main.c" "
#line 1 \"$src/A/main.c\"
int main() { return 0; }" "$(cat "$out/main.c")"
[ -e "$out/Shape.cpp" ] && { echo "FAIL: Shape.cpp appended"; fail=1; }
[ -e "$out/CShape.cpp" ] && { echo "FAIL: CShape.cpp appended"; fail=1; }
cmp -s "$src/B/logo.ICO" "$out/logo.ICO" || { echo "FAIL: logo.ICO not copied"; fail=1; }
check "appended file: the umask's mode" "$(printf '%o' $((0666 & ~$(umask))))" "$(stat -c %a "$out/notes.txt")"

# noline: the directives are commented out.
text=$(cd "$src" && timeout 20 "$vexa" -noline p); rc=$?
check "noline: exit code" 0 "$rc"
check "noline: main.c" "
//#line 1 \"$src/A/main.c\"
int main() { return 0; }" "$(cat "$out/main.c")"
check "noline: Makefile.mk" "
# src: //#line 1 \"$src/A/Makefile.mk\"
a:

# src: //#line 1 \"$src/B/Makefile.mk\"
b:" "$(cat "$out/Makefile.mk")"

# eq: B's equation file is composed into the output and its feature C
# comes first (no folder "extra", so without a prefix); eqonly stops after
# the composition, and an identical composed file keeps its time.
mkdir -p "$src/C"
printf 'C\n' > "$src/B/extra.equation"
printf 'hello\n' > "$src/C/hello.txt"
rm -f "$out/Shape.h"  # no output: the class is made again
text=$(cd "$src" && timeout 20 "$vexa" -eq p); rc=$?
check "eq: exit code" 0 "$rc"
text=$(printf '%s\n' "$text" | nostats)
check "eq: first lines" "appending file B/extra.equation
equation changed after 0.. rebuilding complete sources
parsing..
A/Shape (1 LOC)
transforming..
appending file C/hello.txt" "$(printf '%s\n' "$text" | head -6)"
# The full rebuild compares every output with the file there, as any run:
# main.c and Makefile.mk lose the slashes of noline, hello.txt is new; the
# other three come out as they were.
check "eq: count" "6 files appended (3 changed)" "$(printf '%s\n' "$text" | tail -2 | head -1)"
check "eq: composed equation kept" "C" "$(cat "$out/extra.equation")"
check "eq: hello.txt" "hello" "$(cat "$out/hello.txt")"

touch -d '2001-02-03 04:05:06.123456789' "$out/extra.equation"
before=$(stat -c %y "$out/extra.equation")
text=$(cd "$src" && timeout 20 "$vexa" -eqonly p); rc=$?
check "eqonly: exit code" 0 "$rc"
check "eqonly: output" "appending file B/extra.equation" "$text"
check "eqonly: unchanged file keeps its time" "$before" "$(stat -c %y "$out/extra.equation")"
printf 'C\nA\n' > "$src/B/extra.equation"
text=$(cd "$src" && timeout 20 "$vexa" -eqonly p); rc=$?
check "eqonly: changed file" "C
A" "$(cat "$out/extra.equation")"
[ "$(stat -c %y "$out/extra.equation")" != "$before" ] || { echo "FAIL: eqonly: changed file kept its time"; fail=1; }

# eq with a composed equation named like a feature folder: its entries get
# the name as their prefix (lib.X is the folder lib/X) and come first; a
# rerun composes it again without rebuilding or recomposing anything.
src="$root/src3"
out="$src/.output.r"
mkdir -p "$src/A" "$src/lib/X"
printf 'A\n' > "$src/r.equation"
printf 'X\n' > "$src/A/lib.equation"
printf 'class Lx {\n};\n' > "$src/lib/X/Lx.h"
printf 'class Ay {\n};\n' > "$src/A/Ay.h"
text=$(cd "$src" && timeout 20 "$vexa" -eq r); rc=$?
check "eq prefix: exit code" 0 "$rc"
check "eq prefix: layers" "layer lib.X: 2 LoC
layer A: 2 LoC" "$(printf '%s\n' "$text" | grep '^layer ')"
check "eq prefix: count" "2 files generated (2 + 0 dependent)" "$(printf '%s\n' "$text" | tail -1)"
[ -f "$out/Lx.h" ] || { echo "FAIL: eq prefix: Lx.h not composed"; fail=1; }
text=$(cd "$src" && timeout 20 "$vexa" -eq r); rc=$?
check "eq prefix rerun: exit code" 0 "$rc"
check "eq prefix rerun" "appending file A/lib.equation
parsing..
transforming..
0 files appended (0 changed)
0 files generated (0 + 0 dependent)" "$(printf '%s\n' "$text" | nostats)"

exit $fail
