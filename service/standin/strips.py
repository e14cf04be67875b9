"""The newspaper's comic strips about Tarvelo: three panels drawn as SVG in the app's house style (dark
brown outlines, warm fills) and turned into PNG with the machine's rsvg-convert (librsvg2-bin, installed
by scripts/setup for the resource pack). Nothing is downloaded and no picture file is shipped; a strip is
drawn once per name and kept in memory. Without rsvg-convert a plain generated picture stands in."""

import hashlib
import shutil
import subprocess
import threading

from . import pictures

WIDTH, HEIGHT = 960, 320

# (sky colour, the mascot's pose: 0 still, 1 waving, 2 jumping, words in the bubble) per panel.
EPISODES = [
    [("#7fd3f7", 0, "¡Qué día lindo!"), ("#7fd3f7", 2, "¡Vamos a jugar!"), ("#f7dc8a", 1, "¡Chau, lluvia!")],
    [("#f79a5a", 1, "¡Hola, amigos!"), ("#f7c0d8", 0, "¿Una gema?"), ("#bfe3f7", 2, "¡Es mía!")],
    [("#1f2f5a", 0, "No puedo dormir..."), ("#5a6fa8", 1, "¡Una estrella!"), ("#7fd3f7", 2, "¡Buen día!")],
    [("#bfe3f7", 0, "¡Nieve!"), ("#f2f8ff", 2, "¡Un muñeco!"), ("#9b7fd6", 1, "¡Qué frío!")],
]

_MASCOT = """
  <g transform="translate(%(x)s %(y)s) scale(0.62)" stroke="#4a2a12" stroke-width="7" stroke-linejoin="round" stroke-linecap="round">
    <ellipse cx="62" cy="36" rx="18" ry="24" fill="#f7a531" transform="rotate(-20 62 36)"/>
    <ellipse cx="138" cy="36" rx="18" ry="24" fill="#f7a531" transform="rotate(20 138 36)"/>
    <path d="M40 118 Q20 %(arm_y)s 22 %(hand_y)s" fill="none" stroke-width="18"/>
    <path d="M40 118 Q20 %(arm_y)s 22 %(hand_y)s" fill="none" stroke="#f7a531" stroke-width="8"/>
    <ellipse cx="100" cy="112" rx="66" ry="74" fill="#f7a531"/>
    <ellipse cx="100" cy="136" rx="40" ry="40" fill="#ffe0a3" stroke="none"/>
    <ellipse cx="78" cy="96" rx="11" ry="14" fill="#ffffff"/><ellipse cx="122" cy="96" rx="11" ry="14" fill="#ffffff"/>
    <circle cx="80" cy="99" r="5" fill="#4a2a12" stroke="none"/><circle cx="124" cy="99" r="5" fill="#4a2a12" stroke="none"/>
    <path d="M82 124 Q100 142 118 124" fill="#e8463c"/>
    <ellipse cx="76" cy="184" rx="20" ry="10" fill="#f7a531"/><ellipse cx="124" cy="184" rx="20" ry="10" fill="#f7a531"/>
  </g>"""


def _escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def strip_svg(episode):
    """The SVG text of one strip: a title, then three framed panels."""
    panels = []
    width = (WIDTH - 4 * 16) / 3
    for i, (sky, pose, words) in enumerate(EPISODES[episode % len(EPISODES)]):
        x = 16 + i * (width + 16)
        lift = 40 if pose == 2 else 0
        panels.append(
            '<g><rect x="%.1f" y="44" width="%.1f" height="260" rx="10" fill="%s" stroke="#4a2a12" stroke-width="6"/>'
            '<path d="M%.1f 270 Q%.1f 236 %.1f 262 L%.1f 298 L%.1f 298 Z" fill="#8fd14f" stroke="#4a2a12" stroke-width="5"/>'
            % (x, width, sky, x + 3, x + width / 2, x + width - 3, x + width - 3, x + 3))
        panels.append(_MASCOT % {"x": "%.1f" % (x + width / 2 - 62), "y": 166 - lift,
                                 "arm_y": 70 if pose == 1 else 130, "hand_y": 60 if pose == 1 else 140})
        panels.append(
            '<rect x="%.1f" y="58" width="%.1f" height="52" rx="24" fill="#ffffff" stroke="#4a2a12" stroke-width="4"/>'
            '<path d="M%.1f 108 L%.1f 132 L%.1f 108" fill="#ffffff" stroke="#4a2a12" stroke-width="4"/>'
            '<text x="%.1f" y="93" font-family="Patrick Hand, sans-serif" font-size="26" text-anchor="middle" '
            'fill="#4a2a12">%s</text></g>'
            % (x + 14, width - 28, x + width / 2 - 10, x + width / 2 + 4, x + width / 2 + 12, x + width / 2,
               _escape(words)))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            '<rect width="%d" height="%d" fill="#fbf6e6"/>'
            '<text x="20" y="32" font-family="Londrina Solid, sans-serif" font-size="28" fill="#4a2a12">'
            'Tarvelo</text>%s</svg>' % (WIDTH, HEIGHT, WIDTH, HEIGHT, WIDTH, HEIGHT, "".join(panels)))


_lock = threading.Lock()
_drawn = {}


def episode_for(name):
    return hashlib.sha256(name.encode("utf-8")).digest()[0] % len(EPISODES)


def strip_png(name):
    """The PNG bytes of the strip served under `name` (its episode follows from the name)."""
    with _lock:
        if name in _drawn:
            return _drawn[name]
    png = None
    tool = shutil.which("rsvg-convert")
    if tool is not None:
        try:
            png = subprocess.run([tool, "--format", "png"], input=strip_svg(episode_for(name)).encode("utf-8"),
                                 capture_output=True, timeout=20, check=True).stdout
        except (OSError, subprocess.SubprocessError):
            png = None
    if not png:
        png = pictures.picture_for(name, 96, 32)
    with _lock:
        _drawn[name] = png
    return png
