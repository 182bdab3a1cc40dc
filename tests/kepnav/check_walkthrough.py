#!/usr/bin/env python3
"""Checks that the code of the README's first-command walkthrough is that of the client project:
each block's lines (blank and comment-only lines aside) appear, in order, in the project file that
the text before the block names. The project is what CI builds and runs, so the walkthrough cannot
drift from something that works.

usage: check_walkthrough.py README.md examples/client-project
"""
import os
import re
import sys


def significant(lines):
    out = []
    for line in lines:
        s = line.strip()
        if not s or s.startswith("//") or s.startswith("#") and not s.startswith("#include") \
                and not s.startswith("#pragma"):
            continue
        out.append(s)
    return out


def main(readme, project):
    text = open(readme, encoding="utf-8").read()
    start = text.index("## Write your first command")
    end = text.index("\n## ", start + 1)
    section = text[start:end]
    files = set(os.listdir(project))
    checked = 0
    failures = []
    pos = 0
    for m in re.finditer(r"```(\w*)\n(.*?)```", section, re.S):
        before = section[pos:m.start()]
        pos = m.end()
        if m.group(1) == "sh":
            continue
        named = [n for n in re.findall(r"`([\w.-]+)`", before) if n in files]
        if not named:
            continue
        name = named[-1]
        want = significant(m.group(2).splitlines())
        have = significant(open(os.path.join(project, name), encoding="utf-8").read().splitlines())
        i = 0
        for line in have:
            if i < len(want) and line == want[i]:
                i += 1
        if i < len(want):
            failures.append(f"{readme}: the block for {name} differs from {project}/{name} at: {want[i]}")
        checked += 1
    if checked < 6:
        failures.append(f"{readme}: only {checked} walkthrough blocks name a file of {project}")
    for f in failures:
        print(f, file=sys.stderr)
    print(f"{checked} walkthrough blocks checked")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
