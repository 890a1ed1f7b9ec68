#!/usr/bin/env bash
# End-to-end checks of the command line: usage, unknown options, exit codes.
set -u
. "$(dirname "$0")/test_lib.sh" "$1"

usage_tail='usage: vexa [options] equation
Options (defaults as + / -):
  -linkdir            generate one directory for each link lib (-)
  -gpp                generate g++ output (-)
  -noline             do not create line directives (-)
  -eq                 compose equations (-)
  -eqonly             only compose equation files (-)
  -namespace          create namespace, defaults to equation (-)
  -s                  source directory (-)
  -o                  output directory (-)'
banner_re='^vexa [0-9]+\.[0-9]+\.[0-9]+ - release \([A-Z][a-z][a-z] [ 0-9][0-9] [0-9]{4} : [0-9]{2}:[0-9]{2}:[0-9]{2}\)$'

out=$("$vexa"); rc=$?
check "no arguments: exit code" 1 "$rc"
echo "$out" | head -1 | grep -Eq "$banner_re" || { echo "FAIL: banner: $(echo "$out" | head -1)"; fail=1; }
check "no arguments: usage" "$usage_tail" "$(echo "$out" | tail -n +2)"

for case in '-GPP|; did you mean -gpp?' '-|' '-x=1|'; do
  arg=${case%%|*}
  out=$("$vexa" "$arg" a); rc=$?
  check "$arg: exit code" 1 "$rc"
  check "$arg: first line" "unknown option: $arg${case#*|}" "$(echo "$out" | head -1)"
  check "$arg: usage" "$usage_tail" "$(echo "$out" | tail -n +3)"
done

# Asked for, the usage is no failure.
out=$("$vexa" --help 2>/dev/null); rc=$?
check "--help: exit code" 0 "$rc"
echo "$out" | head -1 | grep -Eq "$banner_re" || { echo "FAIL: --help banner: $(echo "$out" | head -1)"; fail=1; }
# --help lists the environment variables after the options.
check "--help: usage" "$usage_tail
Environment:
  VEXA_HOME                 folder of the library of ready-made features
  VEXA_THREADS              threads of a run, 1 to 256 (default: the machine's cores)
  VEXA_DIAGNOSTICS          gnu: messages as file:line: kind: text, errors and warnings on standard error
  VEXA_DEPENDENCIES_OUTPUT  file [target]: write a make rule of every file the run read
  BUILD_PATH_PREFIX_MAP     target=source:...: paths written into composed files, by prefix
  VEXA_PATH_PREFIX_MAP      the same for vexa alone; its pairs win over BUILD_PATH_PREFIX_MAP's
  VEXA_FAULT_*              fault injection for vexa's own tests" "$(echo "$out" | tail -n +2)"
check "--help: the version beside the banner" "$("$vexa" --version)" "$(echo "$out" | head -1 | cut -d' ' -f1-2)"

out=$("$vexa" --version 2>/dev/null); rc=$?
check "--version: exit code" 0 "$rc"
echo "$out" | grep -Eq '^vexa [0-9]+\.[0-9]+\.[0-9]+$' || { echo "FAIL: --version: $out"; fail=1; }

# Other options with two dashes stay unknown.
out=$("$vexa" --verbose a); rc=$?
check "--verbose: exit code" 1 "$rc"
check "--verbose: first line" "unknown option: --verbose" "$(echo "$out" | head -1)"

# A namespace must be a name the generated code can be put in.
for value in 'a b' 1x class 'a::' ; do
  out=$(cd "$root" && "$vexa" "-namespace=$value" p.equation); rc=$?
  check "-namespace=$value: exit code" 1 "$rc"
  check "-namespace=$value: first line" \
    "invalid value for -namespace: \"$value\" (an identifier or a nested name such as a::b, not a keyword)" \
    "$(echo "$out" | head -1)"
  check "-namespace=$value: usage" "$usage_tail" "$(echo "$out" | tail -n +3)"
done

# "-o dir": dir becomes the equation; the hint names the "=" form.
out=$(cd "$root" && "$vexa" -o out p.equation); rc=$?
check "-o out: exit code" 1 "$rc"
check "-o out: hint" 'hint: -o takes its value after "=": write -o=out, not -o out' "$(echo "$out" | head -1)"

# A flag switched on before a failing option shows "+" in the listing.
out=$("$vexa" -noline -bad)
echo "$out" | grep -q '^  -noline             do not create line directives (+)$' || { echo "FAIL: noline shown as +"; fail=1; }

exit $fail
