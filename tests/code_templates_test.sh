#!/usr/bin/env bash
# Code templates beside the binary. The build puts codetemplates/ and the
# library of ready-made features beside vexa. A copy of vexa reads the
# templates folder beside itself at start-up: a folder, a pipe and a CR LF
# file there, or no templates folder at all, are passed over without a
# report, and a static product is composed as ever; a misspelt mark in a
# template is reported.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"
built="$(dirname "$vexa")"
[ -d "$built/codetemplates/general" ] || { echo "FAIL: no codetemplates beside $vexa"; fail=1; }
[ -f "$built/library/src/DynConditionalConfig/Config.h" ] || { echo "FAIL: no library beside $vexa"; fail=1; }

src="$root/src"
mkdir -p "$src/A"
printf 'A\n' > "$src/p.equation"
printf 'class Shape {\npublic:\n  int w;\n};\n' > "$src/A/Shape.h"
for copy in with without; do
  mkdir -p "$root/$copy"
  cp "$vexa" "$root/$copy/vexa"
done
general="$root/with/codetemplates/general"
mkdir -p "$general/folder.templ"
mkfifo "$general/pipe.templ"
printf 'a\r\n//<LINE>\r\n//<META /> note\r\n' > "$general/layerImpl.templ"
for copy in with without; do
  text=$(cd "$src" && timeout 20 "$root/$copy/vexa" "-o=$root/out-$copy" p); rc=$?
  check "$copy templates: exit code" 0 "$rc"
  check "$copy templates: no template report" "" "$(printf '%s\n' "$text" | grep template)"
  [ -f "$root/out-$copy/Shape.h" ] || { echo "FAIL: $copy templates: Shape.h not written"; fail=1; }
done

# A misspelt mark in a copy of the shipped templates is an error at its
# file and line, and the run fails, though the product needs no template.
mkdir -p "$root/misspelt"
cp "$vexa" "$root/misspelt/vexa"
cp -r "$built/codetemplates" "$root/misspelt/"
templ="$root/misspelt/codetemplates/general/DelegationInterface.templ"
line=$(grep -n '^class <LAYER_INTERFACE_NAME>;$' "$templ" | cut -d: -f1)
sed -i 's/^class <LAYER_INTERFACE_NAME>;$/class <LAYER_INTERFACE_NAM>;/' "$templ"
text=$(cd "$src" && timeout 20 "$root/misspelt/vexa" "-o=$root/out-misspelt" p); rc=$?
check "misspelt mark: exit code" 1 "$rc"
check "misspelt mark: report" "$templ($line) : error: unknown template mark '<LAYER_INTERFACE_NAM>'" \
  "$(printf '%s\n' "$text" | grep template)"
exit $fail
