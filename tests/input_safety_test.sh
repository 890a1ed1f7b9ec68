#!/usr/bin/env bash
# End-to-end checks of odd input, as builds meet it: a command line with
# options only, binding-unit names that are paths, feature folders holding
# FIFOs, devices, link loops or unreadable entries, text with CR-only line
# ends or a byte-order mark, messages with bytes of no valid character in
# the XML log, and inputs nested without bound. Every run must end (each is
# under a timeout), with exit code 1 and a message where the input is bad.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

# snapshot DIR: every path beneath DIR with its content's checksum.
snapshot() {
  (cd "$1" && find . -print0 | sort -z | while IFS= read -r -d '' p; do
    if [ -f "$p" ] && [ ! -L "$p" ]; then echo "$p $(md5sum < "$p")"; else echo "$p"; fi
  done)
}

# --- The command line names options but no equation.
for args in "-noline" "-o=out -gpp"; do
  # shellcheck disable=SC2086
  out=$(cd "$root" && timeout 20 "$vexa" $args); rc=$?
  check "options only ($args): exit code" 1 "$rc"
  check "options only ($args): message" "vexa : error: no equation given" "$(echo "$out" | head -1)"
  check "options only ($args): usage" "usage: vexa [options] equation" "$(echo "$out" | sed -n 3p)"
  [ ! -e "$root/out" ] || { echo "FAIL: options only: an output folder was made"; fail=1; }
done

# --- A binding-unit name that is a path: the load fails at its line, and
# nothing is written, with -linkdir or without.
esc="$root/escape"
mkdir -p "$esc/work/src/Color" "$esc/work/src/Base"
echo 'class Base {};' > "$esc/work/src/Base/Base.h"
echo 'class Color {};' > "$esc/work/src/Color/Color.h"
for unit in '..\..\escaped' '..' 'net\x' '../up'; do
  printf 'Base\nColor dynamiclink bindingunit %s\n' "$unit" > "$esc/work/src/p.equation"
  shown=${unit//\//.}  # feature lines read "/" as "."
  before=$(snapshot "$esc")
  for linkdir in -linkdir -noline; do
    out=$(cd "$esc/work/src" && timeout 20 "$vexa" $linkdir -o=out p); rc=$?
    check "unit $unit $linkdir: exit code" 1 "$rc"
    check "unit $unit $linkdir: output" "$esc/work/src/p.equation(2) : error: binding unit '$shown' of feature Color holds a path separator or '..'
encountered errors" "$out"
  done
  check "unit $unit: nothing written" "$before" "$(snapshot "$esc")"
done

# --- Feature folders: FIFOs, devices, sockets and links to them are
# skipped with a warning naming them; the run ends and composes the rest.
# The names hold a byte of no valid UTF-8 character and a control
# character, which the XML log must hold as well-formed text.
src="$root/src"
mkdir -p "$src/A" "$src/B"
printf 'A\nB\n' > "$src/p.equation"
printf 'class X {\npublic:\n  int f() { return 1; }\n};\n' > "$src/A/X.h"
printf 'refines class X {\npublic:\n  int f() { return super::f() + 1; }\n};\n' > "$src/B/X.h"
odd=$'caf\xe9\x01.h'
mkfifo "$src/A/Y.h" "$src/A/$odd" "$src/B/notes.txt" "$src/B/d.link"
ln -s /dev/zero "$src/B/main.cpp"
ln -s Y.h "$src/A/Z.h"
out=$(cd "$src" && timeout 20 "$vexa" -gpp -o=out p 2>&1); rc=$?
check "odd entries: exit code" 0 "$rc"
warnings() {  # folder, names...: the warnings for FIFOs and the device link, in listing order
  local folder=$1; shift
  for f in $(cd "$folder" && ls -f); do
    for n in "$@"; do
      [ "$f" = "$n" ] || continue
      kind="a FIFO"; [ "$n" = main.cpp ] && kind="a character device"
      echo "$folder/$n : warning: not a regular file but $kind; skipped"
    done
  done
}
expected_warnings="$(LC_ALL=C warnings "$src/A" Y.h Z.h "$odd")
$(warnings "$src/B" notes.txt d.link main.cpp)"
check "odd entries: warnings" "$expected_warnings" "$(echo "$out" | grep -a ' : warning: ')"
echo "$out" | grep -q '^1 files generated' || { echo "FAIL: odd entries: X not generated"; echo "$out"; fail=1; }
printf '#include "X.h"\n#include <cstdio>\nint main() { X x; std::printf("%%d\\n", x.f()); }\n' > "$root/main.cpp"
if g++ -std=c++17 -Wall -Wextra -I"$src/out" -o "$root/main" "$root/main.cpp" 2> "$root/gcc.txt"; then
  check "odd entries: program" "2" "$("$root/main")"
else
  echo "FAIL: odd entries: composed header does not compile"; cat "$root/gcc.txt"; fail=1
fi
log="$src/out/vexa.log.xml"
if ! python3 -c 'import sys, xml.etree.ElementTree as E
ms = E.parse(sys.argv[1]).getroot().findall("MSG")
files = [m.get("file") for m in ms if m.get("type") == "warning"]
sys.exit(0 if sys.argv[2] + "/caf\\xE9\\x01.h" in files else 1)' "$log" "$src/A"; then
  echo "FAIL: the log is no well-formed XML or lacks the odd name"; cat -v "$log"; fail=1
fi
rm -f "$src/A/Y.h" "$src/A/Z.h" "$src/A/$odd" "$src/B/notes.txt" "$src/B/d.link" "$src/B/main.cpp"

# --- Feature folders that are there but unusable are errors saying why; a
# missing one keeps its warning.
bad="$root/bad"
mkdir -p "$bad/Closed" "$bad/Unlisted" "$bad/E"
ln -s Loop "$bad/Loop"
printf 'Loop\nMissing\nClosed\nUnlisted\nE\n' > "$bad/p.equation"
echo 'int main() { return 0; }' > "$bad/E/main.cpp"
# Permissions do not bind the superuser: then the tree is nobody's, and
# the run goes as nobody.
as_user=()
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$bad" && chmod 0711 "$root"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
chmod 0 "$bad/Closed" "$bad/E/main.cpp"
chmod 0300 "$bad/Unlisted"
out=$(cd "$bad" && timeout 20 "${as_user[@]}" "$vexa" -o="$bad/out" p 2>&1); rc=$?
check "unusable folders: exit code" 1 "$rc"
check "unusable folders: messages" "$bad/p.equation(1) : error: folder $bad/Loop for feature Loop is a loop of symbolic links
$bad/p.equation(2) : error: folder $bad/Missing for feature Missing does not exist
$bad/p.equation(3) : error: folder $bad/Closed for feature Closed cannot be entered: Permission denied
$bad/p.equation(4) : error: cannot list folder $bad/Unlisted of feature Unlisted: Permission denied
$bad/E/main.cpp : error: cannot read the file: Permission denied" "$(echo "$out" | grep -E ' : (error|warning): ')"
[ ! -e "$bad/out/main.cpp" ] || { echo "FAIL: unreadable main.cpp was appended"; fail=1; }
chmod 0755 "$bad/Closed" "$bad/Unlisted"

# --- Text as editors write it: CR-only line ends and a byte-order mark
# give what "\n" line ends give, in sources and in the equation.
txt="$root/text"
mkdir -p "$txt/A" "$txt/B"
write_sources() {  # line end, leading bytes
  printf "A${1}B${1}" > "$txt/p.equation"
  printf "${2}// X, introduced${1}class X {${1}public:${1}  int f() { return 1; } // one${1}};${1}" > "$txt/A/X.h"
  printf "${2}refines class X {${1}public:${1}  int f() { return super::f() + 1; }${1}};${1}" > "$txt/B/X.h"
}
write_sources '\n' ''
(cd "$txt" && timeout 20 "$vexa" -gpp -o=lf p > /dev/null 2>&1) || { echo "FAIL: text: LF run"; fail=1; }
for variant in "cr:\r:" "bom:\n:\xef\xbb\xbf" "crbom:\r:\xef\xbb\xbf"; do
  IFS=: read -r name end lead <<< "$variant"
  write_sources "$end" "$lead"
  out=$(cd "$txt" && timeout 20 "$vexa" -gpp -o="$name" p 2>&1); rc=$?
  check "text $name: exit code" 0 "$rc"
  check "text $name: header as from LF sources" "$(cat "$txt/lf/X.h")" "$(cat "$txt/$name/X.h" 2>&1)"
done
if g++ -std=c++17 -Wall -Wextra -I"$txt/cr" -o "$root/main" "$root/main.cpp" 2> "$root/gcc.txt"; then
  check "text cr: program" "2" "$("$root/main")"
else
  echo "FAIL: text cr: composed header does not compile"; cat "$root/gcc.txt"; fail=1
fi

# --- No bound on nesting: a chain of 10 000 imports, and a million nested
# template arguments, end with an error and exit code 1, not a crash.
deep="$root/deep"
mkdir -p "$deep"
for i in $(seq 0 9999); do printf 'F%d\nimport e%d as .\n' "$i" "$((i + 1))" > "$deep/e$i.equation"; done
out=$(cd "$deep" && timeout 20 "$vexa" e0); rc=$?
check "imports: exit code" 1 "$rc"
check "imports: message" "$deep/e200.equation(2) : error: equation imports are nested deeper than 200 levels, starting at $deep/e0.equation
encountered errors" "$out"
mkdir -p "$deep/A"
echo A > "$deep/n.equation"
python3 -c 'import sys; n = 10**6; sys.stdout.write("class X {\n  " + "A<" * n + "int" + ">" * n + " m;\n};\n")' > "$deep/A/X.h"
out=$(cd "$deep" && timeout 20 "$vexa" -o=out n 2>&1); rc=$?
check "templates: exit code" 1 "$rc"
echo "$out" | grep -qx "$deep/A/X.h(2) : error: nested deeper than 1000 levels" || { echo "FAIL: templates: no nesting error"; echo "$out" | cut -c1-200; fail=1; }

exit $fail
