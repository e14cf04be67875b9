#!/usr/bin/python3
"""Draws a scene document of a built pack to a PNG, for reviewing art without the app.

    preview.py --pack PACK_DIR levels/NAME.plhs OUT.png [--width W] [--x OFFSET] [--outline]

Sprites are drawn centre-anchored with their scale, flips, angle and opacity, batches by z-order, then
sprites by z-order and document order. --outline frames placeholders in red so the layout shows.
"""

import argparse
import os
import plistlib
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image, ImageDraw  # noqa: E402

from check_pack import Pack  # noqa: E402
from packlib.common import parse_numbers  # noqa: E402


def render(pack, level, width=None, offset=0.0, outline=False):
    with open(os.path.join(pack.root, level), "rb") as f:
        doc = plistlib.load(f)
    _, _, gw, gh = parse_numbers(doc["ScenePreference"]["GameWorld"])
    width = int(width or gw)
    r, g, b = (parse_numbers(doc["ScenePreference"].get("BackgroundColor")) + [0, 0, 0])[:3]
    canvas = Image.new("RGBA", (width, int(gh)), (int(r * 255), int(g * 255), int(b * 255), 255))
    boxes = []
    for layer in doc["NODES_INFO"]:
        batches = sorted(enumerate(layer.get("Children", [])), key=lambda e: (e[1].get("ZOrder", 0), e[0]))
        for _, batch in batches:
            ratio = {1: 1.0, 2: 1.3, 3: 1.8}.get(batch.get("Tag"), 1.0) if offset else 1.0
            sprites = sorted(enumerate(batch.get("Children", [])), key=lambda e: (e[1].get("ZOrder", 0), e[0]))
            for _, s in sprites:
                tp = s["TextureProperties"]
                if not tp.get("IsDrawable", True):
                    continue
                sheet_image = pack.image(s["SheetImage"])
                x, y, w, h = (int(v) for v in parse_numbers(tp["Frame"]))
                picture = sheet_image.crop((x, y, x + w, y + h))
                sx, sy = parse_numbers(tp["Scale"])
                if tp.get("FlipX"):
                    picture = picture.transpose(Image.FLIP_LEFT_RIGHT)
                if tp.get("FlipY"):
                    picture = picture.transpose(Image.FLIP_TOP_BOTTOM)
                size = (max(1, int(round(w * abs(sx)))), max(1, int(round(h * abs(sy)))))
                picture = picture.resize(size)
                if tp.get("Angle"):
                    picture = picture.rotate(-tp["Angle"], expand=True, resample=Image.BICUBIC)
                if tp.get("Opacity", 1) < 1:
                    alpha = picture.split()[3].point(lambda a: int(a * tp["Opacity"]))
                    picture.putalpha(alpha)
                px, py = parse_numbers(tp["Position"])
                px -= offset * ratio
                canvas.alpha_composite(picture, (int(px - picture.width / 2), int(py - picture.height / 2))) \
                    if -picture.width < px < width + picture.width else None
                if outline and s["SHSpriteName"] == "ph":
                    boxes.append((px - size[0] / 2, py - size[1] / 2, px + size[0] / 2, py + size[1] / 2))
    draw = ImageDraw.Draw(canvas)
    for box in boxes:
        draw.rectangle(box, outline=(230, 0, 0, 255), width=2)
    return canvas


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--pack", required=True)
    parser.add_argument("level")
    parser.add_argument("out")
    parser.add_argument("--width", type=float)
    parser.add_argument("--x", type=float, default=0.0, help="world scroll offset (depth layers move by ratio)")
    parser.add_argument("--outline", action="store_true")
    args = parser.parse_args()
    render(Pack(args.pack), args.level, args.width, args.x, args.outline).save(args.out)


if __name__ == "__main__":
    main()
