#!/usr/bin/env python3
"""The performance figures of vexa on benchmark product lines, side by side
with the baselines they are judged against, in one run.

For each product line (made by compose_bench_generate.py; by default the
medium line of 100 features x 200 classes and the large one of 300 x 1000,
both with every class refined by one in ten features and 110 more
statements in one method of every module, about 26 bytes of source per
statement):

- full composition: vexa into an empty output folder, next to one process
  that concatenates each class's module files into one output file (the
  least any composer must do: read every source once, write every class
  once; written here, in this script's process, in Python), `cp -r` of the
  sources, and `unifdef` producing the same variant from the equivalent
  #ifdef tree (one file per class holding every module, each refinement
  inside "#ifdef <feature>") when unifdef is installed;
- peak memory of the full composition (maximum resident set size from
  /usr/bin/time -v), in bytes per byte of source;
- no-change rerun: vexa over its own output with nothing changed, next to
  `ninja -n` over a build.ninja with one edge per class (the class's module
  files in, its header out) with nothing to do;
- rerun after editing one module (a refinement in the middle of the line;
  its text really changes, so the class is composed and written again),
  next to the same ninja no-op and to `ninja -n` with that one edge dirty;
- cost of the full composition per class, per module file and per byte
  of source, and their ratios between the last and the first line (a
  linear composer keeps the per-byte ratio near 1; the per-class ratio is
  near 1 only when the classes of both lines have as many modules, which
  with one refinement in SHARE features of F is F / SHARE + 1).

Times are the best of --rounds (full runs) or --rerun-rounds (reruns);
each vexa run's count line is checked, so a rerun that composes more than
it should fails the benchmark. The machine is named in the output: cores,
processor and the load before and after.

    performance_figures.py [--vexa PATH] [--rounds N] [--rerun-rounds N]
                           [--line FEATURESxCLASSES[/SHARE[/BODY]] ...] [--keep FOLDER]

Build vexa optimised first (the default preset is RelWithDebInfo):
    cmake --preset default && cmake --build --preset default --target vexa
"""

import argparse
import os
import re
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import compose_bench_generate  # noqa: E402
from compose_bench_run import module_files, timed, write_build_ninja  # noqa: E402


def machine():
    cores = os.cpu_count()
    cpu = "unknown processor"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return cores, cpu


def load():
    try:
        with open("/proc/loadavg") as f:
            return " ".join(f.read().split()[:3])
    except OSError:
        return "unknown"


def best(rounds, once):
    """The least of rounds calls of once() (seconds); None when one fails."""
    result = None
    for _ in range(max(1, rounds)):
        seconds = once()
        if seconds is None:
            return None
        result = seconds if result is None else min(result, seconds)
    return result


def source_bytes(sources, classes):
    return sum(os.path.getsize(os.path.join(sources, f)) for files in classes.values() for f in files)


def concatenate(sources, classes, out):
    """The baseline: every class's modules, in feature order, into one file."""
    for name, files in classes.items():
        with open(os.path.join(out, name + ".h"), "wb") as target:
            for f in files:
                with open(os.path.join(sources, f), "rb") as piece:
                    target.write(piece.read())


def ifdef_tree(sources, classes, folder):
    """The equivalent #ifdef tree: one file per class, each refinement
    inside #ifdef of its feature. Returns the file paths."""
    os.makedirs(folder, exist_ok=True)
    paths = []
    for name, files in classes.items():
        path = os.path.join(folder, name + ".h")
        with open(path, "w") as target:
            for i, f in enumerate(files):
                feature = os.path.dirname(f)
                with open(os.path.join(sources, f)) as piece:
                    text = piece.read()
                if i == 0:
                    target.write(text)
                else:
                    target.write(f"#ifdef {feature}\n{text}#endif\n")
        paths.append(path)
    return paths


def parse_line(text):
    found = re.fullmatch(r"(\d+)x(\d+)(?:/(\d+)(?:/(\d+))?)?", text)
    if not found:
        raise argparse.ArgumentTypeError(f"not FEATURESxCLASSES[/SHARE[/BODY]]: {text}")
    features, classes, share, body = found.groups()
    return int(features), int(classes), int(share or 10), int(body or 110)


def measure(args, scratch, line):
    features, class_count, share, body = line
    sources = os.path.join(scratch, "sources")
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    files = compose_bench_generate.generate(sources, features, class_count, share, body)
    classes = module_files(sources)
    size = source_bytes(sources, classes)
    equation = os.path.join(sources, "product.equation")
    out = os.path.join(scratch, "out")
    vexa = [args.vexa, "-gpp", "-o=" + out, equation]
    print(f"\n{features} features x {class_count} classes (one in {share} refines, {body} more "
          f"statements): {files} module files, {size / 1e6:.1f} MB of source")

    figures = {"classes": class_count, "bytes": size, "modules": files}
    peak = [0]

    def full():
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        seconds, memory, code, text = timed(vexa, measure_memory=True)
        expect = f"{class_count} files generated ({class_count} + 0 dependent)"
        if code != 0 or expect not in text:
            print(f"  the full composition failed:\n{text[-2000:]}")
            return None
        peak[0] = max(peak[0], memory or 0)
        return seconds

    figures["full"] = best(args.rounds, full)
    if figures["full"] is None:
        return None

    concat_out = os.path.join(scratch, "concatenated")

    def concat():
        shutil.rmtree(concat_out, ignore_errors=True)
        os.makedirs(concat_out)
        start = time.perf_counter()
        concatenate(sources, classes, concat_out)
        return time.perf_counter() - start

    figures["concat"] = best(args.rounds, concat)
    shutil.rmtree(concat_out, ignore_errors=True)

    copy = os.path.join(scratch, "copy")

    def cp():
        shutil.rmtree(copy, ignore_errors=True)
        return timed(["cp", "-r", sources, copy])[0]

    figures["cp"] = best(args.rounds, cp)
    shutil.rmtree(copy, ignore_errors=True)

    figures["unifdef"] = None
    if shutil.which("unifdef"):
        tree = os.path.join(scratch, "ifdef")
        paths = ifdef_tree(sources, classes, tree)
        defines = [f"-D{f}" for f in sorted({os.path.dirname(f) for fs in classes.values() for f in fs})]
        unifdef_out = os.path.join(scratch, "unifdef")
        os.makedirs(unifdef_out, exist_ok=True)

        def unifdef():
            # One process for all files: -M writes each result in place of
            # a copy of the tree.
            shutil.rmtree(unifdef_out, ignore_errors=True)
            shutil.copytree(tree, unifdef_out)
            targets = [os.path.join(unifdef_out, os.path.basename(p)) for p in paths]
            seconds, _, code, text = timed(["unifdef", "-m"] + defines + targets)
            # unifdef exits with 1 when it changed a file.
            return seconds if code in (0, 1) else None

        figures["unifdef"] = best(args.rounds, unifdef)
    figures["peak"] = peak[0] * 1024

    write_build_ninja(scratch, classes)
    if not shutil.which("ninja") or timed(["ninja"], cwd=scratch)[2] != 0:
        print("  no ninja: no reruns")
        return figures

    def quiet(command, expect, cwd=None, before=None):
        def once():
            if before:
                before()
            seconds, _, code, text = timed(command, cwd=cwd)
            if code != 0 or expect not in text:
                print(f"  {' '.join(command)} did not say {expect!r}:\n{text[-2000:]}")
                return None
            return seconds
        return once

    figures["ninja_noop"] = best(args.rerun_rounds, quiet(["ninja", "-n"], "no work to do", cwd=scratch))
    figures["no_change"] = best(args.rerun_rounds, quiet(vexa, "0 files generated (0 + 0 dependent)"))

    # A refinement halfway through the line, edited: a number in its text
    # goes up by one on every round, so each run composes and writes it.
    name = sorted(classes)[len(classes) // 2]
    module = os.path.join(sources, classes[name][len(classes[name]) // 2])
    edits = [0]

    def edit():
        edits[0] += 1
        with open(module) as f:
            text = f.read()
        with open(module, "w") as f:
            f.write(re.sub(r"// (\S+) as refined by (\S+)\.( edit \d+)?", rf"// \1 as refined by \2. edit {edits[0]}",
                           text, count=1))

    figures["one_edited"] = best(args.rerun_rounds,
                                 quiet(vexa, "1 files generated (1 + 0 dependent)", before=edit))
    os.utime(module)
    figures["ninja_dirty"] = best(args.rerun_rounds, quiet(["ninja", "-n"], "[1/1]", cwd=scratch))
    return figures


def ratio(a, b):
    return f"{a / b:5.2f}x" if a is not None and b else "  n/a"


def report(figures):
    full = figures["full"]
    print(f"  full composition:         {full:8.3f} s")
    print(f"  concatenation (1 process):{figures['concat']:8.3f} s   vexa {ratio(full, figures['concat'])}"
          "  (target: at most 2x)")
    print(f"  cp -r of the sources:     {figures['cp']:8.3f} s   vexa {ratio(full, figures['cp'])}")
    if figures["unifdef"] is not None:
        print(f"  unifdef, same variant:    {figures['unifdef']:8.3f} s   vexa {ratio(full, figures['unifdef'])}"
              "  (target: below 1x)")
    else:
        print("  unifdef:                  not installed")
    peak = figures["peak"]
    print(f"  peak memory:              {peak / 2**20:8.1f} MiB = {peak / figures['bytes']:.1f} bytes per byte "
          "of source  (target: at most 10)")
    print(f"  per class:                {full / figures['classes'] * 1000:8.3f} ms, "
          f"per module file {full / figures['modules'] * 1e6:.1f} us, per MB {full / figures['bytes'] * 1e6 * 1000:.1f} ms")
    if "no_change" not in figures:
        return
    noop = figures["ninja_noop"]
    print(f"  ninja -n, nothing to do:  {noop * 1000:8.1f} ms")
    print(f"  rerun, no change:         {figures['no_change'] * 1000:8.1f} ms   {ratio(figures['no_change'], noop)}"
          " ninja's no-op  (target: at most 1x)")
    print(f"  rerun, one module edited: {figures['one_edited'] * 1000:8.1f} ms   "
          f"{ratio(figures['one_edited'], noop)} ninja's no-op  (target: at most 1.5x)")
    print(f"  ninja -n, one edge dirty: {figures['ninja_dirty'] * 1000:8.1f} ms")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--vexa", default=os.path.join(ROOT, "build", "vexa"))
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--rerun-rounds", type=int, default=10)
    parser.add_argument("--line", type=parse_line, nargs="+", default=[(100, 200, 10, 110), (300, 1000, 10, 110)],
                        help="FEATURESxCLASSES[/SHARE[/BODY]], default 100x200/10/110 300x1000/10/110")
    parser.add_argument("--keep", help="work in this folder and leave it there")
    args = parser.parse_args()
    if not os.access(args.vexa, os.X_OK):
        sys.exit(f"no vexa binary at {args.vexa}")

    cores, cpu = machine()
    print(f"machine: {cores} cores (os.cpu_count), {cpu}; load before: {load()}")
    base = args.keep or tempfile.mkdtemp(prefix="vexa-figures-")
    results = []
    try:
        for i, line in enumerate(args.line):
            figures = measure(args, os.path.join(base, f"line{i}"), line)
            if figures is None:
                return 1
            report(figures)
            results.append(figures)
    finally:
        if not args.keep:
            shutil.rmtree(base, ignore_errors=True)
    if len(results) > 1:
        first, last = results[0], results[-1]
        print("\ncost of the full composition, last line / first line:")
        for unit, key in (("class", "classes"), ("module file", "modules"), ("byte of source", "bytes")):
            per_first = first["full"] / first[key]
            per_last = last["full"] / last[key]
            print(f"  per {unit}: {per_last / per_first:.2f}" + ("  (target: at most 1.2)" if key == "classes" else ""))
    print(f"load after: {load()}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
