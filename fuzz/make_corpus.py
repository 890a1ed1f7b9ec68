#!/usr/bin/env python3
"""Builds the seed corpora under fuzz/corpus/ from the shipped examples,
the test fixtures and the code templates, plus a few hand-written inputs
for what those do not show. Run from anywhere; it replaces the generated
seeds (named after their origin) and keeps hand-made files of other names.
"""
import pathlib

root = pathlib.Path(__file__).resolve().parent.parent
corpus = root / "fuzz" / "corpus"
sources = (".h", ".cpp", ".cc", ".jak", ".java", ".cs", ".ah", ".acc")


def put(harness, name, data):
    folder = corpus / harness
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode())


def seed_name(path):
    return "-".join(path.relative_to(root).parts).replace(".", "_")


# Scanner: every source file of the examples and the scanner fixtures.
for path in sorted(root.glob("examples/*/*/*")) + sorted(root.glob("tests/scanner/*")):
    if path.suffix in sources:
        put("scanner", seed_name(path), path.read_bytes())

# Parser: each example product, its features' files in equation order
# ("=== <feature index>/<file>"), at most eight files.
for example in sorted(root.glob("examples/*")):
    if not example.is_dir():
        continue
    # The features of its first equation that are folders of the example,
    # in composition order.
    equations = sorted(example.glob("*.equation"))
    if not equations:
        continue
    features = []
    for line in equations[0].read_text().splitlines():
        words = line.split()
        if words and not words[0].startswith(("#", ";", "//")) and (example / words[0]).is_dir():
            features.append(example / words[0])
    parts = []
    for index, feature in enumerate(features[:3]):
        for path in sorted(feature.iterdir()):
            if path.suffix in sources and len(parts) < 8:
                parts.append(b"=== %d/%s\n" % (index, path.name.encode()) + path.read_bytes())
    if parts:
        put("parser", "example-" + example.name, b"".join(parts))

# Equations: every example equation.
for path in sorted(root.glob("examples/*/*.equation")):
    put("equation", seed_name(path), path.read_bytes())

# Templates: each shipped template as the file of its name, with and
# without line directives (first byte).
for path in sorted(root.glob("codetemplates/general/*.templ")):
    text = b"=== " + path.name.encode() + b"\n" + path.read_bytes()
    put("template", seed_name(path), b"\x00" + text)
    put("template", seed_name(path) + "-noline", b"\x01" + text)
