"""TrueType fonts from the web-font packages, and bitmap fonts (text BMFont format) drawn from them."""

import os
import shutil

from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFont

from .common import PackError

# Printable ASCII, the Spanish and Portuguese letters and marks, and a few signs the phrases may use.
GLYPHS = "".join(chr(c) for c in range(32, 127)) + "¡¿ÁÉÍÓÚÜÑáéíóúüñÃÕÇÂÊÔÀãõçâêôà…«»°ºª€"

# (pack file, web-font package, file inside the package)
TRUETYPE = [
    ("fonts/LondrinaSolid-Regular.ttf", "@fontsource/londrina-solid", "files/londrina-solid-latin-400-normal.woff2"),
    ("fonts/Huggable.ttf", "@fontsource/patrick-hand", "files/patrick-hand-latin-400-normal.woff2"),
]
BITMAP = [("fonts/londrina_bm/londrina_45.fnt", 45), ("fonts/londrina_bm/londrina_180.fnt", 180)]
PAD = 2


def build_truetype(node_modules, pack_root, log):
    for target, package, inner in TRUETYPE:
        source = os.path.join(node_modules, package, inner)
        if not os.path.isfile(source):
            raise PackError(f"font source {source} is missing (was 'npm ci' run in the build directory?)")
        font = TTFont(source)
        missing = [c for c in GLYPHS if ord(c) not in font.getBestCmap()]
        if missing:
            raise PackError(f"{source} lacks the glyphs {''.join(missing)!r}")
        font.flavor = None
        path = os.path.join(pack_root, target)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        font.save(path)
        licence_dir = os.path.join(pack_root, "fonts", "licenses")
        os.makedirs(licence_dir, exist_ok=True)
        shutil.copyfile(os.path.join(node_modules, package, "LICENSE"),
                        os.path.join(licence_dir, os.path.basename(target)[:-4] + "-OFL.txt"))
    log(f"wrote {len(TRUETYPE)} TrueType fonts")


def build_bitmap(ttf_path, target, px, pack_root):
    """Draws the glyph set white on transparent onto one page and writes the .fnt description."""
    font = ImageFont.truetype(ttf_path, px)
    ascent, descent = font.getmetrics()
    glyphs = []
    for ch in GLYPHS:
        left, top, right, bottom = font.getbbox(ch, anchor="ls")
        glyphs.append((ch, left, top, max(0, right - left), max(0, bottom - top), font.getlength(ch)))
    # Shelf placement in a square-ish page.
    area = sum((g[3] + PAD) * (g[4] + PAD) for g in glyphs)
    width = 64
    while width * width < area * 1.3:
        width *= 2
    x = y = shelf = 0
    places = []
    for g in sorted(glyphs, key=lambda g: -g[4]):
        if x + g[3] + PAD > width:
            x, y, shelf = 0, y + shelf, 0
        places.append((g, x, y))
        x += g[3] + PAD
        shelf = max(shelf, g[4] + PAD)
    height = 64
    while height < y + shelf:
        height *= 2
    page = Image.new("RGBA", (width, height), (255, 255, 255, 0))
    draw = ImageDraw.Draw(page)
    lines = []
    for (ch, left, top, w, h, advance), gx, gy in sorted(places, key=lambda p: ord(p[0][0])):
        if w and h:
            draw.text((gx - left, gy - top), ch, font=font, fill=(255, 255, 255, 255), anchor="ls")
        lines.append(f"char id={ord(ch)} x={gx} y={gy} width={w} height={h} xoffset={left} "
                     f"yoffset={ascent + top} xadvance={int(round(advance))} page=0 chnl=15")
    base = os.path.splitext(os.path.basename(target))[0]
    folder = os.path.join(pack_root, os.path.dirname(target))
    os.makedirs(folder, exist_ok=True)
    page.save(os.path.join(folder, base + ".png"))
    face = font.getname()[0]
    text = [f'info face="{face}" size={px} bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
            f"padding=0,0,0,0 spacing={PAD},{PAD}",
            f"common lineHeight={ascent + descent} base={ascent} scaleW={width} scaleH={height} pages=1 packed=0",
            f'page id=0 file="{base}.png"', f"chars count={len(lines)}"] + lines + ["kernings count=0"]
    with open(os.path.join(pack_root, target), "w", encoding="utf-8") as f:
        f.write("\n".join(text) + "\n")


def build_all(node_modules, pack_root, log):
    build_truetype(node_modules, pack_root, log)
    ttf = os.path.join(pack_root, TRUETYPE[0][0])
    for target, px in BITMAP:
        build_bitmap(ttf, target, px, pack_root)
    log(f"wrote {len(BITMAP)} bitmap fonts")
