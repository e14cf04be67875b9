"""Scene sources (*.scene): one scene document each, written to levels/.

    document grid_menu.plhs
    world W H                         # GameWorld {{0, 0}, {W, H}}
    background R G B                  # clear colour, 0..1 each
    batch NAME DOC SHEET [tag=N] [z=N]
      sprite NAME FRAME X Y [options]  # X Y is the sprite's centre, origin top-left, y down
      ph NAME X Y WxH [z=N]            # a placeholder: the sheet's transparent "ph" frame scaled to WxH
      tile PREFIX FRAME X0 Y DX COUNT [options]   # PREFIX_1 ... PREFIX_COUNT, DX apart
    parallax NAME [speed=S] [direction=D] [continuous] sprites=a:RX,RY;b:RX,RY

Sprite options: size=WxH (scale to that size), scale=S or SX,SY, z=N, tag=N, angle=DEG, flipx, flipy,
hidden, opacity=0..1, anim=NAME (an animation of the batch's document) with animstart, animloop,
reps=N, restore, speed=S.
"""

from .common import PackError, fmt, parse_number, parse_size, point, rect, size, source_lines, split_options

PLACEHOLDER_FRAME = "ph"
FLAGS = ("flipx", "flipy", "hidden", "animstart", "animloop", "restore", "continuous")


class Scene:
    def __init__(self, name, where):
        self.name = name
        self.where = where
        self.world = None
        self.color = (0.0, 0.0, 0.0)
        self.batches = []
        self.parallax = []
        self.names = {"MAIN_LAYER": where}


class Batch:
    def __init__(self, name, doc, sheet, tag, z, where):
        self.name, self.doc, self.sheet, self.tag, self.z, self.where = name, doc, sheet, tag, z, where
        self.sprites = []


class SceneSprite:
    def __init__(self, name, frame, x, y, options, where):
        self.name, self.frame, self.x, self.y, self.options, self.where = name, frame, x, y, options, where


def _int(options, key, where, default=0):
    return int(parse_number(options.pop(key, str(default)), where))


def parse_scene(path):
    scene = batch = None
    for number, indent, words in source_lines(path):
        where = f"{path}:{number}"
        kind, rest = words[0], words[1:]
        positional, options = split_options(rest, where)
        for flag in [p for p in positional if p in FLAGS]:
            positional.remove(flag)
            options[flag] = True
        if kind == "document":
            if scene is not None:
                raise PackError(f"{where}: one document per scene file")
            if len(positional) != 1 or not positional[0].endswith(".plhs"):
                raise PackError(f"{where}: document takes one name ending in .plhs")
            scene = Scene(positional[0], where)
            continue
        if scene is None:
            raise PackError(f"{where}: the file must start with 'document NAME.plhs'")
        if kind == "world":
            if len(positional) != 2:
                raise PackError(f"{where}: world takes W H")
            scene.world = (parse_number(positional[0], where), parse_number(positional[1], where))
        elif kind == "background":
            if len(positional) != 3:
                raise PackError(f"{where}: background takes R G B")
            scene.color = tuple(parse_number(p, where) for p in positional)
        elif kind == "batch":
            if indent != 0 or len(positional) != 3:
                raise PackError(f"{where}: batch takes NAME DOC SHEET [tag=N] [z=N] at the line start")
            _claim(scene, positional[0], where)
            batch = Batch(positional[0], positional[1], positional[2], _int(options, "tag", where),
                          _int(options, "z", where), where)
            _no_more(options, where)
            scene.batches.append(batch)
        elif kind in ("sprite", "ph", "tile"):
            if batch is None or indent == 0:
                raise PackError(f"{where}: {kind} must be indented under a batch")
            if kind == "ph" and len(positional) == 4:
                options["size"] = positional.pop()
            if "size" in options:
                parse_size(options["size"], where)  # report a bad size at its line, not at writing time
            if kind == "sprite":
                if len(positional) != 4:
                    raise PackError(f"{where}: sprite takes NAME FRAME X Y [options]")
                name, frame, x, y = positional
                _claim(scene, name, where)
                batch.sprites.append(SceneSprite(name, frame, parse_number(x, where), parse_number(y, where),
                                                 options, where))
            elif kind == "ph":
                if len(positional) != 3 or "size" not in options:
                    raise PackError(f"{where}: ph takes NAME X Y WxH [z=N]")
                name, x, y = positional
                _claim(scene, name, where)
                batch.sprites.append(SceneSprite(name, PLACEHOLDER_FRAME, parse_number(x, where),
                                                 parse_number(y, where), options, where))
            else:
                if len(positional) != 6:
                    raise PackError(f"{where}: tile takes PREFIX FRAME X0 Y DX COUNT [options]")
                prefix, frame, x0, y, dx, count = positional
                x0, y, dx = (parse_number(v, where) for v in (x0, y, dx))
                for i in range(int(parse_number(count, where))):
                    name = f"{prefix}_{i + 1}"
                    _claim(scene, name, where)
                    batch.sprites.append(SceneSprite(name, frame, x0 + i * dx, y, dict(options), where))
        elif kind == "parallax":
            if len(positional) != 1:
                raise PackError(f"{where}: parallax takes NAME [options] sprites=...")
            entries = []
            for item in filter(None, options.pop("sprites", "").split(";")):
                sprite_name, _, ratio = item.partition(":")
                try:
                    rx, ry = (float(r) for r in ratio.split(","))
                except ValueError:
                    raise PackError(f"{where}: parallax member '{item}' must be NAME:RX,RY") from None
                entries.append((sprite_name, rx, ry))
            _claim(scene, positional[0], where)
            scene.parallax.append({
                "UniqueName": positional[0],
                "ContinuousScrolling": bool(options.pop("continuous", False)),
                "Direction": _int(options, "direction", where),
                "Speed": parse_number(options.pop("speed", "0"), where),
                "Sprites": entries, "where": where})
            _no_more(options, where)
        else:
            raise PackError(f"{where}: unknown line '{kind}'")
    if scene is None:
        raise PackError(f"{path}: empty scene source")
    if scene.world is None:
        raise PackError(f"{scene.where}: the scene has no 'world W H' line")
    return scene


def _claim(scene, name, where):
    if name in scene.names:
        raise PackError(f"{where}: name {name} is already used at {scene.names[name]}")
    scene.names[name] = where


def _no_more(options, where):
    if options:
        raise PackError(f"{where}: unknown options {sorted(options)}")


def _node(kind, name, tag, z, children):
    return {"NodeType": kind, "UniqueName": name, "Tag": tag, "ZOrder": z, "Children": children,
            "CustomClassInfo": {"ClassName": ""}}


def _sprite_node(scene, batch, sprite, documents, doc_sheet):
    where = sprite.where
    info = doc_sheet.sprites.get(sprite.frame)
    if info is None:
        raise PackError(f"{where}: sprite {sprite.name}: frame {sprite.frame} is not in {batch.doc} "
                        f"sheet {batch.sheet}")
    fx, fy, fw, fh = info.frame
    o = dict(sprite.options)
    sx = sy = 1.0
    if "size" in o:
        w, h = parse_size(o.pop("size"), where)
        sx, sy = w / fw, h / fh
    if "scale" in o:
        parts = o.pop("scale").split(",")
        try:
            sx, sy = (float(parts[0]), float(parts[-1]))
        except ValueError:
            raise PackError(f"{where}: scale must be S or SX,SY") from None
    tag, z = _int(o, "tag", where), _int(o, "z", where)
    opacity = parse_number(o.pop("opacity", "1"), where)
    if not 0.0 <= opacity <= 1.0:
        raise PackError(f"{where}: opacity must lie in 0..1")
    node = _node("LHSprite", sprite.name, tag, z, [])
    node.update({"SHSceneName": batch.doc, "SHSheetName": batch.sheet, "SHSpriteName": sprite.frame,
                 "IsSHSprite": True, "SheetImage": doc_sheet.image, "CacheTexture": "true"})
    node["TextureProperties"] = {
        "Frame": rect(fx, fy, fw, fh), "SpriteSize": size(fw, fh), "TextureOffset": point(0, 0),
        "IsRotated": False, "FlipX": bool(o.pop("flipx", False)), "FlipY": bool(o.pop("flipy", False)),
        "Scale": point(sx, sy), "Position": point(sprite.x, sprite.y),
        "Angle": _int(o, "angle", where), "Color": "{{1, 1}, {1, 1}}",
        "IsDrawable": not o.pop("hidden", False), "Opacity": opacity, "Tag": tag, "ZOrder": z}
    if "anim" in o:
        name = o.pop("anim")
        doc = documents[batch.doc]
        anim = next((a for a in doc.animations if a.name == name), None)
        if anim is None:
            raise PackError(f"{where}: sprite {sprite.name}: animation {name} is not in {batch.doc}")
        if anim.sheet != batch.sheet:
            raise PackError(f"{where}: animation {name} draws from sheet {anim.sheet}, the batch from {batch.sheet}")
        node["AnimationsProperties"] = {
            "AnimName": name, "SHScene": batch.doc, "AnimAtStart": bool(o.pop("animstart", False)),
            "AnimLoop": bool(o.pop("animloop", False)), "AnimRepetitions": _int(o, "reps", where, 1),
            "AnimRestoreOriginalFrame": bool(o.pop("restore", False)),
            "AnimSpeed": parse_number(o.pop("speed", "1"), where)}
    _no_more(o, where)
    return node


def scene_plist(scene, documents):
    batches = []
    for batch in scene.batches:
        doc = documents.get(batch.doc)
        if doc is None:
            raise PackError(f"{batch.where}: batch {batch.name}: no sprite document {batch.doc}")
        sheet = doc.sheets.get(batch.sheet)
        if sheet is None:
            raise PackError(f"{batch.where}: batch {batch.name}: {batch.doc} has no sheet {batch.sheet}")
        node = _node("LHBatch", batch.name, batch.tag, batch.z,
                     [_sprite_node(scene, batch, s, documents, sheet) for s in batch.sprites])
        node.update({"SheetImage": sheet.image, "SheetName": sheet.name, "SHScene": batch.doc,
                     "CacheTexture": "true"})
        batches.append(node)
    sprites = {s.name for b in scene.batches for s in b.sprites}
    parallax = []
    for p in scene.parallax:
        for name, _, _ in p["Sprites"]:
            if name not in sprites:
                raise PackError(f"{p['where']}: parallax {p['UniqueName']} names a missing sprite {name}")
        entry = {k: v for k, v in p.items() if k not in ("where", "Sprites")}
        entry["Sprites"] = [{"SpriteName": n, "Ratio": point(rx, ry)} for n, rx, ry in p["Sprites"]]
        parallax.append(entry)
    w, h = scene.world
    r, g, b = scene.color
    return {
        "ScenePreference": {"SafeFrame": size(1024, 768), "GameWorld": rect(0, 0, w, h), "HDSuffix": "-hd",
                            "2HDSuffix": "-ipadhd", "Device": 1,
                            "BackgroundColor": "{{%s, %s}, {%s, 1}}" % (fmt(r), fmt(g), fmt(b))},
        "NODES_INFO": [_node("LHLayer", "MAIN_LAYER", 0, 0, batches)],
        "PARALLAX_INFO": parallax, "JOINTS_INFO": [], "WBInfo": {}, "Gravity": point(0, 0)}
