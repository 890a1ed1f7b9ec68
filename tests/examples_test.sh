#!/usr/bin/env bash
# The shipped examples: every equation of every example is composed with
# this vexa, built with g++ and run; its output must be the expected one
# (examples/run_example.sh does each; a dynamiclink unit is built into its
# shared library and loaded by the program). Then each is composed again
# without a change: no file of the output is rewritten.
set -u
vexa="$1"
case "$vexa" in /*) ;; *) vexa="$PWD/$vexa" ;; esac
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
tree="$(cd "$here/.." && pwd)"
root=$(mktemp -d) || exit 1
trap 'rm -rf "$root"' EXIT
fail=0
count=0
for equation in "$here"/../examples/*/*.equation; do
  name="$(basename "$(dirname "$equation")")-$(basename "$equation" .equation)"
  if ! "$here/../examples/run_example.sh" --vexa "$vexa" --out "$root/$name" "$equation" > "$root/$name.txt" 2>&1; then
    echo "FAIL: $name"
    cat "$root/$name.txt"
    fail=1
  fi
  out="$root/$name/composed"
  before=$(cd "$out" && LC_ALL=C stat -c '%n %y' * | grep -v vexa.log.xml)
  (cd "$(dirname "$equation")" && VEXA_HOME="$tree/library" "$vexa" -gpp "-o=$out" "$equation" > "$root/$name.rerun.txt" 2>&1) ||
    { echo "FAIL: $name: the rerun failed"; cat "$root/$name.rerun.txt"; fail=1; }
  after=$(cd "$out" && LC_ALL=C stat -c '%n %y' * | grep -v vexa.log.xml)
  [ "$before" = "$after" ] ||
    { echo "FAIL: $name: a rerun without changes rewrote files"; diff <(echo "$before") <(echo "$after"); fail=1; }
  count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "FAIL: no example equations found"; fail=1; }
exit $fail
