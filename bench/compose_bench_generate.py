#!/usr/bin/env python3
"""Generates the product line of the composition benchmark.

Feature F000 introduces every class; each class is then refined by about
one in `--share` of the other features (so with the defaults 100 features x
200 classes, each class has about 20 refinements and each feature refines
about 40 classes). Every module has a few methods: refinements extend two
methods of the introduction through super calls and add one of their own.
The equation product.equation lists the features in order. The output is
the same for the same arguments.

    compose_bench_generate.py OUTPUT_FOLDER [--features N] [--classes N] [--share N]
"""

import argparse
import os
import sys


def introduction(cls):
    return f"""// {cls}: introduced by F000.
#include <cstdio>

class {cls} {{
public:
  {cls}() {{ value = 1; }}
  int value;
  int m0(int x) {{ return x + value; }}
  int m1(int x) {{ return x * 2; }}
  int m2(int x) {{ return x - 1; }}
  void print() {{ std::printf("%d\\n", m0(1) + m1(2) + m2(3)); }}
}};
"""


def refinement(cls, feature, number):
    return f"""// {cls} as refined by {feature}.
refines class {cls} {{
public:
  int m0(int x) {{ return super::m0(x) + {number}; }}
  int m1(int x) {{ return super::m1(x) * {number % 7 + 1}; }}
  int {feature.lower()}_extra(int x) {{ return x + value + {number}; }}
}};
"""


def refines(feature_index, class_index, share):
    return feature_index > 0 and (feature_index + class_index) % share == 0


def generate(folder, features, classes, share):
    names = [f"F{i:03d}" for i in range(features)]
    classes_names = [f"C{i:03d}" for i in range(classes)]
    os.makedirs(folder, exist_ok=True)
    files = 0
    for fi, feature in enumerate(names):
        feature_folder = os.path.join(folder, feature)
        os.makedirs(feature_folder, exist_ok=True)
        for ci, cls in enumerate(classes_names):
            if fi == 0:
                text = introduction(cls)
            elif refines(fi, ci, share):
                text = refinement(cls, feature, fi)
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
    args = parser.parse_args()
    if args.features < 1 or args.classes < 1 or args.share < 1:
        parser.error("counts must be positive")
    files = generate(args.folder, args.features, args.classes, args.share)
    print(f"{args.features} features, {args.classes} classes, {files} module files "
          f"in {args.folder}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
