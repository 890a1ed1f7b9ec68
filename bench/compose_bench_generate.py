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

    compose_bench_generate.py OUTPUT_FOLDER [--features N] [--classes N] [--share N]
                              [--body-lines N]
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


def introduction(cls, lines=0):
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


def refinement(cls, feature, number, lines=0):
    return f"""// {cls} as refined by {feature}.
refines class {cls} {{
public:
  int m0(int x) {{ return super::m0(x) + {number}; }}
  int m1(int x) {{ return super::m1(x) * {number % 7 + 1}; }}
{method(f"int {feature.lower()}_extra(int x)", f"x + value + {number}", lines)}
}};
"""


def refines(feature_index, class_index, share):
    return feature_index > 0 and (feature_index + class_index) % share == 0


def generate(folder, features, classes, share, body_lines=0):
    names = [f"F{i:03d}" for i in range(features)]
    classes_names = [f"C{i:03d}" for i in range(classes)]
    os.makedirs(folder, exist_ok=True)
    files = 0
    for fi, feature in enumerate(names):
        feature_folder = os.path.join(folder, feature)
        os.makedirs(feature_folder, exist_ok=True)
        for ci, cls in enumerate(classes_names):
            if fi == 0:
                text = introduction(cls, body_lines)
            elif refines(fi, ci, share):
                text = refinement(cls, feature, fi, body_lines)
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
    args = parser.parse_args()
    if args.features < 1 or args.classes < 1 or args.share < 1 or args.body_lines < 0:
        parser.error("counts must be positive")
    files = generate(args.folder, args.features, args.classes, args.share, args.body_lines)
    print(f"{args.features} features, {args.classes} classes, {files} module files "
          f"in {args.folder}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
