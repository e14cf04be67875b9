#!/usr/bin/env python3
"""Fails when a file under platform/ includes a header of the app (Classes/).

Layers point down only. Every quoted include of every file under platform/ is resolved the way the
compiler resolves it for a platform library: beside the including file first, then below platform/.
One that lands under Classes/ is reported with its file and line; so is one found nowhere but below
Classes/, which only compiles while the app's folder is on the include path.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def inside(path, folder):
    return os.path.commonpath([path, folder]) == folder


def resolve(include, directory, platform, classes):
    """The file the include names, or None for a header of the system or of the build."""
    for base in (directory, platform, classes):
        candidate = os.path.realpath(os.path.join(base, include))
        if os.path.isfile(candidate):
            return candidate
    return None


def app_includes(root):
    """(files scanned, one "file:line: ..." text per include of an app header)."""
    root = os.path.realpath(root)
    platform = os.path.join(root, "platform")
    classes = os.path.join(root, "Classes")
    scanned = 0
    found = []
    for directory, subfolders, names in os.walk(platform):
        subfolders.sort()
        for name in sorted(names):
            path = os.path.join(directory, name)
            scanned += 1
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = resolve(match.group(1), directory, platform, classes)
                    if target and inside(target, classes) and not inside(target, platform):
                        found.append(f'{os.path.relpath(path, root)}:{number}: "{match.group(1)}" is the '
                                     f"app header {os.path.relpath(target, root)}")
    return scanned, found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the source tree, holding platform/ and Classes/")
    args = parser.parse_args()
    scanned, found = app_includes(args.root)
    if scanned == 0:
        print(f"no files under {os.path.join(args.root, 'platform')}", file=sys.stderr)
        return 1
    for line in found:
        print(line, file=sys.stderr)
    if found:
        print(f"{len(found)} include(s) of app headers under platform/: the platform may not depend on "
              "Classes/", file=sys.stderr)
        return 1
    print(f"{scanned} files under platform/ include no app header")
    return 0


if __name__ == "__main__":
    sys.exit(main())
