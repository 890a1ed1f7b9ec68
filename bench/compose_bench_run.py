#!/usr/bin/env python3
"""Times a full composition against copying the same sources.

Generates the benchmark product line (compose_bench_generate.py) into a
scratch folder, then, round by round, copies the sources with `cp -r` and
composes product.equation with vexa into a fresh output folder. Reports the
best time of each, the ratio compose / copy (the target is at most 10) and
the peak memory of the composition (through /usr/bin/time -v when present,
otherwise the resource usage of the child processes).

    compose_bench_run.py [--vexa PATH] [--rounds N] [--keep FOLDER] [generator options]

A vexa that cannot compose yet writes no header; the script then says so
and gives no ratio.
"""

import argparse
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import compose_bench_generate  # noqa: E402

TIME = "/usr/bin/time"


def timed(command, measure_memory=False):
    """Runs command; returns (seconds, peak KiB or None, exit code, output)."""
    memory = None
    if measure_memory and os.access(TIME, os.X_OK):
        command = [TIME, "-v"] + command
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    seconds = time.perf_counter() - start
    if measure_memory:
        found = re.search(r"Maximum resident set size \(kbytes\): (\d+)", done.stderr)
        if found:
            memory = int(found.group(1))
        else:
            after = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
            memory = after if after > before else None
    return seconds, memory, done.returncode, done.stdout + done.stderr


def count_headers(folder):
    return sum(1 for name in os.listdir(folder) if name.endswith(".h"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--vexa", default=os.path.join(ROOT, "build", "vexa"))
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--keep", help="generate into this folder and leave it there")
    parser.add_argument("--features", type=int, default=100)
    parser.add_argument("--classes", type=int, default=200)
    parser.add_argument("--share", type=int, default=5)
    args = parser.parse_args()

    scratch = args.keep or tempfile.mkdtemp(prefix="vexa-bench-")
    sources = os.path.join(scratch, "sources")
    try:
        if os.path.exists(sources):
            shutil.rmtree(sources)
        files = compose_bench_generate.generate(sources, args.features, args.classes, args.share)
        print(f"product line: {args.features} features x {args.classes} classes, "
              f"{files} module files")
        equation = os.path.join(sources, "product.equation")

        copy_best = compose_best = None
        peak = None
        composed = None
        failure = None
        for round_number in range(max(1, args.rounds)):
            copy = os.path.join(scratch, "copy")
            out = os.path.join(scratch, "out")
            for folder in (copy, out):
                shutil.rmtree(folder, ignore_errors=True)
            seconds, _, code, text = timed(["cp", "-r", sources, copy])
            if code != 0:
                print(f"cp -r failed: {text}", file=sys.stderr)
                return 1
            copy_best = seconds if copy_best is None else min(copy_best, seconds)

            if not os.access(args.vexa, os.X_OK):
                failure = f"no vexa binary at {args.vexa}"
                break
            os.makedirs(out)
            seconds, memory, code, text = timed(
                [args.vexa, "-gpp", "-o=" + out, equation], measure_memory=True)
            if code != 0:
                failure = f"vexa exited with {code}:\n{text[-2000:]}"
                break
            compose_best = seconds if compose_best is None else min(compose_best, seconds)
            if memory is not None:
                peak = memory if peak is None else max(peak, memory)
            composed = count_headers(out)

        print(f"cp -r:       {copy_best:.3f} s (best of {max(1, args.rounds)})")
        if failure:
            print(failure)
            return 1
        if not composed:
            print(f"vexa:        {compose_best:.3f} s, but it wrote no header: "
                  "composition is not available yet, no ratio")
            return 0
        print(f"vexa:        {compose_best:.3f} s (best of {max(1, args.rounds)}), "
              f"{composed} headers")
        print(f"ratio:       {compose_best / copy_best:.1f}x the copy (target: at most 10x)")
        print("peak memory: " + (f"{peak / 1024:.1f} MiB" if peak else "unknown"))
        return 0
    finally:
        if not args.keep:
            shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
