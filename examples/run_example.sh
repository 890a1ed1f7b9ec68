#!/usr/bin/env bash
# Composes one product of a shipped example with vexa, builds it with g++,
# runs it and compares what it prints with the example's expected output.
#
#   examples/run_example.sh [--vexa PATH] [--out FOLDER] EQUATION
#
# EQUATION is an equation file of an example (for instance
# examples/shapes/full.equation); its expected output is
# expected/<equation name>.txt beside it. Without --vexa the script uses
# build/vexa of this tree, configuring and building it first. The
# product is composed into FOLDER/composed (FOLDER defaults to
# build/examples/<example>-<name>, outside the sources); the log of the
# composition, the program and its output go beside it in FOLDER, since a
# full composition empties its output folder. Features named "vexadk.*"
# come from the tree's library folder: VEXA_HOME is set to library/.
# The source of a dynamiclink unit U (the composed U.cpp that exports
# U_CreateLayer) is built into FOLDER/libU.so with -fPIC -shared instead
# of into the program, which is linked with -rdynamic and finds the
# library beside itself when it loads the unit.
# Exit code 0 when the output matches.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
vexa=""
out=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --vexa) vexa="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    -h|--help) sed -n '2,21p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
if [[ $# -ne 1 ]]; then
  echo "usage: $0 [--vexa PATH] [--out FOLDER] EQUATION" >&2
  exit 2
fi

equation="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
example_dir="$(dirname "$equation")"
name="$(basename "$equation" .equation)"
expected="$example_dir/expected/$name.txt"
[[ -f "$equation" ]] || { echo "no equation file $1" >&2; exit 2; }
[[ -f "$expected" ]] || { echo "no expected output $expected" >&2; exit 2; }

if [[ -z "$vexa" ]]; then
  vexa="$root/build/vexa"
  # Configured once; built every time, so the script never runs a stale
  # vexa (an up-to-date build costs nothing).
  [[ -f "$root/build/build.ninja" ]] || (cd "$root" && cmake --preset default >/dev/null)
  (cd "$root" && cmake --build --preset default --target vexa >/dev/null)
fi
[[ -z "$out" ]] && out="$root/build/examples/$(basename "$example_dir")-$name"

work="$out"
out="$work/composed"
rm -rf "$work"
mkdir -p "$out"
# The examples are plain C++ for g++: -gpp makes refined methods "inline".
VEXA_HOME="$root/library" "$vexa" -gpp "-o=$out" "$equation" > "$work/compose.log" 2>&1 || {
  cat "$work/compose.log" >&2
  echo "composing $name failed" >&2
  exit 1
}
shopt -s nullglob
sources=("$out"/*.cpp)
if [[ ${#sources[@]} -eq 0 ]]; then
  echo "composing $name wrote no source file" >&2
  exit 1
fi
# Dynamiclink units: each its own shared library beside the program.
program_sources=()
linked=()
for source in "${sources[@]}"; do
  unit="$(basename "$source" .cpp)"
  if grep -q "^extern \"C\" Feature\* ${unit}_CreateLayer()" "$source"; then
    g++ -std=c++17 -Wall -Wextra -Werror -fPIC -shared -I"$out" -o "$work/lib$unit.so" "$source"
    linked+=("$unit")
  else
    program_sources+=("$source")
  fi
done
if [[ ${#linked[@]} -gt 0 ]]; then
  g++ -std=c++17 -Wall -Wextra -Werror -rdynamic -I"$out" -o "$work/product" "${program_sources[@]}"
else
  g++ -std=c++17 -Wall -Wextra -Werror -I"$out" -o "$work/product" "${program_sources[@]}"
fi
"$work/product" > "$work/output.txt"
if diff -u "$expected" "$work/output.txt"; then
  echo "$name: output as expected"
else
  echo "$name: output differs from $expected" >&2
  exit 1
fi
