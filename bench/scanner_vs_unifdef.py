#!/usr/bin/env python3
"""The scanner over generated C++ of 1, 10 and 50 MB and over the libstdc++
headers, against wc -l and unifdef on the same bytes, in two states: the
first scan of a process ("first"), which must also have every page of token
storage handed out and cleared by the kernel, and the scan of a new input
after other input of that shape ("new texts"): token storage there, every
text of the input new to the table.

Every case runs in a process of its own (so no token storage and no
interned text is left from an earlier scan), several times; the medians are
printed, since a first scan depends on how fast the machine hands out and
clears fresh pages, which varies from run to run. Columns: MB/s of the
scan, the median MB/s of unifdef over the same input, their ratio, tokens/s,
the processor time of the scan in user space and in the kernel, and the
peak resident memory of the process.

  bench/scanner_vs_unifdef.py [--runs N] [build-rel/bench/scanner_bench]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys


def run_case(bench, pattern):
    """One process; returns the benchmark's JSON entry."""
    out = subprocess.run([bench, "--benchmark_filter=" + pattern, "--benchmark_format=json"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=True)
    entries = [b for b in json.loads(out.stdout)["benchmarks"] if b.get("run_type") == "iteration"]
    if not entries:
        sys.exit("no result for " + pattern)
    return entries[0]


def median_of(runs, key):
    values = [r.get(key) for r in runs if r.get(key) is not None]
    return statistics.median(values) if values else float("nan")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("bench", nargs="?", default="build-rel/bench/scanner_bench")
    args = parser.parse_args()
    if not os.access(args.bench, os.X_OK):
        sys.exit("no benchmark binary at " + args.bench)

    cases = []
    for state, prefix in (("first", "BM_FirstScan"), ("new texts", "BM_NewTexts")):
        for n in (1, 10, 50):
            cases.append((f"{state}, {n} MB", f"^{prefix}/{n}/", f"^BM_UnifdefGenerated/{n}/",
                          f"^BM_WcGenerated/{n}/"))
        cases.append((f"{state}, libstdc++", f"^{prefix}Libstdcxx/", "^BM_UnifdefLibstdcxx/",
                      "^BM_WcLibstdcxx/"))
    print(f"{'case':20} {'MB/s':>7} {'unifdef':>8} {'ratio':>6} {'wc -l':>8} {'Mtok/s':>7} "
          f"{'user ms':>8} {'sys ms':>7} {'peak MB':>8}   (medians of {args.runs} processes)")
    for name, scan, unifdef, wc in cases:
        # Alternate scan and baseline runs so that a slow spell of the
        # machine falls on both.
        scans, bases = [], []
        for _ in range(args.runs):
            scans.append(run_case(args.bench, scan))
            bases.append(run_case(args.bench, unifdef))
        mbs = median_of(scans, "bytes_per_second") / 1e6
        base = median_of(bases, "bytes_per_second") / 1e6
        wc_mbs = run_case(args.bench, wc)["bytes_per_second"] / 1e6  # steady: one run
        tokens = median_of(scans, "tokens/s") / 1e6
        peak = median_of(scans, "peak MB")
        print(f"{name:20} {mbs:7.1f} {base:8.1f} {mbs / base:6.2f} {wc_mbs:8.0f} {tokens:7.2f} "
              f"{median_of(scans, 'user ms'):8.1f} {median_of(scans, 'sys ms'):7.1f} {peak:8.0f}")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
