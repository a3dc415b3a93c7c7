#!/usr/bin/env python3
"""Prints which part of src/ includes which: one line per part, the parts it includes after it.

A part is a subsystem folder (src/<name>) with its pages (src/<name>/ui) counted apart, since the
pages may include Qt Widgets and the logic may not. With --within NAME the parts are the folders
inside the subsystem src/NAME (its own top-level files are "(top)") and only the includes between
them are counted. Run from the project root:

    scripts/include-graph.py [--within NAME] [SRC_DIR]
"""
import argparse
import collections
import os
import re

parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
parser.add_argument("root", nargs="?", default="src", help="the source folder (default: src)")
parser.add_argument("--within", metavar="NAME", help="the folders inside the subsystem NAME")
args = parser.parse_args()
if args.within and not os.path.isdir(os.path.join(args.root, args.within)):
    parser.error(f"no subsystem folder {args.within} in {args.root}")
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
TOP = "(top)"


def subsystem_part(path):
    pieces = path.split("/")
    if len(pieces) < 2:
        return None
    return pieces[0] + "/ui" if "ui" in pieces[1:-1] else pieces[0]


def folder_part(path):
    """The folder of `path` inside the subsystem args.within, or None outside it."""
    pieces = path.split("/")
    if len(pieces) < 2 or pieces[0] != args.within:
        return None
    return "/".join(pieces[1:-1]) or TOP


part_of = folder_part if args.within else subsystem_part

edges = collections.defaultdict(collections.Counter)
parts = set()
for folder, _, files in os.walk(args.root):
    for name in files:
        if not name.endswith((".h", ".cpp")):
            continue
        full = os.path.join(folder, name)
        relative = os.path.relpath(full, args.root).replace(os.sep, "/")
        source = part_of(relative)
        if source is None:
            continue
        parts.add(source)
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

width = max((len(p) for p in parts), default=0) if args.within else 22
for source in sorted(parts if args.within else edges):
    used = ", ".join(f"{t}({n})" for t, n in sorted(edges[source].items())) or "-"
    print(f"{source:{width}} -> {used}")
