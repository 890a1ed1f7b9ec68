#!/usr/bin/env bash
# Differential test of incremental runs: seeded random edit sequences on a
# small static and a small dynamic product line (tests/incremental_differential.py),
# each step's incremental output folder compared with a clean run's, exit
# codes too. Four seeds of 100 steps for each product.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
vexa="$1"
case "$vexa" in /*) ;; *) vexa="$PWD/$vexa" ;; esac
exec python3 "$here/incremental_differential.py" "$vexa" 100 1 2 3 4
