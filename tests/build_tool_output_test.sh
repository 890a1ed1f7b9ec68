#!/usr/bin/env bash
# End-to-end checks of what vexa offers build tools and editors: the GNU
# message form (VEXA_DIAGNOSTICS=gnu) on a parser warning, a parser error
# and the reports, the usual form without it, and the make rule of what a
# run read (VEXA_DEPENDENCIES_OUTPUT).
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

src="$root/src"
mkdir -p "$src/A" "$src/B"
printf 'A\nB\n' > "$src/p.equation"
printf 'class Foo {\npublic:\n  void f() { }\n};\n' > "$src/A/Foo.h"
# A function defined at file level without a declaration: a warning at
# line 5 that the parser writes without a line end of its own.
printf 'refines class Foo {\npublic:\n  void f() { super::f(); }\n};\nvoid g() { }\n' > "$src/B/Foo.h"
printf 'x\n' > "$src/B/notes.txt"
run() { (cd "$root" && "$vexa" -gpp -o=out src/p.equation 2>&1); }
fresh() { rm -rf "$root/out"; run; }

out=$(VEXA_DIAGNOSTICS=gnu fresh)
printf '%s\n' "$out" | grep -qx "$src/B/Foo.h:5: warning: definition of g without declaration" ||
  { echo "FAIL: gnu warning on a line of its own"; printf '%s\n' "$out"; fail=1; }
plain=$(fresh)
check "usual form unchanged by another value" "$plain" "$(VEXA_DIAGNOSTICS=msvc fresh)"
# The usual form: the warning follows the file's progress line.
printf '%s\n' "$plain" | grep -qx "B/Foo: warning: definition of g without declaration (5 LOC)" ||
  { echo "FAIL: usual warning form"; printf '%s\n' "$plain"; fail=1; }

# Unchanged outputs: "no changes found" reports at the output file (a
# line added at the end changes no output).
echo >> "$src/A/Foo.h"
out=$(VEXA_DIAGNOSTICS=gnu run)
printf '%s\n' "$out" | grep -qx "$root/out/Foo.h:1: info: no changes found" ||
  { echo "FAIL: gnu report"; printf '%s\n' "$out"; fail=1; }
echo >> "$src/A/Foo.h"
out=$(run)
printf '%s\n' "$out" | grep -qxF "$root/out/Foo.h : info: no changes found" ||
  { echo "FAIL: usual report"; printf '%s\n' "$out"; fail=1; }

# A parse error: one message at the parser's line.
printf 'class Foo {\npublic:\n}}\n};\n' > "$src/A/Foo.h"
out=$(VEXA_DIAGNOSTICS=gnu run); rc=$?
check "parse error: exit code" 1 "$rc"
check "gnu parse error" "$src/A/Foo.h:3: error: '}' closes nothing: the body of class 'Foo' ended with the '}' at line 3; remove one '}'" "$(printf '%s\n' "$out" | grep ': error: ')"
# The GNU form's errors and warnings are on standard error, progress on
# standard output; the usual form keeps everything on standard output.
gnu_out=$(cd "$root" && VEXA_DIAGNOSTICS=gnu "$vexa" -gpp -o=out src/p.equation 2>/dev/null)
gnu_err=$(cd "$root" && VEXA_DIAGNOSTICS=gnu "$vexa" -gpp -o=out src/p.equation 2>&1 >/dev/null)
check "gnu: errors on standard error" "$src/A/Foo.h:3: error: '}' closes nothing: the body of class 'Foo' ended with the '}' at line 3; remove one '}'" "$gnu_err"
printf '%s\n' "$gnu_out" | grep -q 'error' && { echo "FAIL: gnu: an error on standard output"; printf '%s\n' "$gnu_out"; fail=1; }
printf '%s\n' "$gnu_out" | grep -qx 'parsing..' || { echo "FAIL: gnu: progress not on standard output"; printf '%s\n' "$gnu_out"; fail=1; }
check "usual form: nothing on standard error" "" "$(cd "$root" && "$vexa" -gpp -o=out src/p.equation 2>&1 >/dev/null)"
out=$(run)
check "usual parse error" "$src/A/Foo.h(3) : error: '}' closes nothing: the body of class 'Foo' ended with the '}' at line 3; remove one '}'" "$(printf '%s\n' "$out" | grep -e 'closes' -e 'failed')"

# The make rule of what a run read: equation, folders and their files,
# the templates beside the binary; target given after a blank.
printf 'class Foo {\npublic:\n  void f() { }\n};\n' > "$src/A/Foo.h"
mkdir -p "$root/bin/codetemplates/general"
cp "$vexa" "$root/bin/vexa"
printf 'x\n' > "$root/bin/codetemplates/general/b.templ"
printf 'x\n' > "$root/bin/codetemplates/general/a.templ"
printf 'x\n' > "$root/bin/codetemplates/general/README"
# a link file naming no folder is read too: made right, it changes the product
printf '../Nowhere\n' > "$src/B/Other.link"
(cd "$root" && VEXA_DEPENDENCIES_OUTPUT="$root/p.d stamp" bin/vexa -gpp -o=out src/p.equation > /dev/null 2>&1)
check "dependency rule" "stamp: \\
 $src/p.equation \\
 $src/A \\
 $src/A/Foo.h \\
 $src/B \\
 $src/B/Foo.h \\
 $src/B/notes.txt \\
 $src/B/Other.link \\
 $root/bin/codetemplates/general \\
 $root/bin/codetemplates/general/a.templ \\
 $root/bin/codetemplates/general/b.templ

$src/p.equation:

$src/A:

$src/A/Foo.h:

$src/B:

$src/B/Foo.h:

$src/B/notes.txt:

$src/B/Other.link:

$root/bin/codetemplates/general:

$root/bin/codetemplates/general/a.templ:

$root/bin/codetemplates/general/b.templ:" "$(cat "$root/p.d")"
# Without a target: the output folder. An unwritable report is an error.
(cd "$root" && VEXA_DEPENDENCIES_OUTPUT="$root/q.d" "$vexa" -gpp -o=out src/p.equation > /dev/null 2>&1)
check "default target" "$root/out: \\" "$(head -1 "$root/q.d")"
out=$(cd "$root" && VEXA_DEPENDENCIES_OUTPUT="$root/no/such/q.d" "$vexa" -gpp -o=out src/p.equation 2>&1); rc=$?
check "unwritable report: exit code" 1 "$rc"
printf '%s\n' "$out" | grep -qx "vexa : error: cannot write the dependency report $root/no/such/q.d" ||
  { echo "FAIL: unwritable report message"; printf '%s\n' "$out"; fail=1; }
exit $fail
