#!/usr/bin/env python3
"""Differential test of incremental runs.

A small product line (static, and dynamic with a loaded unit and a shared
binding unit) is edited step by step with seeded random edits. After every
step vexa composes it into a kept output folder (an incremental run) and,
with that folder moved aside, into a fresh folder of the same path (a clean
run); both folders must hold the same files with the same bytes (the
"sources:" lines of the .dep records, which hold module times and hashes,
and the sizes and times in the module files' records, .vexa.sources,
left out: a kept folder may have seen the same files touched) and the two
exit codes must agree. On a difference the sequence is shortened by
dropping steps while the difference stays, and the shortest sequence found
is printed with the files that differ.

Edits: method bodies (a number changed), the same with the file's time
set back, two edits in a row, times set forward and back without a change,
refinements of one class swapped between features with their times kept,
classes added, removed and given back (an introduction removed under its
refinements included), code after a class taken away and given back, two
classes using each other in inline bodies, a use of a class that may not
exist, option toggles (-gpp, -noline, -namespace), equation edits, and an
equation edit that changes no output (a blank line at its end): after it
every output but the .dep records must keep its time, as a full rebuild
gives back the time of what it writes unchanged (unless a failed run came
before, whose writings count as changed). The
dynamic product takes the edits of its files and the options, refinements
moved with mv into another feature (out of their binding unit), classes
added, removed and given back, and its dynamicload and bindingunit
modifiers switched.

usage: incremental_differential.py VEXA STEPS SEED...
"""
import hashlib
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

VEXA = os.path.abspath(sys.argv[1])
STEPS = int(sys.argv[2])
SEEDS = [int(s) for s in sys.argv[3:]] or [1]
LIBRARY = os.path.join(os.path.dirname(VEXA), "library")

STATIC = {
    "p.equation": "Base\nF1\nF2\nF3\n",
    "Base/A.h": "class A {\npublic:\n  int f() { return 1; }\n  int g();\n};\nint A::g() { return f() + 100; }\n",
    "Base/B.h": "class B {\npublic:\n  int v() { return 2; }\n};\n",
    "Base/C.h": "class C {\npublic:\n  A a;\n  int w() { return a.f(); }\n};\n",
    "Base/S.h": "class S {\npublic:\n  static int count;\n  int s() { return count; }\n};\nint S::count = 4;\n",
    "F1/A.h": "refines class A {\npublic:\n  int f() { return super::f() * 10 + 1; }\n};\n",
    "F2/A.h": "refines class A {\npublic:\n  int f() { return super::f() * 10 + 2; }\n};\n",
    "F2/B.h": "refines class B {\npublic:\n  int v() { return super::v() + 20; }\n};\n",
    "F3/C.h": "refines class C {\npublic:\n  int w() { return super::w() + 3; }\n};\n",
}

DYNAMIC = {
    "p.equation": "Base\nvexadk.DynamicLayers\nColor dynamicload\nBorder bindingunit deco\nLabel bindingunit deco\n",
    "Base/Shape.h": "class Shape {\npublic:\n  Shape() {}\n  virtual ~Shape() {}\n  virtual int draw() { return 1; }\n};\n",
    "Base/Circle.h": "class Circle {\npublic:\n  Circle(int r) : radius(r) {}\n  int radius;\n  int size() { return radius; }\n};\n",
    "Base/App.h": "class App {\npublic:\n  int run() { Shape* s = new Shape(); int d = s->draw(); delete s; return d; }\n};\n",
    "Color/Shape.h": "refines class Shape {\npublic:\n  virtual int draw() { return super::draw() * 10 + 3; }\n};\n",
    "Color/Circle.h": "refines class Circle {\npublic:\n  Circle(int r) : hue(r * 10) {}\n  int hue;\n};\n",
    "Border/Shape.h": "refines class Shape {\npublic:\n  virtual int draw() { return super::draw() * 10 + 1; }\n};\n",
    "Label/Shape.h": "refines class Shape {\npublic:\n  virtual int draw() { return super::draw() + 2; }\n};\n",
}

EXTRA = {  # classes an edit may add, by file
    "Base/D.h": "class D {\npublic:\n  B b;\n  int d() { return b.v(); }\n};\n",
    "Base/E.h": "class E {\npublic:\n  int e() { return 5; }\n};\n",
    "Base/Dot.h": "class Dot {\npublic:\n  int at() { return 7; }\n};\n",
}


def read(path):
    with open(path) as f:
        return f.read()


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


class Product:
    def __init__(self, root, files):
        self.src = os.path.join(root, "src")
        self.out = os.path.join(root, "out")
        self.aside = os.path.join(root, "aside")
        self.options = []
        shutil.rmtree(self.src, ignore_errors=True)
        shutil.rmtree(self.out, ignore_errors=True)
        for name, text in files.items():
            write(os.path.join(self.src, name), text)

    def modules(self, pattern=r".*\.h$"):
        found = []
        for folder, _, names in os.walk(self.src):
            for n in names:
                rel = os.path.relpath(os.path.join(folder, n), self.src)
                if re.search(pattern, rel):
                    found.append(rel)
        return sorted(found)

    def path(self, rel):
        return os.path.join(self.src, rel)

    def run(self):
        env = dict(os.environ, VEXA_HOME=LIBRARY)
        r = subprocess.run([VEXA] + self.options + ["-o=" + self.out, "p"], cwd=self.src, env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        return r.returncode, r.stdout.decode(errors="replace")

    def step(self, times=None):
        """An incremental run, then a clean one into the same path; the
        two trees and exit codes. With the times of the outputs before
        (output_times), the outputs the incremental run re-timed are added
        to its log's place as a list."""
        inc_rc, inc_log = self.run()
        inc = snapshot(self.out)
        if times is not None:
            after = output_times(self.out)
            retimed = sorted(rel for rel, stamp in times.items() if rel in after and after[rel] != stamp)
            inc_log = (inc_log, retimed)
        shutil.rmtree(self.aside, ignore_errors=True)
        if os.path.exists(self.out):
            os.rename(self.out, self.aside)
        clean_rc, clean_log = self.run()
        clean = snapshot(self.out)
        shutil.rmtree(self.out, ignore_errors=True)
        if os.path.exists(self.aside):
            os.rename(self.aside, self.out)
        return (inc_rc, inc, inc_log), (clean_rc, clean, clean_log)


def snapshot(folder):
    """Relative path to content (a link by its target); the log and the
    lock left out; the "sources:" lines of a .dep kept apart, without
    their times (a clean run reads the same files, but a kept record may
    keep a time of files touched without a change)."""
    tree = {}
    for here, dirs, names in os.walk(folder):
        for n in names + [d for d in dirs if os.path.islink(os.path.join(here, d))]:
            p = os.path.join(here, n)
            rel = os.path.relpath(p, folder)
            if rel in ("vexa.log.xml", ".vexa.lock"):
                continue
            if os.path.islink(p):
                tree[rel] = "-> " + os.readlink(p)
                continue
            with open(p, "rb") as f:
                data = f.read()
            if rel.endswith(".dep"):
                lines = [l for l in data.decode(errors="replace").split("\n") if l]
                kept = [l for l in lines if not l.startswith("sources:")]
                # A module's record without its size and time.
                sources = sorted(re.sub(r"^sources:\S+ \S+ ", "sources:", l) for l in lines
                                 if l.startswith("sources:") and " " in l)
                if not kept and not sources:
                    continue  # only the time of touched sources
                data = ("\n".join(kept) + "\n" + "\n".join(sources)).encode()
            tree[rel] = data
    records = ".vexa.sources"
    if records in tree:
        # The module files' records without their sizes and times.
        lines = tree[records].decode(errors="replace").split("\n")
        tree[records] = "\n".join(re.sub(r"^\d+ [\d.]+\?? [\d.]+ ", "", l) for l in lines).encode()
    manifest = ".vexa.outputs"
    if manifest in tree:
        names = tree[manifest].decode(errors="replace").split("\n")
        tree[manifest] = "\n".join(n for n in names if not n.endswith(".dep") or n in tree).encode()
    return tree


def output_times(folder):
    """Relative path to (time, bytes) of every output but the bookkeeping
    files, the log and the .dep records (written on each composition)."""
    found = {}
    for here, _, names in os.walk(folder):
        for n in names:
            p = os.path.join(here, n)
            rel = os.path.relpath(p, folder)
            if rel.startswith(".vexa.") or rel == "vexa.log.xml" or rel.endswith(".dep") or os.path.islink(p):
                continue
            with open(p, "rb") as f:
                found[rel] = (os.stat(p).st_mtime_ns, f.read())
    return found


def differences(a, b):
    out = []
    for rel in sorted(set(a) | set(b)):
        if rel not in a:
            out.append("only in the incremental run: " + rel)
        elif rel not in b:
            out.append("only in the clean run: " + rel)
        elif a[rel] != b[rel]:
            out.append("differs: " + rel)
    return out


# Edits: each takes the product and a random source and says what it did
# (None when it found nothing to do).

def bump_number(p, r, keep_time=False, future=False):
    files = p.modules(r"\.h$")
    if not files:
        return None
    rel = r.choice(files)
    text = read(p.path(rel))
    numbers = list(re.finditer(r"\b\d+\b", text))
    if not numbers:
        return None
    m = r.choice(numbers)
    new = str(r.randint(0, 99))
    before = os.stat(p.path(rel))
    write(p.path(rel), text[:m.start()] + new + text[m.end():])
    if keep_time:
        os.utime(p.path(rel), ns=(before.st_atime_ns, before.st_mtime_ns))
    return "edit %s: %s -> %s%s" % (rel, m.group(0), new, " (time set back)" if keep_time else "")


def edit(p, r):
    return bump_number(p, r)


def edit_time_back(p, r):
    return bump_number(p, r, keep_time=True)


def two_edits(p, r):
    a = bump_number(p, r)
    b = bump_number(p, r)
    return "%s; %s" % (a, b)


def time_forward(p, r):
    files = p.modules(r"\.h$")
    rel = r.choice(files)
    t = time.time() + r.choice([60, 3600])
    os.utime(p.path(rel), (t, t))
    return "time of %s set forward" % rel


def time_back(p, r):
    files = p.modules(r"\.h$")
    rel = r.choice(files)
    os.utime(p.path(rel), (978307200, 978307200))
    return "time of %s set to 2001" % rel


def swap(p, r):
    """Two refinements of one class in different features swapped with mv
    (their times kept)."""
    by_name = {}
    for rel in p.modules(r"\.h$"):
        if "refines" in read(p.path(rel)):
            by_name.setdefault(os.path.basename(rel), []).append(rel)
    pairs = [v for v in by_name.values() if len(v) > 1]
    if not pairs:
        return None
    a, b = r.sample(r.choice(pairs), 2)
    tmp = p.path(a) + ".tmp"
    os.rename(p.path(a), tmp)
    os.rename(p.path(b), p.path(a))
    os.rename(tmp, p.path(b))
    return "swap %s and %s" % (a, b)


def move_refinement(p, r):
    """A refinement moved with mv (its time kept) to a feature that has no
    file of its name: out of its binding unit, into another."""
    features = sorted({rel.split("/")[0] for rel in p.modules(r"\.h$") if rel.split("/")[0] != "Base"})
    moves = []
    for rel in p.modules(r"\.h$"):
        folder, name = rel.split("/", 1)
        if folder == "Base" or "refines" not in read(p.path(rel)):
            continue
        moves += [(rel, f + "/" + name) for f in features if f != folder and not os.path.exists(p.path(f + "/" + name))]
    if not moves:
        return None
    a, b = r.choice(moves)
    os.rename(p.path(a), p.path(b))
    return "mv %s %s" % (a, b)


def add_class(p, r):
    rel = r.choice(sorted(EXTRA))
    if os.path.exists(p.path(rel)):
        return None
    write(p.path(rel), EXTRA[rel])
    return "add " + rel


def remove_class(p, r):
    files = [f for f in p.modules(r"^Base/.*\.h$")]
    if len(files) < 2:
        return None
    rel = r.choice(files)
    os.remove(p.path(rel))
    return "remove " + rel


def restore_class(p, r, initial):
    missing = [f for f in sorted(initial) if f.endswith(".h") and not os.path.exists(p.path(f))]
    if not missing:
        return None
    rel = r.choice(missing)
    write(p.path(rel), initial[rel])
    return "restore " + rel


def toggle_option(p, r):
    option = r.choice(["-gpp", "-noline", "-namespace=ns"])
    if option in p.options:
        p.options.remove(option)
        return "option %s off" % option
    p.options.append(option)
    return "option %s on" % option


def equation_edit(p, r):
    path = p.path("p.equation")
    lines = read(path).splitlines()
    i = r.randrange(1, len(lines))
    j = r.randrange(1, len(lines))
    lines[i], lines[j] = lines[j], lines[i]
    write(path, "\n".join(lines) + "\n")
    return "equation: lines %d and %d swapped" % (i, j)


def equation_blank_line(p, r):
    """A blank line added at the end of the equation or taken away: a full
    rebuild that changes no output."""
    path = p.path("p.equation")
    text = read(path)
    write(path, text[:-1] if text.endswith("\n\n") else text + "\n")
    return "equation: blank line at its end toggled"


def toggle_modifier(p, r):
    path = p.path("p.equation")
    text = read(path)
    lines = text.splitlines()
    i = r.choice([k for k in range(2, len(lines)) if lines[k].strip()])
    words = lines[i].split()
    if len(words) > 1:
        lines[i] = words[0]
    else:
        lines[i] = words[0] + r.choice([" dynamicload", " bindingunit deco"])
    write(path, "\n".join(lines) + ("\n\n" if text.endswith("\n\n") else "\n"))
    return "equation line %d: %s" % (i, lines[i])


def toggle(p, rel, a, b):
    """Replaces text a by b in the file, or b by a."""
    path = p.path(rel)
    if not os.path.exists(path):
        return None
    text = read(path)
    # b first: it may hold a, and the edit must never apply twice
    if b in text:
        write(path, text.replace(b, a))
        return "%s: %r -> %r" % (rel, b, a)
    if a in text:
        write(path, text.replace(a, b))
        return "%s: %r -> %r" % (rel, a, b)
    return None


def out_of_class_code(p, r):
    """The code after a class taken away or given back."""
    if r.random() < 0.5:
        return toggle(p, "Base/S.h", "  static int count;\n  int s() { return count; }\n};\nint S::count = 4;\n",
                      "  static inline int count = 4;\n  int s() { return count; }\n};\n")
    return toggle(p, "Base/A.h", "  int g();\n};\nint A::g() { return f() + 100; }\n",
                  "  int g() { return f() + 100; }\n};\n")


def mutual_use(p, r):
    """B and C use each other in inline bodies, or stop to."""
    a = toggle(p, "Base/B.h", "  int v() { return 2; }\n", "  int v() { return 2; }\n  int u(C* c) { return c->w(); }\n")
    b = toggle(p, "Base/C.h", "  int w() { return a.f(); }\n",
               "  int w() { return a.f(); }\n  int u(B* b) { return b->v(); }\n")
    return "%s; %s" % (a, b)


def use_other(p, r):
    """A uses E (which may or may not exist) in an inline body, or stops to."""
    return toggle(p, "Base/A.h", "  int f() { return 1; }\n",
                  "  int f() { return 1; }\n  int h(E* e) { return e->e(); }\n")


STATIC_EDITS = [out_of_class_code, mutual_use, use_other, edit, edit, edit, edit_time_back, two_edits, time_forward, time_back, swap, add_class,
                remove_class, "restore", toggle_option, equation_edit, equation_blank_line]
DYNAMIC_EDITS = [edit, edit, edit, edit_time_back, two_edits, time_forward, swap, toggle_option, equation_blank_line,
                 move_refinement, move_refinement, remove_class, "restore", add_class, toggle_modifier]


def apply(p, kind, seed, initial):
    r = random.Random(seed)
    if kind == "restore":
        return restore_class(p, r, initial)
    return kind(p, r)


def replay(root, initial, steps):
    """Runs the steps from a fresh product; the index of the first step
    after which the runs differ, with what differs, or None."""
    p = Product(root, initial)
    p.step()
    for i, (kind, seed) in enumerate(steps):
        times = output_times(p.out) if kind is equation_blank_line else None
        apply(p, kind, seed, initial)
        inc, clean = p.step(times)
        if inc[0] != 0 and clean[0] != 0:
            # Two failed runs: the bookkeeping is not comparable (the kept
            # folder keeps its manifest, each journal names what its run
            # found new, a class with an error keeps its last good record).
            for tree in (inc[1], clean[1]):
                for rel in [rel for rel in tree if rel.startswith(".vexa.")]:
                    del tree[rel]
        diff = differences(clean[1], inc[1])
        if times is not None:
            log, retimed = inc[2]
            inc = (inc[0], inc[1], log)
            # After a failed run, what that run may have written counts as
            # changed: its files get new times.
            if "last run did not finish" not in log:
                diff += ["re-timed although unchanged: " + rel for rel in retimed]
        if inc[0] != clean[0]:
            diff.insert(0, "exit code %d, clean run %d" % (inc[0], clean[0]))
        if diff:
            return i, diff, inc, clean
    return None


def shorten(root, initial, steps, budget):
    """Drops steps, larger chunks first, while the runs still differ."""
    end = time.time() + budget
    chunk = max(1, len(steps) // 2)
    while chunk >= 1 and time.time() < end:
        i = 0
        while i < len(steps) and time.time() < end:
            trial = steps[:i] + steps[i + chunk:]
            found = replay(root, initial, trial) if trial else None
            if found:
                steps = trial[:found[0] + 1]
            else:
                i += chunk
        chunk //= 2
    return steps


def main():
    root = tempfile.mkdtemp()
    failed = False
    try:
        for name, initial, kinds in (("static", STATIC, STATIC_EDITS), ("dynamic", DYNAMIC, DYNAMIC_EDITS)):
            for seed in SEEDS:
                r = random.Random("%s-%d" % (name, seed))
                steps = [(r.choice(kinds), r.randrange(1 << 30)) for _ in range(STEPS)]
                found = replay(root, initial, steps)
                if not found:
                    continue
                failed = True
                steps = shorten(root, initial, steps[:found[0] + 1], 120)
                found = replay(root, initial, steps)
                print("FAIL: %s product, seed %d: incremental and clean runs differ after:" % (name, seed))
                p = Product(os.path.join(root, "show"), initial)
                for kind, s in steps:
                    print("  " + str(apply(p, kind, s, initial)))
                if p.options:
                    print("  (options %s)" % " ".join(p.options))
                if found:
                    _, diff, inc, clean = found
                    for line in diff:
                        print("  " + line)
                    for line in diff:
                        if line.startswith("differs: "):
                            rel = line[len("differs: "):]
                            print("--- clean %s\n%s\n--- incremental %s\n%s" % (
                                rel, clean[1][rel].decode(errors="replace")[:1500], rel,
                                inc[1][rel].decode(errors="replace")[:1500]))
                            break
                    print("--- incremental run said:\n" + inc[2][-1500:])
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
