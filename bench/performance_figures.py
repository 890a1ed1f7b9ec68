#!/usr/bin/env python3
"""The performance figures of vexa on benchmark product lines, side by side
with the baselines they are judged against, in one run.

Each product line (made by compose_bench_generate.py; by default the
medium line of 100 features x 200 classes and the large one of 300 x 1000,
both with every class refined by one in ten features and 110 more
statements in one method of every module, about 26 bytes of source per
statement) is made in both shapes, one after the other, and its figures
are printed side by side: classes that use no other class ("alone"), and
classes that use each other ("uses": by-value members, pointers, calls in
inline bodies and includes, in short runs of by-value uses and one long
chain of pointers through the line). For each line and shape:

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

Then one product made of one huge file (--huge-mb, one class of that
many megabytes of members and method bodies): its full composition (one
run) and its peak memory per byte of source.

Times are the best of --rounds (full runs) or --rerun-rounds (reruns);
each vexa run's count line is checked, so a rerun that composes more than
it should fails the benchmark (in the shape "uses" the classes that
include an edited one are touched as dependents, which the count line
shows). The machine is named in the output: cores, processor, and the load
(/proc/loadavg: 1, 5 and 15 minutes) before and after the whole run and
before and after each line.

    performance_figures.py [--vexa PATH] [--rounds N] [--rerun-rounds N]
                           [--line FEATURESxCLASSES[/SHARE[/BODY]] ...] [--shapes SHAPE ...]
                           [--chain N] [--huge-mb N] [--keep FOLDER]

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


def measure(args, scratch, line, shape):
    features, class_count, share, body = line
    sources = os.path.join(scratch, "sources")
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    files = compose_bench_generate.generate(sources, features, class_count, share, body, shape, args.chain)
    classes = module_files(sources)
    size = source_bytes(sources, classes)
    equation = os.path.join(sources, "product.equation")
    out = os.path.join(scratch, "out")
    vexa = [args.vexa, "-gpp", "-o=" + out, equation]
    print(f"  {shape}: {files} module files, {size / 1e6:.1f} MB of source")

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
            if code != 0 or not re.search(expect, text):
                print(f"  {' '.join(command)} did not say {expect!r}:\n{text[-2000:]}")
                return None
            return seconds
        return once

    figures["ninja_noop"] = best(args.rerun_rounds, quiet(["ninja", "-n"], "no work to do", cwd=scratch))
    figures["no_change"] = best(args.rerun_rounds,
                                quiet(vexa, re.escape("0 files generated (0 + 0 dependent)")))

    # A refinement halfway through the line, edited: a number in its text
    # goes up by one on every round, so each run composes and writes it.
    # The classes that include it are touched as its dependents.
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

    one = r"1 files generated \(1 \+ 0 dependent\)" if shape == "alone" else r"\d+ files generated \(1 \+ \d+ dependent\)"
    figures["one_edited"] = best(args.rerun_rounds, quiet(vexa, one, before=edit))
    os.utime(module)
    figures["ninja_dirty"] = best(args.rerun_rounds, quiet(["ninja", "-n"], re.escape("[1/1]"), cwd=scratch))
    return figures


def huge_product(folder, megabytes):
    """One feature with one class of about megabytes MB: many small methods
    with bodies, so that the file holds declarations and statements alike.
    Returns the source's size."""
    feature = os.path.join(folder, "Huge")
    os.makedirs(feature, exist_ok=True)
    path = os.path.join(feature, "Huge.h")
    target = megabytes * 10**6
    with open(path, "w") as out:
        out.write("// Huge: one class of many members.\nclass Huge {\npublic:\n  int value;\n")
        written = 0
        i = 0
        while written < target:
            chunk = "".join(f"  int m{k}(int x) {{\n    int y = x + value * {k % 97};\n"
                            f"    if (y > {k}) y -= {k % 13};\n    return y;\n  }}\n"
                            for k in range(i, i + 1000))
            out.write(chunk)
            written += len(chunk)
            i += 1000
        out.write("};\n")
    with open(os.path.join(folder, "product.equation"), "w") as out:
        out.write("Huge\n")
    return os.path.getsize(path)


def measure_huge(args, scratch):
    shutil.rmtree(scratch, ignore_errors=True)
    sources = os.path.join(scratch, "sources")
    size = huge_product(sources, args.huge_mb)
    out = os.path.join(scratch, "out")
    vexa = [args.vexa, "-gpp", "-o=" + out, os.path.join(sources, "product.equation")]
    peak = [0]

    def full():
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        seconds, memory, code, text = timed(vexa, measure_memory=True)
        if code != 0 or "1 files generated (1 + 0 dependent)" not in text:
            print(f"  the composition of the huge file failed:\n{text[-2000:]}")
            return None
        peak[0] = max(peak[0], memory or 0)
        return seconds

    # One run: its memory is the figure, and a long run's time varies less.
    seconds = best(1, full)
    shutil.rmtree(scratch, ignore_errors=True)
    if seconds is None:
        return None
    return {"bytes": size, "full": seconds, "peak": peak[0] * 1024}


def ratio(a, b):
    return f"{a / b:.2f}x" if a is not None and b else "n/a"


def seconds_text(value):
    return "n/a" if value is None else f"{value:.3f} s"


def millis_text(value):
    return "n/a" if value is None else f"{value * 1000:.1f} ms"


def rows(f):
    """The figures of one line and shape: (label, text, target) each."""
    full = f["full"]
    result = [
        ("full composition", seconds_text(full), ""),
        ("concatenation (1 process)", seconds_text(f["concat"]), ""),
        ("full / concatenation", ratio(full, f["concat"]), "at most 1.5x"),
        ("cp -r of the sources", seconds_text(f["cp"]), ""),
        ("full / cp -r", ratio(full, f["cp"]), ""),
        ("unifdef, same variant", seconds_text(f["unifdef"]) if f["unifdef"] is not None else "not installed", ""),
        ("full / unifdef", ratio(full, f["unifdef"]), "below 1x"),
        ("peak memory", f"{f['peak'] / 2**20:.1f} MiB", ""),
        ("peak memory per source byte", f"{f['peak'] / f['bytes']:.1f}", "at most 10"),
        ("full, per class", f"{full / f['classes'] * 1000:.3f} ms", ""),
        ("full, per MB of source", f"{full / f['bytes'] * 1e9:.1f} ms", ""),
    ]
    if "no_change" in f:
        noop = f["ninja_noop"]
        result += [
            ("ninja -n, nothing to do", millis_text(noop), ""),
            ("rerun, no change", millis_text(f["no_change"]), ""),
            ("no change / ninja no-op", ratio(f["no_change"], noop), "at most 1x"),
            ("rerun, one module edited", millis_text(f["one_edited"]), ""),
            ("one edited / ninja no-op", ratio(f["one_edited"], noop), "at most 1.2x"),
            ("ninja -n, one edge dirty", millis_text(f["ninja_dirty"]), ""),
        ]
    return result


def report(by_shape):
    """The figures of every shape of one line, side by side."""
    shapes = list(by_shape)
    tables = {shape: rows(by_shape[shape]) for shape in shapes}
    labels = [label for label, _, _ in tables[shapes[0]]]
    width = max(len(label) for label in labels) + 2
    column = max(14, max(len(text) for t in tables.values() for _, text, _ in t) + 2)
    print("  " + "figure".ljust(width) + "".join(shape.rjust(column) for shape in shapes) + "   target")
    for i, label in enumerate(labels):
        target = tables[shapes[0]][i][2]
        cells = "".join(tables[shape][i][1].rjust(column) for shape in shapes)
        print("  " + label.ljust(width) + cells + (f"   {target}" if target else ""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--vexa", default=os.path.join(ROOT, "build", "vexa"))
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--rerun-rounds", type=int, default=10)
    parser.add_argument("--line", type=parse_line, nargs="+", default=[(100, 200, 10, 110), (300, 1000, 10, 110)],
                        help="FEATURESxCLASSES[/SHARE[/BODY]], default 100x200/10/110 300x1000/10/110")
    parser.add_argument("--shapes", nargs="+", choices=compose_bench_generate.SHAPES,
                        default=list(compose_bench_generate.SHAPES),
                        help="the shapes of every line, default both")
    parser.add_argument("--chain", type=int, default=8, help="classes in a run of by-value uses (shape uses)")
    parser.add_argument("--huge-mb", type=int, default=100,
                        help="size of the product made of one huge file, in MB (0: none)")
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
            features, class_count, share, body = line
            print(f"\n{features} features x {class_count} classes (one in {share} refines, {body} more "
                  f"statements); load before: {load()}")
            by_shape = {}
            for shape in args.shapes:
                figures = measure(args, os.path.join(base, f"line{i}-{shape}"), line, shape)
                if figures is None:
                    return 1
                by_shape[shape] = figures
                if not args.keep:
                    shutil.rmtree(os.path.join(base, f"line{i}-{shape}"), ignore_errors=True)
            report(by_shape)
            print(f"  load after: {load()}")
            results.append(by_shape)
        if args.huge_mb > 0:
            print(f"\none file of {args.huge_mb} MB; load before: {load()}")
            huge = measure_huge(args, os.path.join(base, "huge"))
            if huge is None:
                return 1
            print(f"  full composition:            {huge['full']:.3f} s")
            print(f"  peak memory:                 {huge['peak'] / 2**20:.1f} MiB = "
                  f"{huge['peak'] / huge['bytes']:.1f} bytes per byte of source  (target: at most 10)")
            print(f"  load after: {load()}")
    finally:
        if not args.keep:
            shutil.rmtree(base, ignore_errors=True)
    if len(results) > 1:
        first, last = results[0], results[-1]
        print("\ncost of the full composition, last line / first line:")
        shapes = [shape for shape in args.shapes]
        print("  " + "per".ljust(18) + "".join(shape.rjust(10) for shape in shapes) + "   target")
        for unit, key in (("class", "classes"), ("module file", "modules"), ("byte of source", "bytes")):
            cells = ""
            for shape in shapes:
                per_first = first[shape]["full"] / first[shape][key]
                per_last = last[shape]["full"] / last[shape][key]
                cells += f"{per_last / per_first:.2f}".rjust(10)
            print("  " + unit.ljust(18) + cells + ("   at most 1.2" if key == "classes" else ""))
    print(f"load after: {load()}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
