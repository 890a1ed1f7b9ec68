#!/usr/bin/env bash
# End-to-end checks of loading an equation: feature folders, the output
# folder and its log, import cycles and unusable output folders.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

# A product with two feature folders and one missing feature: an error at
# the feature's line, and the run goes on.
src="$root/src"
mkdir -p "$src/A" "$src/B"
printf 'A\r\nB dynamicload // loaded at run time\r\n# comment\r\nMissing\r\n' > "$src/myproduct.equation"
echo 'class X {};' > "$src/A/X.h"
# B is bound at run time: the product-line code comes from the templates.
tvexa=$(with_templates templated)
out=$(cd "$src" && timeout 20 "$tvexa" myproduct); rc=$?
check "load: exit code" 1 "$rc"
# After loading, the run: X has no output yet (output time 0), so it is
# parsed, composed and generated; nothing is appended.
stats="*** total: 1 LoC
*** 0 methods (0 inlined), 0 extensions (0 inlined)"
run_lines="equation changed after 0.. rebuilding complete sources
parsing..
A/X (1 LOC)
transforming..
layer A: 1 LoC
layer B: 0 LoC
layer Missing: 0 LoC
$stats
0 files appended (0 changed)
1 files generated (1 + 0 dependent)"
check "load: output" "$src/myproduct.equation(4) : error: folder $src/Missing for feature Missing does not exist
$run_lines" "$out"
[ -d "$src/.output.myproduct" ] || { echo "FAIL: default output folder missing"; fail=1; }
log="$src/.output.myproduct/vexa.log.xml"
check "load: log" "<log>
<MSG type=\"error\" file=\"$src/myproduct.equation\" line=\"4\" >folder $src/Missing for feature Missing does not exist</MSG>
</log>" "$(cat "$log" 2>/dev/null)"

# -o relative to the current directory, and gpp from the equation.
mkdir -p "$root/work"
printf 'A\nenv.compiler.gcc\n' > "$src/gcc.equation"
mkdir -p "$src/env/compiler/gcc"
out=$(cd "$root/work" && timeout 20 "$vexa" -o=./out "$src/gcc"); rc=$?
check "-o: exit code" 0 "$rc"
check "-o: output" "found layer env.compiler.gcc. enabling gpp output
equation changed after 0.. rebuilding complete sources
parsing..
A/X (1 LOC)
transforming..
layer A: 1 LoC
layer env.compiler.gcc: 0 LoC
$stats
0 files appended (0 changed)
1 files generated (1 + 0 dependent)" "$out"
[ -f "$root/work/out/vexa.log.xml" ] || { echo "FAIL: -o=./out not used"; fail=1; }

out=$(cd "$src" && timeout 20 "$vexa" -gpp=yes myproduct | head -1)
check "gpp option" "using gpp settings" "$out"

# Library features from VEXA_HOME: the folder used is noted in the log only
# (once); a misplaced 'env' is an error, reported once, and fails the run.
home="$root/home"
mkdir -p "$home/org/x" "$root/libuse"
printf 'org.x\nvexadk.env.y\n' > "$root/libuse/l.equation"
out=$(VEXA_HOME="$home//" timeout 20 "$vexa" "$root/libuse/l"); rc=$?
check "library: exit code" 1 "$rc"
check "library: output" "$root/libuse/l.equation(2) : error: 'env' should not follow 'vexadk' in vexadk/env/y
$root/libuse/l.equation(2) : error: folder $root/libuse/vexadk/env/y for feature vexadk.env.y does not exist
equation changed after 0.. rebuilding complete sources
parsing..
transforming..
layer org.x: 0 LoC
layer vexadk.env.y: 0 LoC
*** total: 0 LoC
*** 0 methods (0 inlined), 0 extensions (0 inlined)
0 files appended (0 changed)
0 files generated (0 + 0 dependent)" "$out"
check "library: log" "<log>
<MSG type=\"info_ext\" file=\"\" >using folder '$home/org/x' for feature 'org/x'</MSG>
<MSG type=\"error\" file=\"$root/libuse/l.equation\" line=\"2\" >'env' should not follow 'vexadk' in vexadk/env/y</MSG>
<MSG type=\"error\" file=\"$root/libuse/l.equation\" line=\"2\" >folder $root/libuse/vexadk/env/y for feature vexadk.env.y does not exist</MSG>
</log>" "$(cat "$root/libuse/.output.l/vexa.log.xml" 2>/dev/null)"

# An import cycle of two files ends promptly with an error naming the chain.
cyc="$root/cycle"
mkdir -p "$cyc"
printf 'A\nimport b\n' > "$cyc/a.equation"
printf 'B\nimport a as .\n' > "$cyc/b.equation"
out=$(timeout 20 "$vexa" "$cyc/a"); rc=$?
check "cycle: exit code" 1 "$rc"
check "cycle: output" "vexa : error: equation import cycle: $cyc/a.equation -> $cyc/b.equation -> $cyc/a.equation
encountered errors" "$out"
[ ! -e "$cyc/.output.a" ] || { echo "FAIL: cycle: output folder was made"; fail=1; }

# A missing equation (and a missing import) fail with the file named.
out=$(cd "$cyc" && timeout 20 "$vexa" nothere); rc=$?
check "missing: exit code" 1 "$rc"
check "missing: output" "vexa : error: cannot read equation file $cyc/nothere.equation
encountered errors" "$out"

# An output folder that can be neither created nor entered: nothing written.
bad="$root/bad"
mkdir -p "$bad/A"
echo A > "$bad/p.equation"
echo 'in the way' > "$bad/blocker"
out=$(timeout 20 "$vexa" -o="$bad/blocker/out" "$bad/p"); rc=$?
check "blocked -o: exit code" 1 "$rc"
check "blocked -o: output" "vexa : error: cannot create output directory $bad/blocker/out: Not a directory
encountered errors" "$out"
check "blocked -o: files" "A
blocker
p.equation" "$(ls "$bad")"

exit $fail
