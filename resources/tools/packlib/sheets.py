"""Art sources (*.art): sprite documents with their sheets and animations, and plain image files.

    document ui.pshs                          # a sprite document (written to spritehelper/)
    sheet assets ui_assets.png                # a sheet and its image (written to graphics/sd/sheets/)
      sprite NAME WxH TEMPLATE [opt=value ...]
      sprite loading_{1..4} 150x150 umbrella tilt=$n    # braces expand; $n is the expanded part
    anim NAME SHEET [delay=0.1] [loop] [reps=1] [restore] frames=a,b*2,c   # b shows two delay units
    image PATH WxH TEMPLATE [opt=value ...]    # a plain file (PNG or JPEG by extension), root-relative;
                                               # braces expand and $n is the expanded part, as for sprites
"""

import os
import re

from PIL import Image

from .art import Job
from .common import PackError, expand_braces, parse_number, parse_size, rect, size, point, source_lines, \
    split_options

PAD = 2
MAX_SHEET = 2048


class Sprite:
    def __init__(self, name, job):
        self.name = name
        self.job = job
        self.frame = None  # (x, y, w, h) once packed


class Sheet:
    def __init__(self, name, image, where):
        self.name = name
        self.image = image
        self.where = where
        self.sprites = {}  # name -> Sprite, in source order


class Animation:
    def __init__(self, name, sheet, frames, delay, loop, reps, restore, where):
        self.name, self.sheet, self.frames = name, sheet, frames
        self.delay, self.loop, self.reps, self.restore = delay, loop, reps, restore
        self.where = where


class SpriteDocument:
    def __init__(self, name, where):
        self.name = name
        self.where = where
        self.sheets = {}
        self.animations = []


class PlainImage:
    def __init__(self, path, job):
        self.path = path
        self.job = job


def _flag(options, key):
    v = options.pop(key, None)
    if v is None:
        return False
    if v is True or v in ("true", "1", "yes"):
        return True
    if v in ("false", "0", "no"):
        return False
    raise PackError(f"option {key} takes true or false, not '{v}'")


def parse_art(path, documents, images):
    """Adds the sprite documents and plain images of one source file."""
    doc = sheet = None
    for number, indent, words in source_lines(path):
        where = f"{path}:{number}"
        kind, rest = words[0], words[1:]
        if kind == "document":
            if len(rest) != 1 or not rest[0].endswith(".pshs"):
                raise PackError(f"{where}: document takes one name ending in .pshs")
            if rest[0] in documents:
                raise PackError(f"{where}: document {rest[0]} is defined twice")
            doc = documents[rest[0]] = SpriteDocument(rest[0], where)
            sheet = None
        elif kind == "sheet":
            if doc is None:
                raise PackError(f"{where}: sheet outside a document")
            if len(rest) != 2 or not rest[1].endswith(".png"):
                raise PackError(f"{where}: sheet takes a name and an image file name ending in .png")
            if rest[0] in doc.sheets:
                raise PackError(f"{where}: sheet {rest[0]} is defined twice in {doc.name}")
            sheet = doc.sheets[rest[0]] = Sheet(rest[0], rest[1], where)
        elif kind == "sprite":
            if sheet is None or indent == 0:
                raise PackError(f"{where}: sprite must be indented under a sheet")
            positional, options = split_options(rest, where)
            if len(positional) != 3:
                raise PackError(f"{where}: sprite takes NAME WxH TEMPLATE [options]")
            name_pattern, dims, template = positional
            w, h = parse_size(dims, where)
            names = expand_braces(name_pattern)
            m = re.search(r"\{[^{}]*\}", name_pattern)
            for name in names:
                n = ""
                if m:
                    # The expanded part: what the braces turned into for this name.
                    tail = len(name_pattern) - m.end()
                    n = name[m.start(): len(name) - tail]
                opts = {k: v.replace("$n", n) for k, v in options.items()}
                if name in sheet.sprites:
                    raise PackError(f"{where}: sprite {name} is defined twice in sheet {sheet.name}")
                sheet.sprites[name] = Sprite(name, Job(template, w, h, opts, where))
        elif kind == "anim":
            if doc is None:
                raise PackError(f"{where}: anim outside a document")
            positional, options = split_options(rest, where)
            if len(positional) < 2:
                raise PackError(f"{where}: anim takes NAME SHEET [options] frames=...")
            for flag in positional[2:]:
                options[flag] = True
            frames = []
            for item in expand_braces_list(options.pop("frames", ""), where):
                name, _, units = item.partition("*")
                frames.append((name, parse_number(units, where) if units else 1.0))
            if not frames:
                raise PackError(f"{where}: anim {positional[0]} has no frames")
            try:
                anim = Animation(positional[0], positional[1], frames,
                                 parse_number(options.pop("delay", "0.1"), where), _flag(options, "loop"),
                                 int(parse_number(options.pop("reps", "1"), where)), _flag(options, "restore"),
                                 where)
            except PackError as e:
                raise PackError(f"{where}: {e}") from None
            if options:
                raise PackError(f"{where}: unknown anim options {sorted(options)}")
            doc.animations.append(anim)
        elif kind == "image":
            positional, options = split_options(rest, where)
            if len(positional) != 3:
                raise PackError(f"{where}: image takes PATH WxH TEMPLATE [options]")
            target_pattern, dims, template = positional
            w, h = parse_size(dims, where)
            m = re.search(r"\{[^{}]*\}", target_pattern)
            for target in expand_braces(target_pattern):
                if not re.search(r"\.(png|jpg)$", target) or target.startswith("/") or ".." in target.split("/"):
                    raise PackError(f"{where}: image path must be a relative .png or .jpg path")
                if target in images:
                    raise PackError(f"{where}: image {target} is defined twice")
                n = ""
                if m:
                    tail = len(target_pattern) - m.end()
                    n = target[m.start(): len(target) - tail]
                opts = {k: v.replace("$n", n) for k, v in options.items()}
                images[target] = PlainImage(target, Job(template, w, h, opts, where))
        else:
            raise PackError(f"{where}: unknown line '{kind}'")


def expand_braces_list(text, where):
    """Splits a comma list at top level (commas inside braces belong to the brace) and expands braces."""
    items, depth, cur = [], 0, ""
    for ch in text:
        if ch == "{":
            depth += 1
        elif ch == "}":
            depth -= 1
        if ch == "," and depth == 0:
            items.append(cur)
            cur = ""
        else:
            cur += ch
    if cur:
        items.append(cur)
    out = []
    for item in items:
        out.extend(expand_braces(item.strip()))
    return [i for i in out if i]


def validate(documents):
    for doc in documents.values():
        for anim in doc.animations:
            sheet = doc.sheets.get(anim.sheet)
            if sheet is None:
                raise PackError(f"{anim.where}: animation {anim.name} names a missing sheet {anim.sheet}")
            for name, _ in anim.frames:
                if name not in sheet.sprites:
                    raise PackError(f"{anim.where}: animation {anim.name} frame {name} is not in sheet {anim.sheet}")


def _shelves(items, width):
    """Shelf placement at one sheet width: (height, {sprite: (x, y)})."""
    x = y = shelf = 0
    places = {}
    for s in items:
        if x + s.job.width + PAD > width:
            x, y, shelf = 0, y + shelf, 0
        places[id(s)] = (x, y)
        x += s.job.width + PAD
        shelf = max(shelf, s.job.height + PAD)
    return y + shelf, places


def pack_sheet(sheet, images):
    """Places the sheet's pictures on shelves (tallest first), trying sheet widths up to MAX_SHEET and
    keeping the one with the shortest longer side, and answers the sheet image."""
    items = sorted(sheet.sprites.values(), key=lambda s: (-s.job.height, -s.job.width, s.name))
    widest = max(s.job.width for s in items) + PAD
    if widest > MAX_SHEET:
        raise PackError(f"{sheet.where}: a sprite of sheet {sheet.name} is wider than {MAX_SHEET}")
    best = None
    for width in sorted(set(list(range(widest, MAX_SHEET + 1, 32)) + [MAX_SHEET])):
        height, places = _shelves(items, width)
        # Squarish sheets leave the most room for sprites added later.
        if height <= MAX_SHEET and (best is None or (max(width, height), width * height) < (max(best[0], best[1]), best[0] * best[1])):
            best = (width, height, places)
    if best is None:
        raise PackError(f"{sheet.where}: sheet {sheet.name} does not fit in {MAX_SHEET}x{MAX_SHEET}")
    width, height, places = best
    canvas = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    for s in items:
        x, y = places[id(s)]
        s.frame = (x, y, s.job.width, s.job.height)
        canvas.paste(images[id(s)], (x, y))
    return canvas


def document_plist(doc):
    sheets = []
    for sheet in doc.sheets.values():
        sprites = {}
        for s in sheet.sprites.values():
            x, y, w, h = s.frame
            sprites[s.name] = {"TextureProperties": {
                "Frame": rect(x, y, w, h), "SpriteSize": size(w, h), "TextureOffset": point(0, 0),
                "IsRotated": False}}
        sheets.append({"SheetName": sheet.name, "SheetImage": sheet.image, "Sheet_Sprites_Info": sprites})
    animations = []
    for a in doc.animations:
        animations.append({
            "UniqueName": a.name, "SheetName": a.sheet, "DelayPerUnit": a.delay, "Loop": a.loop,
            "Repetitions": a.reps, "RestoreOriginalFrame": a.restore,
            "Frames": [{"spriteframe": n, "delayPerUnit": u, "offset": point(0, 0), "notifications": {}}
                       for n, u in a.frames]})
    return {"SHEETS_INFO": sheets, "SH_ANIMATIONS_LIST": animations}


def build(documents, plain, rasterizer, pack_root, log):
    """Draws every picture, writes the sheet images, the sprite documents and the plain images."""
    import plistlib

    jobs, owners = [], []
    for doc in documents.values():
        for sheet in doc.sheets.values():
            for s in sheet.sprites.values():
                jobs.append(s.job)
                owners.append(id(s))
    for img in plain.values():
        jobs.append(img.job)
        owners.append(img.path)
    drawn = dict(zip(owners, rasterizer.draw_all(jobs)))
    log(f"drew {len(jobs)} pictures")

    sheet_dir = os.path.join(pack_root, "graphics", "sd", "sheets")
    doc_dir = os.path.join(pack_root, "spritehelper")
    os.makedirs(sheet_dir, exist_ok=True)
    os.makedirs(doc_dir, exist_ok=True)
    seen_images = {}
    for doc in documents.values():
        for sheet in doc.sheets.values():
            if sheet.image in seen_images:
                raise PackError(f"{sheet.where}: sheet image {sheet.image} is also used by {seen_images[sheet.image]}")
            seen_images[sheet.image] = f"{doc.name} sheet {sheet.name}"
            pack_sheet(sheet, drawn).save(os.path.join(sheet_dir, sheet.image), optimize=False, compress_level=6)
        with open(os.path.join(doc_dir, doc.name), "wb") as f:
            plistlib.dump(document_plist(doc), f, sort_keys=True)
    for img in plain.values():
        target = os.path.join(pack_root, img.path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        picture = drawn[img.path]
        if img.path.endswith(".jpg"):
            background = Image.new("RGB", picture.size, (255, 255, 255))
            background.paste(picture, mask=picture.split()[3])
            background.save(target, quality=88)
        else:
            picture.save(target, compress_level=6)
