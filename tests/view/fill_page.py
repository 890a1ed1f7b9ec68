#!/usr/bin/env python3
"""Fills the collaboration page template with a product's data, the way
vexa-view does: fill_page.py TEMPLATE DATA.json OUT.html.

The title marker becomes the product's name (the "product" of the data),
HTML-escaped; the data marker, the whole content of the script element
"vexa-data", becomes the JSON with every <, > and & written as \\u003c,
\\u003e and \\u0026, so that no name in it can close the element. Invalid
UTF-8 in the data is read as U+FFFD. Fails when the template does not
hold the markers as the page and the program agree."""

import html
import json
import re
import sys

TITLE = "@VEXA_TITLE@"
DATA = "@VEXA_DATA@"
DATA_ELEMENT = '<script type="application/json" id="vexa-data">' + DATA + "</script>"


def script_safe(json_text):
    # In JSON these characters stand only inside strings, where the
    # escapes mean the same characters.
    return json_text.replace("<", "\\u003c").replace(">", "\\u003e").replace("&", "\\u0026")


def fill(template, json_text):
    data = json.loads(json_text)
    title = html.escape(str(data.get("product", "")), quote=True)
    if template.count(DATA) != 1 or template.count(DATA_ELEMENT) != 1:
        raise ValueError("the template must hold " + DATA + " once, as the whole content of the vexa-data script")
    title_element = re.search("<title>(.*?)</title>", template, re.S)
    if not title_element or TITLE not in title_element.group(1):
        raise ValueError("the template must hold " + TITLE + " inside <title>")
    payload = script_safe(json_text.strip())
    # One pass over the template only, so that a marker's text inside the
    # title or the data is never replaced again.
    return re.sub("@VEXA_(TITLE|DATA)@", lambda m: title if m.group(1) == "TITLE" else payload, template)


def main(argv):
    if len(argv) != 4:
        sys.stderr.write("usage: fill_page.py TEMPLATE DATA.json OUT.html\n")
        return 2
    with open(argv[1], encoding="utf-8") as f:
        template = f.read()
    with open(argv[2], "rb") as f:
        json_text = f.read().decode("utf-8", errors="replace")
    try:
        page = fill(template, json_text)
    except ValueError as e:
        sys.stderr.write("fill_page.py: %s\n" % e)
        return 1
    with open(argv[3], "w", encoding="utf-8", newline="") as f:
        f.write(page)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
