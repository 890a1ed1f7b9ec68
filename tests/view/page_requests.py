#!/usr/bin/env python3
"""Lists the network requests a page made, from the network log of a
Chromium run (--log-net-log=FILE): page_requests.py FILE prints the URL of
every request made for a page opened from a file (its initiator is the
file's opaque origin, "null", or a file: origin; its isolation key names
file://), one a line, and nothing when there was none. The browser's own
requests (initiator "not an origin") are left out. A log cut short at the
end of the run is read as far as it goes."""

import json
import sys


def load(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    try:
        return json.loads(text)
    except ValueError:
        pass
    # A log not closed: its constants stand on the first line and then one
    # event a line, each followed by a comma; the last line may be cut.
    lines = text.split("\n")
    head = lines[0].strip()
    prefix = '{"constants":'
    constants = json.loads(head[len(prefix):].rstrip(",")) if head.startswith(prefix) else {}
    events = []
    for line in lines[2:]:
        try:
            events.append(json.loads(line.strip().rstrip(",")))
        except ValueError:
            break
    return {"constants": constants, "events": events}


def from_file_page(params):
    initiator = str(params.get("initiator", ""))
    key = str(params.get("network_isolation_key", ""))
    return initiator == "null" or initiator.startswith("file:") or "file://" in key


def page_requests(log):
    constants = log.get("constants", {})
    event_types = {v: k for k, v in constants.get("logEventTypes", {}).items()}
    source_types = {v: k for k, v in constants.get("logSourceType", {}).items()}
    urls, page_sources, order = {}, set(), []
    for event in log.get("events", []):
        source = event.get("source", {})
        if source_types.get(source.get("type")) != "URL_REQUEST":
            continue
        sid, params = source.get("id"), event.get("params", {}) or {}
        kind = event_types.get(event.get("type"))
        if "url" in params and sid not in urls:
            urls[sid] = params["url"]
            order.append(sid)
        if kind == "URL_REQUEST_START_JOB" and from_file_page(params):
            page_sources.add(sid)
    return [urls[sid] for sid in order if sid in page_sources]


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: page_requests.py NETLOG\n")
        return 2
    for url in page_requests(load(argv[1])):
        print(url)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
