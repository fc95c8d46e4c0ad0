#!/usr/bin/env python3
"""Finds include cycles between the project's modules.

A module is a header and the .cpp of the same name (textscreen/window.h and
textscreen/window.cpp): what either includes, the module depends on. The tool
reads the quoted include lines of the files named on standard input (paths from
the repository's top, as every include is written) and prints each cycle with
the include lines that close it. Exits 1 when there is one, 0 otherwise.
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def module(path):
    return str(Path(path).with_suffix(""))


def read_graph(files):
    known = set(files)
    edges = {}
    for name in files:
        src = module(name)
        edges.setdefault(src, {})
        with open(name, encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                found = INCLUDE.match(line)
                if not found or found.group(1) not in known:
                    continue
                dst = module(found.group(1))
                if dst != src:
                    edges[src].setdefault(dst, f"{name}:{number}")
    return edges


def strong_components(edges):
    """Tarjan's algorithm, iterative so that a deep chain cannot hit the recursion limit."""
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = 0
    for root in sorted(edges):
        if root in index:
            continue
        work = [(root, iter(sorted(edges.get(root, {}))))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, {})))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                members = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    members.append(member)
                    if member == node:
                        break
                if len(members) > 1:
                    result.append(sorted(members))
    return result


def main():
    files = sorted({line.strip() for line in sys.stdin if line.strip()})
    edges = read_graph(files)
    cycles = strong_components(edges)
    for members in cycles:
        print(f"include cycle between {len(members)} modules: {' '.join(members)}")
        inside = set(members)
        for src in members:
            for dst, where in sorted(edges[src].items()):
                if dst in inside:
                    print(f"  {where}: {src} -> {dst}")
    return 1 if cycles else 0


if __name__ == "__main__":
    sys.exit(main())
