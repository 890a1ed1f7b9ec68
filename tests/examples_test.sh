#!/usr/bin/env bash
# The shipped examples: every equation of every example is composed with
# this vexa, built with g++ and run; its output must be the expected one
# (examples/run_example.sh does each).
set -u
vexa="$1"
case "$vexa" in /*) ;; *) vexa="$PWD/$vexa" ;; esac
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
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
  count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "FAIL: no example equations found"; fail=1; }
exit $fail
