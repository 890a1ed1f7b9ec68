#!/usr/bin/env python3
"""Times a full composition against copying the same sources, and reruns against ninja.

Generates the benchmark product line (compose_bench_generate.py) into a
scratch folder, then, round by round, copies the sources with `cp -r` and
composes product.equation with vexa into a fresh output folder. Reports the
best time of each, the ratio compose / copy (the target is at most 10) and
the peak memory of the composition (through /usr/bin/time -v when present,
otherwise the resource usage of the child processes).

Then the incremental reruns over the composed output: a rerun with nothing
changed, and a rerun after editing one module (a line added to a
refinement in the middle of the product line; a mere touch composes
nothing, as the module's bytes decide), each the best of --rerun-rounds, next to `ninja -n`
on a build.ninja with one edge per class (the class's module files in, its
header out) over the same files: once with nothing to do, once with the
touched module's edge dirty. The target: the no-change rerun within 3x of
ninja's no-op. Each run checks vexa's count line, so a rerun that composes
more than it should fails the benchmark.

All of it is done for every size in --body-lines (statements added to one
method of every module), to show that a rerun does not depend on the size
of the method bodies.

    compose_bench_run.py [--vexa PATH] [--rounds N] [--rerun-rounds N] [--keep FOLDER]
                         [--body-lines N [N ...]] [generator options]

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


def timed(command, measure_memory=False, cwd=None):
    """Runs command; returns (seconds, peak KiB or None, exit code, output)."""
    memory = None
    if measure_memory and os.access(TIME, os.X_OK):
        command = [TIME, "-v"] + command
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, cwd=cwd)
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


def module_files(sources):
    """Class name -> its module files in feature order (paths relative to sources)."""
    features = sorted(name for name in os.listdir(sources)
                      if os.path.isdir(os.path.join(sources, name)))
    classes = {}
    for feature in features:
        for name in sorted(os.listdir(os.path.join(sources, feature))):
            if name.endswith(".h"):
                classes.setdefault(name[:-2], []).append(os.path.join(feature, name))
    return classes


def write_build_ninja(scratch, classes):
    """One edge per class: its module files in, its header out."""
    with open(os.path.join(scratch, "build.ninja"), "w") as out:
        out.write("rule compose\n  command = touch $out\n")
        for name, files in sorted(classes.items()):
            inputs = " ".join(os.path.join("sources", f) for f in files)
            out.write(f"build out/{name}.h: compose {inputs}\n")


def best_of(rounds, command, expect=None, before=None, cwd=None):
    """Best time of rounds runs; before() runs untimed ahead of each. A run
    whose output lacks expect gives (None, output)."""
    best = None
    for _ in range(max(1, rounds)):
        if before:
            before()
        seconds, _, code, text = timed(command, cwd=cwd)
        if code != 0 or (expect and expect not in text):
            return None, text
        best = seconds if best is None else min(best, seconds)
    return best, ""


def compose(args, scratch, body_lines):
    """Generates the product and composes it; returns (sources, out, equation) or None."""
    sources = os.path.join(scratch, "sources")
    if os.path.exists(sources):
        shutil.rmtree(sources)
    files = compose_bench_generate.generate(sources, args.features, args.classes, args.share, body_lines)
    print(f"product line: {args.features} features x {args.classes} classes, "
          f"{files} module files, {body_lines} extra body lines")
    equation = os.path.join(sources, "product.equation")

    copy_best = compose_best = None
    peak = None
    composed = None
    failure = None
    out = os.path.join(scratch, "out")
    for _ in range(max(1, args.rounds)):
        copy = os.path.join(scratch, "copy")
        for folder in (copy, out):
            shutil.rmtree(folder, ignore_errors=True)
        seconds, _, code, text = timed(["cp", "-r", sources, copy])
        if code != 0:
            print(f"cp -r failed: {text}", file=sys.stderr)
            return None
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
    shutil.rmtree(os.path.join(scratch, "copy"), ignore_errors=True)

    print(f"  cp -r:       {copy_best:.3f} s (best of {max(1, args.rounds)})")
    if failure:
        print("  " + failure)
        return None
    if not composed:
        print(f"  vexa:        {compose_best:.3f} s, but it wrote no header: "
              "composition is not available yet, no ratio")
        return None
    print(f"  vexa:        {compose_best:.3f} s (best of {max(1, args.rounds)}), "
          f"{composed} headers")
    print(f"  ratio:       {compose_best / copy_best:.1f}x the copy (target: at most 10x)")
    print("  peak memory: " + (f"{peak / 1024:.1f} MiB" if peak else "unknown"))
    return sources, out, equation


def reruns(args, scratch, sources, out, equation):
    """The incremental reruns next to ninja; False when one misbehaved."""
    classes = module_files(sources)
    write_build_ninja(scratch, classes)
    # ninja knows its outputs once it has built them (its log); "touch"
    # only makes the composed headers newer, which vexa does not mind.
    _, _, code, text = timed(["ninja"], cwd=scratch)
    if code != 0:
        print(f"  ninja failed: {text[-2000:]}")
        return False
    rounds = args.rerun_rounds
    vexa = [args.vexa, "-gpp", "-o=" + out, equation]
    ninja = ["ninja", "-n"]

    ninja_noop, text = best_of(rounds, ninja, expect="no work to do", cwd=scratch)
    if ninja_noop is None:
        print(f"  ninja -n found work:\n{text[-2000:]}")
        return False
    no_change, text = best_of(rounds, vexa, expect="0 files generated (0 + 0 dependent)")
    if no_change is None:
        print(f"  the no-change rerun composed something:\n{text[-2000:]}")
        return False

    # A refinement module halfway through the product line.
    name = sorted(classes)[len(classes) // 2]
    module = os.path.join(sources, classes[name][len(classes[name]) // 2])
    def edit():
        with open(module, "a") as f:
            f.write("\n")

    one_touched, text = best_of(rounds, vexa, expect="1 files generated (1 + 0 dependent)", before=edit)
    if one_touched is None:
        print(f"  the rerun after editing {module} did not compose just its class:\n{text[-2000:]}")
        return False
    edit()
    ninja_dirty, text = best_of(rounds, ninja, expect="[1/1]", cwd=scratch)
    if ninja_dirty is None:
        print(f"  ninja -n after the touch:\n{text[-2000:]}")
        return False

    print(f"  ninja -n, no-op:          {ninja_noop * 1000:7.1f} ms (best of {rounds})")
    print(f"  vexa rerun, no change:    {no_change * 1000:7.1f} ms, "
          f"{no_change / ninja_noop:.1f}x ninja's no-op (target: at most 3x)")
    print(f"  ninja -n, one edge dirty: {ninja_dirty * 1000:7.1f} ms")
    print(f"  vexa rerun, one edited:   {one_touched * 1000:7.1f} ms, "
          f"{one_touched / ninja_noop:.1f}x ninja's no-op")
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--vexa", default=os.path.join(ROOT, "build", "vexa"))
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--rerun-rounds", type=int, default=20)
    parser.add_argument("--keep", help="generate into this folder and leave it there")
    parser.add_argument("--features", type=int, default=100)
    parser.add_argument("--classes", type=int, default=200)
    parser.add_argument("--share", type=int, default=5)
    parser.add_argument("--body-lines", type=int, nargs="+", default=[0, 200])
    args = parser.parse_args()

    scratch = args.keep or tempfile.mkdtemp(prefix="vexa-bench-")
    try:
        for body_lines in args.body_lines:
            composed = compose(args, scratch, body_lines)
            if composed is None:
                return 1
            if not shutil.which("ninja"):
                print("  no ninja on the path: no reruns")
                continue
            if not reruns(args, scratch, *composed):
                return 1
        return 0
    finally:
        if not args.keep:
            shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
