#!/bin/sh
# The first scan of a process, at 1, 10 and 50 MB of generated C++ and over
# the libstdc++ headers, each in a process of its own (so no token storage
# and no interned text is left from an earlier run), with wc -l and unifdef
# over the same bytes. Prints one line per case: MB/s, tokens/s, the
# processor time of the scan in user space and in the kernel (which clears
# the fresh pages of the token storage) and the peak resident memory of the
# process.
#   bench/scanner_first_scan.sh [build-rel/bench/scanner_bench]
bench=${1:-build-rel/bench/scanner_bench}
[ -x "$bench" ] || { echo "no benchmark binary at $bench" >&2; exit 1; }

run() {
  # $1: benchmark name pattern
  /usr/bin/time -f "%M" -o /tmp/vexa_first_scan_rss.$$ "$bench" --benchmark_filter="$1" \
    --benchmark_counters_tabular=true 2>/dev/null | grep -E '^(BM_|Benchmark)'
  printf '  peak RSS of the process: %s MB\n' $(( $(cat /tmp/vexa_first_scan_rss.$$) / 1024 ))
}

for n in 1 10 50; do
  run "^BM_FirstScan/$n/"
  run "^BM_WcGenerated/$n/"
  run "^BM_UnifdefGenerated/$n/"
done
run '^BM_FirstScanLibstdcxx/'
run '^BM_WcLibstdcxx/'
run '^BM_UnifdefLibstdcxx/'
rm -f /tmp/vexa_first_scan_rss.$$
