#!/usr/bin/python3
"""Checks a built resource pack: the names the program looks up, and the pack's own consistency.

    check_pack.py --pack PACK_DIR [--sources DIR]... [REQUIRED.req ...]   (default: every required/*.req)

--sources also scans the C++ files below each DIR for getLocalizedText("...") calls with a literal text and
requires every such key in the catalogues (keys held in named constants are not seen: list them in a .req).

Required lists hold one requirement a line; "@ text" at the end says where the name is needed, and braces
expand ("caja_{1..3}", "{A,B}"):

    sprite DOC SHEET NAME...       a (sprite document, sheet, sprite) triple
    anim DOC NAME...               an animation of a sprite document
    node LEVEL NAME...             a node of a scene document, by unique name
    batch LEVEL NAME...            a batch of a scene document, by unique name
    tag LEVEL N...                 a batch tagged N directly under MAIN_LAYER
    parallax LEVEL NAME            a PARALLAX_INFO entry
    frames LEVEL BATCH NAME...     sprite names in the sheet of that batch
    animtrigger LEVEL NAME...      a sprite whose animation plays once when started (not at load, no loop)
    world LEVEL W H                the document's GameWorld size ("*" matches any value)
    unique-frame NAME...           a sprite name in exactly one sheet of all sprite documents (frames the
                                   program takes from the engine's global frame cache by name alone)
    file PATH...                   a file of the pack, root-relative
    key "TEXT"...                  a catalogue key that every strings/*.mo translates
  Geometry (document units: origin top-left, y down, sprites centred):
    touch-sprite DOC SHEET NAME... a picture hit pixel-exactly: opaque centre, transparent corners
    touch-node LEVEL NAME...       the same for the frames of document sprites
    zones LEVEL NAME...            travel targets of the home world: offset (x - W/2) / ratio lies in
                                   [0, world width - W] for windows W from 1024 to 1700 wide
    layers LEVEL                   depth batches (tags 1-3, ratios 1, 1.3, 1.8) cover x from 0 to
                                   ratio * (world width - 1024) + 1024 without gaps
    corner LEVEL W H               no placeholder reaches into the top-right W x H (the close button's place)
    above LEVEL A B...             A's bottom edge is not below the top edge of any B
    node-size LEVEL NAME W H       the node's box (size x scale) is at least W x H
    sprite-size DOC SHEET NAME W H the sheet sprite is at least W x H
    room DOC SHEET OUTER INNER DX DY   OUTER is at least INNER + (DX, DY)

Every miss is reported with the name and the place that requires it; the exit status is 1 on any miss.
"""

import argparse
import gettext
import glob
import os
import plistlib
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

from packlib.common import PackError, expand_braces, parse_numbers, source_lines  # noqa: E402

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SEARCH_PATHS = ["spritehelper", "graphics/sd/sheets", "graphics/sd", "comics_creator/sd"]


class Pack:
    def __init__(self, root):
        self.root = root
        self._plists = {}
        self._images = {}
        self.problems = []

    def find(self, name):
        """The file lookup of the app: the search paths in order, then the root."""
        for folder in SEARCH_PATHS + [""]:
            path = os.path.join(self.root, folder, name)
            if os.path.isfile(path):
                return path
        return None

    def plist(self, name):
        if name not in self._plists:
            path = os.path.join(self.root, name) if name.startswith("levels/") else self.find(name)
            value = None
            if path and os.path.isfile(path):
                try:
                    with open(path, "rb") as f:
                        value = plistlib.load(f)
                except Exception as e:  # any unreadable document is one problem, not a crash
                    self.problems.append(f"{name}: unreadable property list ({e})")
                    value = {}
            self._plists[name] = value
        return self._plists[name]

    def image(self, name):
        if name not in self._images:
            path = self.find(name)
            self._images[name] = Image.open(path).convert("RGBA") if path else None
        return self._images[name]

    def sheet(self, doc, sheet):
        d = self.plist(doc)
        if not d:
            return None
        return next((s for s in d.get("SHEETS_INFO", []) if s.get("SheetName") == sheet), None)


def walk(nodes, depth=0, parent=None):
    for n in nodes or []:
        yield n, depth, parent
        yield from walk(n.get("Children"), depth + 1, n)


def level_nodes(pack, level):
    d = pack.plist(level)
    return list(walk(d.get("NODES_INFO"))) if d else None


RATIOS = {1: 1.0, 2: 1.3, 3: 1.8}
WINDOW_WIDTHS = (1024, 1365, 1536, 1664, 1700)


def node_box(node):
    """(left, top, right, bottom) of a document sprite; rotation is ignored."""
    tp = node.get("TextureProperties", {})
    x, y = (parse_numbers(tp.get("Position")) + [0, 0])[:2]
    w, h = (parse_numbers(tp.get("SpriteSize")) + [0, 0])[:2]
    sx, sy = (parse_numbers(tp.get("Scale")) + [1, 1])[:2]
    w, h = w * abs(sx), h * abs(sy)
    return x - w / 2, y - h / 2, x + w / 2, y + h / 2


def touch_problem(image, frame):
    x, y, w, h = (int(v) for v in (parse_numbers(frame) + [0] * 4)[:4])
    if image is None or w < 2 or h < 2:
        return "has no picture"
    picture = image.crop((x, y, x + w, y + h))
    if picture.getpixel((w // 2, h // 2))[3] != 255:
        return "is not opaque at its centre"
    if any(picture.getpixel(c)[3] != 0 for c in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1))):
        return "has opaque corners (a touch in its margin would hit)"
    return None


def world_width(pack, level):
    d = pack.plist(level) or {}
    return (parse_numbers(d.get("ScenePreference", {}).get("GameWorld")) + [0] * 4)[2]


def check_geometry(pack, kind, args, where):
    out = []
    if kind in ("touch-sprite", "sprite-size", "room"):
        sheet = pack.sheet(args[0], args[1])
        if sheet is None:
            return [f"missing sheet {args[0]} sheet {args[1]} (required at {where})"]
        sprites = sheet.get("Sheet_Sprites_Info", {})

        def frame(name):
            info = sprites.get(name)
            if info is None:
                out.append(f"missing sprite {name} in {args[0]} sheet {args[1]} (required at {where})")
            return info and info["TextureProperties"]["Frame"]

        if kind == "touch-sprite":
            for name in args[2:]:
                f = frame(name)
                problem = f and touch_problem(pack.image(sheet.get("SheetImage", "")), f)
                if problem:
                    out.append(f"{args[0]} sprite {name} {problem} (required at {where})")
        else:
            names = args[2:3] if kind == "sprite-size" else args[2:4]
            sizes = [parse_numbers(frame(n))[2:] if frame(n) else None for n in names]
            if all(sizes):
                want = [float(v) for v in args[-2:]]
                base = sizes[1] if kind == "room" else [0, 0]
                if sizes[0][0] < base[0] + want[0] or sizes[0][1] < base[1] + want[1]:
                    out.append(f"{args[0]} sprite {names[0]} is {sizes[0][0]:g}x{sizes[0][1]:g}, too small "
                               f"(required at {where})")
        return out
    level = args[0]
    nodes = level_nodes(pack, level)
    if nodes is None:
        return [f"missing document {level} (required at {where})"]
    by_name = {n.get("UniqueName"): (n, p) for n, _, p in nodes}

    def get(name):
        if name not in by_name:
            out.append(f"missing node {name} in {level} (required at {where})")
            return None, None
        return by_name[name]

    total = world_width(pack, level)
    if kind == "touch-node":
        for name in args[1:]:
            node, _ = get(name)
            if node:
                problem = touch_problem(pack.image(node.get("SheetImage", "")),
                                        node.get("TextureProperties", {}).get("Frame"))
                if problem:
                    out.append(f"{level} sprite {name} {problem} (required at {where})")
    elif kind == "zones":
        for name in args[1:]:
            node, parent = get(name)
            if not node:
                continue
            ratio = RATIOS.get(parent.get("Tag") if parent else None)
            if ratio is None:
                out.append(f"{level} zone {name} is not in a depth batch (required at {where})")
                continue
            x = (node_box(node)[0] + node_box(node)[2]) / 2
            for w in WINDOW_WIDTHS:
                offset = (x - w / 2) / ratio
                if not 0 <= offset <= total - w:
                    out.append(f"{level} zone {name} travels to {offset:.0f}, outside [0, {total - w:g}] "
                               f"for a window {w} wide (required at {where})")
                    break
    elif kind == "layers":
        for tag, ratio in RATIOS.items():
            spans = sorted((node_box(n)[0], node_box(n)[2]) for n, _, p in nodes
                           if n.get("NodeType") == "LHSprite" and p is not None and p.get("NodeType") == "LHBatch"
                           and p.get("Tag") == tag)
            need = ratio * (total - 1024) + 1024
            reach = 0.0
            for left, right in spans:
                if left > reach:
                    break
                reach = max(reach, right)
            if not spans or spans[0][0] > 0 or reach < need:
                out.append(f"{level} depth layer {tag} covers x up to {reach:.0f} only, needs 0 to {need:.0f} "
                           f"(required at {where})")
    elif kind == "corner":
        w, h = float(args[1]), float(args[2])
        for name, (node, _) in by_name.items():
            if node.get("NodeType") == "LHSprite" and node.get("SHSpriteName") == "ph":
                left, top, right, bottom = node_box(node)
                if right > total - w and top < h:
                    out.append(f"{level} placeholder {name} reaches into the top-right {w:g}x{h:g} corner "
                               f"(required at {where})")
    elif kind == "above":
        upper, _ = get(args[1])
        for name in args[2:]:
            lower, _ = get(name)
            if upper and lower and node_box(upper)[3] > node_box(lower)[1]:
                out.append(f"{level} {args[1]} reaches below the top of {name} (required at {where})")
    elif kind == "node-size":
        node, _ = get(args[1])
        if node:
            left, top, right, bottom = node_box(node)
            if right - left < float(args[2]) or bottom - top < float(args[3]):
                out.append(f"{level} {args[1]} is {right - left:g}x{bottom - top:g}, smaller than "
                           f"{args[2]}x{args[3]} (required at {where})")
    return out


GEOMETRY_ARGS = {"touch-sprite": 3, "touch-node": 2, "zones": 2, "layers": 1, "corner": 3, "above": 3,
                 "node-size": 4, "sprite-size": 5, "room": 6}


def check_requirement(pack, kind, args, where):
    misses = []
    if kind in GEOMETRY_ARGS:
        fixed = kind in ("layers", "corner", "node-size", "sprite-size", "room")
        if len(args) < GEOMETRY_ARGS[kind] or (fixed and len(args) != GEOMETRY_ARGS[kind]):
            raise PackError(f"{where}: {kind} takes {GEOMETRY_ARGS[kind]} arguments")
        return check_geometry(pack, kind, args, where)

    def miss(text):
        misses.append(f"missing {text} (required at {where})")

    if kind == "file":
        for name in args:
            if not os.path.isfile(os.path.join(pack.root, name)):
                miss(f"file {name}")
        return misses
    if kind == "key":
        catalogues = sorted(glob.glob(os.path.join(pack.root, "strings", "*.mo")))
        if not catalogues:
            miss("catalogues strings/*.mo")
        for mo in catalogues:
            with open(mo, "rb") as f:
                table = gettext.GNUTranslations(f)._catalog
            for key in args:
                if not table.get(key):
                    miss(f"translation of {key!r} in strings/{os.path.basename(mo)}")
        return misses
    if kind == "unique-frame":
        owners = {name: [] for name in args}
        for path in sorted(glob.glob(os.path.join(pack.root, "spritehelper", "*.pshs"))):
            doc = os.path.basename(path)
            for sheet in (pack.plist(doc) or {}).get("SHEETS_INFO", []):
                for name in owners:
                    if name in sheet.get("Sheet_Sprites_Info", {}):
                        owners[name].append(f"{doc} sheet {sheet.get('SheetName')}")
        for name, found in owners.items():
            if not found:
                miss(f"frame {name} in any sprite document")
            elif len(found) > 1:
                misses.append(f"frame {name} is in {len(found)} sheets ({', '.join(found)}); the frame cache "
                              f"would mix them up (required at {where})")
        return misses
    if len(args) < 2:
        raise PackError(f"{where}: {kind} needs a document and a name")
    doc, names = args[0], args[1:]
    if kind in ("sprite", "frames"):
        if kind == "sprite":
            sheet_name, names = names[0], names[1:]
            sheet = pack.sheet(doc, sheet_name)
            label = f"{doc} sheet {sheet_name}"
        else:
            batch_name, names = names[0], names[1:]
            nodes = level_nodes(pack, doc) or []
            batch = next((n for n, _, _ in nodes if n.get("NodeType") == "LHBatch"
                          and n.get("UniqueName") == batch_name), None)
            if batch is None:
                miss(f"batch {batch_name} in {doc}")
                return misses
            sheet = pack.sheet(batch.get("SHScene", ""), batch.get("SheetName", ""))
            label = f"the sheet of batch {batch_name} in {doc}"
        if sheet is None:
            miss(f"sheet {label}")
            return misses
        for name in names:
            if name not in sheet.get("Sheet_Sprites_Info", {}):
                miss(f"sprite {name} in {label}")
    elif kind == "anim":
        d = pack.plist(doc)
        have = {a.get("UniqueName") for a in (d or {}).get("SH_ANIMATIONS_LIST", [])}
        for name in names:
            if name not in have:
                miss(f"animation {name} in {doc}")
    elif kind in ("node", "batch", "tag", "animtrigger"):
        nodes = level_nodes(pack, doc)
        if nodes is None:
            miss(f"document {doc}")
            return misses
        for name in names:
            if kind == "tag":
                found = any(n.get("NodeType") == "LHBatch" and str(n.get("Tag")) == name
                            and p is not None and p.get("UniqueName") == "MAIN_LAYER" for n, _, p in nodes)
                if not found:
                    miss(f"batch tagged {name} under MAIN_LAYER in {doc}")
                continue
            node = next((n for n, _, _ in nodes if n.get("UniqueName") == name), None)
            if node is None or (kind == "batch" and node.get("NodeType") != "LHBatch"):
                miss(f"{'batch' if kind == 'batch' else 'node'} {name} in {doc}")
            elif kind == "animtrigger":
                a = node.get("AnimationsProperties") or {}
                if not a.get("AnimName") or a.get("AnimAtStart") or a.get("AnimLoop") or a.get("AnimRepetitions") != 1:
                    misses.append(f"sprite {name} in {doc} needs an animation that plays once when started "
                                  f"(required at {where})")
    elif kind == "parallax":
        d = pack.plist(doc)
        have = {p.get("UniqueName") for p in (d or {}).get("PARALLAX_INFO", [])}
        for name in names:
            if name not in have:
                miss(f"parallax {name} in {doc}")
    elif kind == "world":
        d = pack.plist(doc)
        if not d:
            miss(f"document {doc}")
            return misses
        _, _, w, h = (parse_numbers(d.get("ScenePreference", {}).get("GameWorld")) + [0, 0, 0, 0])[:4]
        for want, have, axis in zip(names, (w, h), ("width", "height")):
            if want != "*" and float(want) != have:
                misses.append(f"{doc} GameWorld {axis} is {have:g}, not {want} (required at {where})")
    else:
        raise PackError(f"{where}: unknown requirement '{kind}'")
    return misses


def check_required(pack, paths):
    misses = []
    for path in paths:
        for number, _, words in source_lines(path):
            where = f"{os.path.relpath(path, HERE)}:{number}"
            if "@" in words:
                at = words.index("@")
                where += " (" + " ".join(words[at + 1:]) + ")"
                words = words[:at]
            kind = words[0]
            args = []
            for w in words[1:]:
                args.extend([w] if kind == "key" else expand_braces(w))
            if kind == "key":
                args = [c_string(a) for a in args]
            misses.extend(check_requirement(pack, kind, args, where))
    return misses


_LOCALIZED = re.compile(r'getLocalizedText\(\s*"((?:[^"\\]|\\.)*)"\s*\)')


def c_string(text):
    """The value of a C string literal's body (escapes such as \\n and \\" decoded, UTF-8 kept)."""
    return text.encode("utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")


def check_code_keys(pack, folders):
    problems = []
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for m in _LOCALIZED.finditer(text):
                    line = text.count("\n", 0, m.start()) + 1
                    where = f"{os.path.relpath(path, os.path.dirname(HERE))}:{line}"
                    problems.extend(check_requirement(pack, "key", [c_string(m.group(1))], where))
    return problems


def check_consistency(pack):
    """What every document must satisfy, whoever requires it."""
    problems = []
    for path in sorted(glob.glob(os.path.join(pack.root, "spritehelper", "*.pshs"))):
        doc = os.path.basename(path)
        d = pack.plist(doc) or {}
        for sheet in d.get("SHEETS_INFO", []):
            image = pack.image(sheet.get("SheetImage", ""))
            if image is None:
                problems.append(f"{doc} sheet {sheet.get('SheetName')}: image {sheet.get('SheetImage')} is missing")
                continue
            for name, info in sheet.get("Sheet_Sprites_Info", {}).items():
                x, y, w, h = (parse_numbers(info.get("TextureProperties", {}).get("Frame")) + [0] * 4)[:4]
                if w <= 0 or h <= 0 or x < 0 or y < 0 or x + w > image.width or y + h > image.height:
                    problems.append(f"{doc} sheet {sheet.get('SheetName')}: frame of {name} lies outside its image")
        sheets = {s.get("SheetName"): s for s in d.get("SHEETS_INFO", [])}
        for a in d.get("SH_ANIMATIONS_LIST", []):
            sprites = sheets.get(a.get("SheetName"), {}).get("Sheet_Sprites_Info", {})
            for fr in a.get("Frames", []):
                if fr.get("spriteframe") not in sprites:
                    problems.append(f"{doc} animation {a.get('UniqueName')}: frame {fr.get('spriteframe')} "
                                    f"is not in sheet {a.get('SheetName')}")
    for path in sorted(glob.glob(os.path.join(pack.root, "levels", "*.plhs"))):
        level = "levels/" + os.path.basename(path)
        d = pack.plist(level) or {}
        top = d.get("NODES_INFO", [])
        if len(top) != 1 or top[0].get("UniqueName") != "MAIN_LAYER" or top[0].get("NodeType") != "LHLayer":
            problems.append(f"{level}: the only top-level node must be the layer MAIN_LAYER")
        seen = set()
        for node, depth, parent in walk(top):
            name = node.get("UniqueName")
            if name in seen:
                problems.append(f"{level}: name {name} is used twice")
            seen.add(name)
            kind = node.get("NodeType")
            if kind == "LHBatch":
                sheet = pack.sheet(node.get("SHScene", ""), node.get("SheetName", ""))
                if sheet is None:
                    problems.append(f"{level}: batch {name}: no sheet {node.get('SheetName')} in {node.get('SHScene')}")
                elif sheet.get("SheetImage") != node.get("SheetImage"):
                    problems.append(f"{level}: batch {name}: SheetImage is not its sheet's image")
            elif kind == "LHSprite":
                problems.extend(_check_sprite(pack, level, node, parent))
    # A plain name must be unique across the search-path folders: the first hit would hide the others.
    owners = {}
    for folder in SEARCH_PATHS:
        base = os.path.join(pack.root, folder)
        for f in (os.listdir(base) if os.path.isdir(base) else []):
            if os.path.isfile(os.path.join(base, f)):
                if f in owners:
                    problems.append(f"file name {f} is in both {owners[f]} and {folder}")
                owners.setdefault(f, folder)
    return problems


def _check_sprite(pack, level, node, parent):
    problems = []
    name = node.get("UniqueName")
    doc, sheet_name, sprite = node.get("SHSceneName", ""), node.get("SHSheetName", ""), node.get("SHSpriteName", "")
    if parent is not None and parent.get("NodeType") == "LHBatch" and (
            parent.get("SHScene") != doc or parent.get("SheetName") != sheet_name):
        problems.append(f"{level}: sprite {name} does not come from the sheet of its batch {parent.get('UniqueName')}")
    sheet = pack.sheet(doc, sheet_name)
    info = (sheet or {}).get("Sheet_Sprites_Info", {}).get(sprite)
    if info is None:
        return problems + [f"{level}: sprite {name}: no sprite {sprite} in {doc} sheet {sheet_name}"]
    frame = info["TextureProperties"]["Frame"]
    if node.get("TextureProperties", {}).get("Frame") != frame:
        problems.append(f"{level}: sprite {name}: its Frame differs from {doc} {sheet_name} {sprite}")
    anim = node.get("AnimationsProperties")
    if anim:
        d = pack.plist(anim.get("SHScene", "")) or {}
        if not any(a.get("UniqueName") == anim.get("AnimName") for a in d.get("SH_ANIMATIONS_LIST", [])):
            problems.append(f"{level}: sprite {name}: no animation {anim.get('AnimName')} in {anim.get('SHScene')}")
    if name.endswith("_placeholder"):
        image = pack.image(sheet.get("SheetImage", ""))
        if image is not None:
            x, y, w, h = (int(v) for v in parse_numbers(frame))
            if image.crop((x, y, x + w, y + h)).getextrema()[3][1] != 0:
                problems.append(f"{level}: placeholder {name} must show a fully transparent frame")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--pack", required=True)
    parser.add_argument("--sources", action="append", default=[], metavar="DIR",
                        help="a source folder whose localized texts must be translated (repeatable)")
    parser.add_argument("required", nargs="*")
    args = parser.parse_args()
    if not os.path.isdir(args.pack):
        print(f"check: error: no pack at {args.pack}", file=sys.stderr)
        return 1
    required = args.required or sorted(glob.glob(os.path.join(HERE, "required", "*.req")))
    pack = Pack(args.pack)
    try:
        problems = check_required(pack, required) + check_consistency(pack) + check_code_keys(pack, args.sources)
    except PackError as e:
        print(f"check: error: {e}", file=sys.stderr)
        return 1
    problems = pack.problems + problems
    for p in problems:
        print(f"check: {p}", file=sys.stderr)
    if problems:
        print(f"check: {len(problems)} problem(s) in {args.pack}", file=sys.stderr)
        return 1
    print(f"check: pack {args.pack} is complete ({len(required)} required lists)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
