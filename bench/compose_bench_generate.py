#!/usr/bin/env python3
"""Generates the product line of the composition benchmark.

Feature F000 introduces every class; each class is then refined by about
one in `--share` of the other features (so with the defaults 100 features x
200 classes, each class has about 20 refinements and each feature refines
about 40 classes). Every module has a few methods: refinements extend two
methods of the introduction through super calls and add one of their own.
With `--body-lines N` the method m2 of every introduction and the own
method of every refinement get N more statements. The equation
product.equation lists the features in order. The output is the same for
the same arguments.

Two shapes of line:
- `--shape alone` (the default): no class uses another class.
- `--shape uses`: classes use each other as in real product lines. The
  classes are cut into runs of `--chain` classes (the last run may be
  shorter); within a run each class holds the next one by value, includes
  its header and calls it in an inline body, so the short chains of
  complete-type uses are `--chain` classes long. Across the whole line
  each class holds a pointer to the next class and to the previous one (a
  long chain through every class, and cycles of two) and calls through the
  pointer in an inline body of its own; a refinement's own method calls
  into the class held by value. Pointers to the last class of the
  previous run make the runs depend on each other too.

    compose_bench_generate.py OUTPUT_FOLDER [--features N] [--classes N] [--share N]
                              [--body-lines N] [--shape alone|uses] [--chain N]
"""

import argparse
import os
import sys


def body(lines):
    """Statements that make a method body longer (nothing when lines is 0)."""
    return "".join(f"    x += {k};\n" for k in range(lines))


def method(head, result, lines):
    if not lines:
        return f"  {head} {{ return {result}; }}"
    return f"  {head} {{\n{body(lines)}    return {result};\n  }}"


class Uses:
    """What one class uses of the others in a line of the second shape:
    the class it holds by value (None at the end of a run), the classes it
    points to (the next and the previous one of the line)."""

    def __init__(self, index, names, chain):
        last = len(names) - 1
        in_run = index % chain
        self.by_value = names[index + 1] if in_run < chain - 1 and index < last else None
        self.pointers = [names[i] for i in (index + 1, index - 1) if 0 <= i <= last]


def introduction(cls, lines=0, uses=None):
    if uses is None:
        return f"""// {cls}: introduced by F000.
#include <cstdio>

class {cls} {{
public:
  {cls}() {{ value = 1; }}
  int value;
  int m0(int x) {{ return x + value; }}
  int m1(int x) {{ return x * 2; }}
{method("int m2(int x)", "x - 1", lines)}
  void print() {{ std::printf("%d\\n", m0(1) + m1(2) + m2(3)); }}
}};
"""
    include = f'#include "{uses.by_value}.h"\n' if uses.by_value else ""
    declarations = "".join(f"class {name};\n" for name in uses.pointers if name != uses.by_value)
    member = f"  {uses.by_value} part;\n" if uses.by_value else ""
    pointers = "".join(f"  {name}* link{i};\n" for i, name in enumerate(uses.pointers))
    inits = "".join(f", link{i}(nullptr)" for i in range(len(uses.pointers)))
    part_call = " + part.m1(x)" if uses.by_value else ""
    # A call through the pointer to the next class needs its complete type,
    # so only the class held by value (whose header is included) is called
    # through its pointer.
    calls = ""
    if uses.by_value:
        calls = f"  int follow(int x) {{ return link0 ? link0->m0(x) : x; }}\n"
    return f"""// {cls}: introduced by F000.
#include <cstdio>
{include}{declarations}
class {cls} {{
public:
  {cls}() : value(1){inits} {{ }}
  int value;
{member}{pointers}  int m0(int x) {{ return x + value{part_call}; }}
  int m1(int x) {{ return x * 2; }}
{method("int m2(int x)", "x - 1", lines)}
{calls}  void print() {{ std::printf("%d\\n", m0(1) + m1(2) + m2(3)); }}
}};
"""


def refinement(cls, feature, number, lines=0, uses=None):
    result = f"x + value + {number}"
    if uses is not None and uses.by_value:
        result = f"x + value + part.m0({number})"
    return f"""// {cls} as refined by {feature}.
refines class {cls} {{
public:
  int m0(int x) {{ return super::m0(x) + {number}; }}
  int m1(int x) {{ return super::m1(x) * {number % 7 + 1}; }}
{method(f"int {feature.lower()}_extra(int x)", result, lines)}
}};
"""


def refines(feature_index, class_index, share):
    return feature_index > 0 and (feature_index + class_index) % share == 0


SHAPES = ("alone", "uses")


def generate(folder, features, classes, share, body_lines=0, shape="alone", chain=8):
    names = [f"F{i:03d}" for i in range(features)]
    classes_names = [f"C{i:03d}" for i in range(classes)]
    uses = [Uses(ci, classes_names, chain) if shape == "uses" else None for ci in range(classes)]
    os.makedirs(folder, exist_ok=True)
    files = 0
    for fi, feature in enumerate(names):
        feature_folder = os.path.join(folder, feature)
        os.makedirs(feature_folder, exist_ok=True)
        for ci, cls in enumerate(classes_names):
            if fi == 0:
                text = introduction(cls, body_lines, uses[ci])
            elif refines(fi, ci, share):
                text = refinement(cls, feature, fi, body_lines, uses[ci])
            else:
                continue
            with open(os.path.join(feature_folder, cls + ".h"), "w") as out:
                out.write(text)
            files += 1
    with open(os.path.join(folder, "product.equation"), "w") as out:
        out.write("\n".join(names) + "\n")
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--features", type=int, default=100)
    parser.add_argument("--classes", type=int, default=200)
    parser.add_argument("--share", type=int, default=5,
                        help="each class is refined by one in SHARE features")
    parser.add_argument("--body-lines", type=int, default=0,
                        help="extra statements in one method of every module")
    parser.add_argument("--shape", choices=SHAPES, default="alone",
                        help="alone: no class uses another; uses: classes use each other")
    parser.add_argument("--chain", type=int, default=8,
                        help="classes in a run of by-value uses (shape uses)")
    args = parser.parse_args()
    if args.features < 1 or args.classes < 1 or args.share < 1 or args.body_lines < 0 or args.chain < 1:
        parser.error("counts must be positive")
    files = generate(args.folder, args.features, args.classes, args.share, args.body_lines,
                     args.shape, args.chain)
    print(f"{args.features} features, {args.classes} classes ({args.shape}), {files} module files "
          f"in {args.folder}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
