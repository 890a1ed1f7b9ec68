#!/usr/bin/env python3
"""Writes the data of a big generated product line in the form vexa-view
gives the collaboration page: big_line_data.py OUT.json [CLASSES FEATURES]
(1000 classes and 300 features when not given). The same arguments give
the same file on every run: every choice comes from a hash of the class's
and the feature's numbers.

The line: feature f is named <group>.<Word><f>; every 37th feature (from
the 20th) is loaded at run time, every 37th from the 30th linked, every
53rd from the 7th loaded in the shared unit "plugins"; every 41st from the
11th has a configuration name; every 60th place holds a derivative of the
two features before it, found from the first of them. Class k is
introduced by a feature among the first 30 and refined by about one in
ten of the features after it. The folders lie under a root whose name
needs percent-encoding in a file URL; one class name holds <, > and &."""

import json
import sys

ROOT = "/srv/product line #1/src ü"
GROUPS = ["core", "ui", "net", "store", "report"]
WORDS = ["Account", "Buffer", "Cache", "Dialog", "Engine", "Filter", "Gauge", "Handler", "Index", "Journal",
         "Kernel", "Ledger", "Mapper", "Node", "Order", "Parser", "Queue", "Router", "Stream", "Ticket"]
ODD_CLASS = "Escape</script>&Co"


def mix(*values):
    x = 0x9E3779B9
    for v in values:
        x = ((x ^ (v & 0xFFFFFFFF)) * 0x85EBCA6B) & 0xFFFFFFFF
        x ^= x >> 13
        x = (x * 0xC2B2AE35) & 0xFFFFFFFF
        x ^= x >> 16
    return x


def make_features(count):
    features = []
    f = 0
    while len(features) < count:
        if len(features) % 60 == 59 and len(features) >= 2:
            first, second = features[-2], features[-1]
            dynamic = first["binding"] != "static" or second["binding"] != "static"
            features.append({
                "name": first["name"] + "/" + second["name"], "folder": ROOT + "/" + second["name"] + ".both",
                "unit": first["unit"] or second["unit"] if dynamic else "",
                "binding": (first["binding"] if first["binding"] != "static" else second["binding"]) if dynamic else "static",
                "config": "", "derivative": True, "derivativeOf": first["name"]})
            continue
        name = "%s.%s%03d" % (GROUPS[f % len(GROUPS)], WORDS[mix(f, 1) % len(WORDS)], f)
        binding, unit = "static", ""
        if f % 37 == 20:
            binding, unit = "dynamicload", name
        elif f % 37 == 30:
            binding, unit = "dynamiclink", name
        elif f % 53 == 7:
            binding, unit = "dynamicload", "plugins"
        config = "with%s%03d" % (WORDS[mix(f, 2) % len(WORDS)], f) if f % 41 == 11 else ""
        features.append({"name": name, "folder": ROOT + "/" + name, "unit": unit, "binding": binding,
                         "config": config, "derivative": False, "derivativeOf": ""})
        f += 1
    return features


def make_module(features, cls, k, f, introduces):
    folder = features[f]["folder"]
    file_name = cls.replace("</script>&", "_")
    h = mix(k, f, 3)
    if introduces:
        adds = ["int %s%d" % (w.lower(), n) for n, w in enumerate(WORDS[h % 7:h % 7 + 2])]
        adds += ["void step%d()" % n for n in range(1 + h % 4)]
        refines = []
    else:
        adds = ["int extra%d_%d" % (f, n) for n in range(h % 3)]
        refines = ["void step%d()" % n for n in range(1 + h % 2)]
    return {"feature": f, "kind": "introduces" if introduces else "refines",
            "file": "%s/%s.h" % (folder, file_name),
            "source": "%s/%s.cpp" % (folder, file_name) if h % 3 == 0 else "",
            "line": 1 + h % 20, "adds": adds, "refines": refines}


def make_classes(features, count):
    names = []
    for k in range(count):
        names.append(ODD_CLASS if k == count // 2 else "%s%04d" % (WORDS[mix(k, 4) % len(WORDS)], k))
    classes = []
    for k, cls in enumerate(names):
        intro = mix(k, 5) % min(30, len(features))
        modules = [make_module(features, cls, k, intro, True)]
        for f in range(intro + 1, len(features)):
            if mix(k, f, 6) % 10 == 0:
                modules.append(make_module(features, cls, k, f, False))
        classes.append({"name": cls, "modules": modules})
    classes.sort(key=lambda c: c["name"].encode("utf-8"))
    return classes


def main(argv):
    if len(argv) not in (2, 4):
        sys.stderr.write("usage: big_line_data.py OUT.json [CLASSES FEATURES]\n")
        return 2
    class_count, feature_count = (int(argv[2]), int(argv[3])) if len(argv) == 4 else (1000, 300)
    features = make_features(feature_count)
    data = {"version": 1, "product": "big", "equation": ROOT + "/big.equation",
            "features": features, "classes": make_classes(features, class_count)}
    with open(argv[1], "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
