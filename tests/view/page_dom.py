#!/usr/bin/env python3
"""Reads the document of the collaboration page as headless Chromium dumps
it (--dump-dom, after the page's scripts ran) for the page test:

  page_dom.py state DUMP          the title, the page's markers on <body>
                                  and the grid, and the column and row
                                  headers in the order they stand
  page_dom.py cells DUMP          the rendered cells, one a line:
                                  class TAB feature TAB kind
  page_dom.py links DUMP          the file links on the page: path TAB URL
  page_dom.py details DUMP        the text of the open details, one item
                                  (heading, paragraph, list entry) a line
  page_dom.py window DATA DUMP    checks the rendered cells against the data:
                                  each is a module of the data with its kind,
                                  and every module of a rendered row in a
                                  rendered column is there; prints the
                                  problems, or "complete" and the counts
  page_dom.py urls DUMP           checks each file link: a file:// URL that
                                  holds only characters allowed unescaped
                                  and decodes to the path; prints problems"""

import json
import sys
import urllib.parse
from html.parser import HTMLParser

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track", "wbr"}


class Node:
    def __init__(self, tag, attrs, parent):
        self.tag, self.attrs, self.parent, self.children = tag, dict(attrs), parent, []

    def text(self):
        return "".join(c if isinstance(c, str) else c.text() for c in self.children)

    def walk(self):
        yield self
        for c in self.children:
            if not isinstance(c, str):
                yield from c.walk()

    def classes(self):
        return (self.attrs.get("class") or "").split()


class Tree(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Node("#document", [], None)
        self.at = self.root

    def handle_starttag(self, tag, attrs):
        node = Node(tag, attrs, self.at)
        self.at.children.append(node)
        if tag not in VOID:
            self.at = node

    def handle_startendtag(self, tag, attrs):
        self.at.children.append(Node(tag, attrs, self.at))

    def handle_endtag(self, tag):
        n = self.at
        while n is not self.root and n.tag != tag:
            n = n.parent
        if n is not self.root:
            self.at = n.parent

    def handle_data(self, data):
        self.at.children.append(data)


def parse(path):
    tree = Tree()
    with open(path, encoding="utf-8", errors="replace") as f:
        tree.feed(f.read())
    tree.close()
    return tree.root


def find(root, pred):
    return [n for n in root.walk() if pred(n)]


def by_id(root, ident):
    found = find(root, lambda n: n.attrs.get("id") == ident)
    return found[0] if found else None


def cells(root):
    return [n for n in root.walk() if "cell" in n.classes() and "data-kind" in n.attrs]


def state(root):
    lines = []
    title = find(root, lambda n: n.tag == "title")
    lines.append("title\t" + (title[0].text() if title else ""))
    body = find(root, lambda n: n.tag == "body")[0]
    for name in ("data-ready", "data-error"):
        if name in body.attrs:
            lines.append("body\t%s=%s" % (name, body.attrs[name]))
    grid = by_id(root, "grid")
    for name in ("data-shown-classes", "data-shown-features", "data-rendered-cells"):
        lines.append("grid\t%s=%s" % (name, grid.attrs.get(name, "")))
    lines.append("columns\t" + "\t".join(n.attrs["data-col-feature"] for n in find(root, lambda n: "data-col-feature" in n.attrs)))
    lines.append("rows\t" + "\t".join(n.attrs["data-row-class"] for n in find(root, lambda n: "data-row-class" in n.attrs)))
    return lines


def links(root):
    return ["%s\t%s" % (n.attrs["data-file"], n.attrs.get("href", "")) for n in find(root, lambda n: n.tag == "a" and "data-file" in n.attrs)]


def details(root):
    panel = by_id(root, "details")
    if panel is None or "hidden" in panel.attrs:
        return []
    return [n.text().strip() for n in panel.walk() if n.tag in ("h2", "h3", "p", "li")]


def window(data_path, root):
    with open(data_path, encoding="utf-8") as f:
        data = json.load(f)
    names = [f["name"] for f in data["features"]]
    modules = {}
    for c in data["classes"]:
        for m in c["modules"]:
            modules[(c["name"], names[m["feature"]])] = m["kind"]
    rows = [n.attrs["data-row-class"] for n in find(root, lambda n: "data-row-class" in n.attrs)]
    columns = [n.attrs["data-col-feature"] for n in find(root, lambda n: "data-col-feature" in n.attrs)]
    problems, seen = [], set()
    for n in cells(root):
        key = (n.attrs["data-class"], n.attrs["data-feature"])
        if modules.get(key) != n.attrs["data-kind"]:
            problems.append("cell %s/%s shows %s, the data has %s" % (key[0], key[1], n.attrs["data-kind"], modules.get(key, "no module")))
        if key in seen:
            problems.append("cell %s/%s twice" % key)
        seen.add(key)
        if key[0] not in rows or key[1] not in columns:
            problems.append("cell %s/%s outside the rendered rows and columns" % key)
    for r in rows:
        for c in columns:
            if (r, c) in modules and (r, c) not in seen:
                problems.append("module %s/%s not rendered" % (r, c))
    if problems:
        return problems
    return ["complete: %d cells in %d rows and %d columns" % (len(seen), len(rows), len(columns))]


# Characters a path segment of a URL may hold as they are (RFC 3986: the
# unreserved ones, the sub-delimiters, ':' and '@'), besides '/' and '%'.
URL_PATH = set("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~!$&'()*+,;=:@/%")


def urls(root):
    problems = []
    for line in links(root):
        path, href = line.split("\t", 1)
        if not href.startswith("file://"):
            problems.append("%s: not a file URL: %s" % (path, href))
            continue
        rest = href[len("file://"):]
        bad = sorted(set(ch for ch in rest if ch not in URL_PATH))
        if bad:
            problems.append("%s: unescaped %r in %s" % (path, "".join(bad), href))
        if urllib.parse.unquote(rest, errors="strict") != path:
            problems.append("%s: %s decodes to another path" % (path, href))
    return problems


def main(argv):
    if len(argv) == 3 and argv[1] in ("state", "cells", "links", "details", "urls"):
        root = parse(argv[2])
        if argv[1] == "cells":
            out = ["%s\t%s\t%s" % (n.attrs["data-class"], n.attrs["data-feature"], n.attrs["data-kind"]) for n in cells(root)]
        else:
            out = {"state": state, "links": links, "details": details, "urls": urls}[argv[1]](root)
    elif len(argv) == 4 and argv[1] == "window":
        out = window(argv[2], parse(argv[3]))
    else:
        sys.stderr.write(__doc__)
        return 2
    for line in out:
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
