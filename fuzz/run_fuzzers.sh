#!/usr/bin/env bash
# Builds the fuzz harnesses (preset "fuzz", clang) and runs each for a
# fixed time from its seed corpus; fails when one finds a fault, printing
# the input (also in base64, and kept in build-fuzz/findings/<harness>/).
# New inputs the fuzzer finds go to a scratch folder, not into the tree.
#   fuzz/run_fuzzers.sh [seconds per harness, default 20] [harness...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(scanner parser equation dependency template)

# The longest input each harness is given: long enough for every seed and
# the shapes the readers care about, short enough for many runs a second.
declare -A max_len=([scanner]=8192 [parser]=4096 [equation]=2048 [dependency]=1024 [template]=4096)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
passed=0
for h in "${harnesses[@]}"; do
  mkdir -p "$scratch/$h/corpus" "$scratch/$h/findings"
  echo "fuzzing $h for ${seconds}s"
  dict=()
  [ -e "fuzz/dict/$h.dict" ] && dict=(-dict="fuzz/dict/$h.dict")
  if ! build-fuzz/fuzz/fuzz_$h -max_total_time="$seconds" -max_len="${max_len[$h]}" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 "${dict[@]}" -artifact_prefix="$scratch/$h/findings/" \
      "$scratch/$h/corpus" "fuzz/corpus/$h" >"$scratch/$h/log" 2>&1; then
    failed=$((failed + 1))
    echo "fuzz_$h found a fault:"
    grep -a -A40 -E "ERROR|^==[0-9]+==|deadly signal|timeout|out-of-memory" "$scratch/$h/log" | head -60 || tail -40 "$scratch/$h/log"
    mkdir -p "build-fuzz/findings/$h"
    for f in "$scratch/$h/findings"/*; do
      [ -e "$f" ] || continue
      cp "$f" "build-fuzz/findings/$h/"
      echo "input (build-fuzz/findings/$h/$(basename "$f")), base64:"
      base64 -w0 "$f"
      echo
    done
  else
    passed=$((passed + 1))
    grep -a -E "stat::number_of_executed_units|stat::peak_rss_mb" "$scratch/$h/log" | tr '\n' ' '
    echo
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
