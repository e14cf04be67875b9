#!/usr/bin/python3
"""Builds the resource pack from the text sources of this folder.

    build_pack.py --out PACK_DIR --node-modules DIR [--work DIR]

Fonts come first (the art's text uses them through a private fontconfig file), then the art (sprite
documents, sheets, plain images), the scene documents, the catalogues, the copied files and the
synthesised sounds.
"""

import argparse
import glob
import os
import plistlib
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from packlib import art, fonts, scenes, sheets, sounds  # noqa: E402
from packlib.common import PackError  # noqa: E402

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MARKER = ".tarvelo-pack"


def fontconfig_env(pack_root, work):
    """An environment whose fontconfig also knows the pack's fonts, so templates can name them."""
    os.makedirs(work, exist_ok=True)
    conf = os.path.join(work, "fonts.conf")
    with open(conf, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n'
                '  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>\n'
                f'  <dir>{os.path.join(pack_root, "fonts")}</dir>\n'
                f'  <cachedir>{os.path.join(work, "fontcache")}</cachedir>\n</fontconfig>\n')
    env = dict(os.environ)
    env["FONTCONFIG_FILE"] = conf
    return env


def build_catalogues(pack_root, log):
    out = os.path.join(pack_root, "strings")
    os.makedirs(out, exist_ok=True)
    for po in sorted(glob.glob(os.path.join(HERE, "strings", "*.po"))):
        target = os.path.join(out, os.path.basename(po)[:-3] + ".mo")
        proc = subprocess.run(["msgfmt", "--check", "--no-hash", "-o", target, po], capture_output=True, text=True)
        if proc.returncode != 0:
            raise PackError(f"msgfmt failed on {po}:\n{proc.stderr.strip()}")
    log("wrote the catalogues")


def copy_tree(source, target):
    """Copies plain files kept as they are (for example misc/credits.json)."""
    if not os.path.isdir(source):
        return
    for folder, _, files in os.walk(source):
        for name in files:
            src = os.path.join(folder, name)
            dst = os.path.join(target, os.path.relpath(src, source))
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            shutil.copyfile(src, dst)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", required=True, help="pack folder to (re)create")
    parser.add_argument("--node-modules", required=True, help="node_modules folder holding the font packages")
    parser.add_argument("--work", help="scratch folder (default: next to the pack)")
    args = parser.parse_args()
    started = time.time()

    def log(message):
        print(f"pack: {message} ({time.time() - started:.1f}s)", flush=True)

    pack = os.path.abspath(args.out)
    work = os.path.abspath(args.work or pack + ".work")
    # The pack folder is wiped on every build: only ever one that this generator made (or an empty one).
    if os.path.isdir(pack) and os.listdir(pack):
        made_here = os.path.isfile(os.path.join(pack, MARKER)) or all(
            os.path.isdir(os.path.join(pack, d)) for d in ("levels", "spritehelper", "fonts"))
        if not made_here:
            raise PackError(f"{pack} is not empty and was not made by this generator; not touching it")
        shutil.rmtree(pack)
    os.makedirs(pack, exist_ok=True)
    with open(os.path.join(pack, MARKER), "w", encoding="utf-8") as f:
        f.write("made by resources/tools/build_pack.py; the whole folder is rebuilt on every build\n")

    fonts.build_all(os.path.abspath(args.node_modules), pack, log)

    documents, plain = {}, {}
    for path in sorted(glob.glob(os.path.join(HERE, "art", "*.art"))):
        sheets.parse_art(path, documents, plain)
    sheets.validate(documents)
    rasterizer = art.Rasterizer(art.Templates(os.path.join(HERE, "art", "templates")),
                                env=fontconfig_env(pack, work))
    sheets.build(documents, plain, rasterizer, pack, log)
    log(f"wrote {len(documents)} sprite documents and {len(plain)} plain images")

    levels = os.path.join(pack, "levels")
    os.makedirs(levels, exist_ok=True)
    count = 0
    for path in sorted(glob.glob(os.path.join(HERE, "scenes", "*.scene"))):
        scene = scenes.parse_scene(path)
        with open(os.path.join(levels, scene.name), "wb") as f:
            plistlib.dump(scenes.scene_plist(scene, documents), f, sort_keys=True)
        count += 1
    log(f"wrote {count} scene documents")

    build_catalogues(pack, log)
    copy_tree(os.path.join(HERE, "files"), pack)
    written = sum(sounds.build(path, pack) for path in sorted(glob.glob(os.path.join(HERE, "sounds", "*.sounds"))))
    log(f"wrote {written} sounds")
    log("done")


if __name__ == "__main__":
    try:
        main()
    except PackError as e:
        print(f"pack: error: {e}", file=sys.stderr)
        sys.exit(1)
