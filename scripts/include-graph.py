#!/usr/bin/env python3
"""Prints which part of src/ includes which: one line per part, the parts it includes after it.

A part is a subsystem folder (src/<name>) with its pages (src/<name>/ui) counted apart, since the
pages may include Qt Widgets and the logic may not. Run from the project root: scripts/include-graph.py
"""
import collections
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else "src"
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def part_of(path):
    pieces = path.split("/")
    if len(pieces) < 2:
        return None
    return pieces[0] + "/ui" if "ui" in pieces[1:-1] else pieces[0]


edges = collections.defaultdict(collections.Counter)
for folder, _, files in os.walk(root):
    for name in files:
        if not name.endswith((".h", ".cpp")):
            continue
        full = os.path.join(folder, name)
        source = part_of(os.path.relpath(full, root))
        if source is None:
            continue
        with open(full, encoding="utf-8", errors="replace") as text:
            for line in text:
                found = include.match(line)
                if not found:
                    continue
                target_path = found.group(1)
                if "/" not in target_path:  # a neighbour in the same folder
                    continue
                target = part_of(target_path)
                if target and target != source:
                    edges[source][target] += 1

for source in sorted(edges):
    used = ", ".join(f"{t}({n})" for t, n in sorted(edges[source].items()))
    print(f"{source:22} -> {used}")
