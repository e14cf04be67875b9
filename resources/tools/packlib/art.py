"""SVG templates and their rasterization with rsvg-convert.

A template is an SVG file under art/templates whose text may hold "{{expression}}" fields. Each field is
an arithmetic expression over the picture's parameters (W and H, the design size, plus the options of the
source line, e.g. fill=#f9c440 or tilt=12) or the name of a text parameter. A leading comment
"<!-- defaults: name=value ... -->" gives the parameters' default values.
"""

import concurrent.futures
import io
import os
import re
import shlex
import subprocess

from PIL import Image

from .common import PackError, evaluate

_FIELD = re.compile(r"\{\{(.*?)\}\}", re.S)
_DEFAULTS = re.compile(r"<!--\s*defaults:(.*?)-->", re.S)

EMPTY = "empty"  # the transparent picture every placeholder frame uses


def _typed(value):
    """Numbers and plain arithmetic ("($n-1)/2" once $n is expanded) become numbers; the rest stays text."""
    try:
        f = float(value)
    except ValueError:
        if not re.fullmatch(r"[\d.\s+\-*/%()]+", value):
            return value
        f = float(evaluate(value, {}, f"option value '{value}'"))
    return int(f) if f.is_integer() else f


class Templates:
    def __init__(self, folder):
        self.folder = folder
        self._cache = {}

    def _load(self, name, where):
        if name not in self._cache:
            path = os.path.join(self.folder, name + ".svg")
            if not os.path.isfile(path):
                raise PackError(f"{where}: no template '{name}' ({path})")
            with open(path, encoding="utf-8") as f:
                text = f.read()
            defaults = {}
            m = _DEFAULTS.search(text)
            if m:
                for word in shlex.split(m.group(1)):
                    if "=" not in word:
                        raise PackError(f"{path}: default '{word}' is not name=value")
                    k, v = word.split("=", 1)
                    defaults[k] = _typed(v)
            self._cache[name] = (text, defaults)
        return self._cache[name]

    def render_svg(self, name, width, height, options, where):
        """The SVG text of a template filled in for one picture."""
        text, defaults = self._load(name, where)
        params = dict(defaults)
        params.update({k: _typed(v) for k, v in options.items()})
        params["W"], params["H"] = width, height

        def field(m):
            expr = m.group(1).strip()
            if expr in params and isinstance(params[expr], str):
                return _escape(params[expr])
            value = evaluate(expr, params, f"{where} (template {name})")
            return f"{value:.3f}".rstrip("0").rstrip(".") if isinstance(value, float) else str(value)

        return _FIELD.sub(field, text)


def _escape(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


class Job:
    """One picture to draw: a template at a design size with its options."""

    def __init__(self, template, width, height, options, where):
        self.template = template
        self.width = int(round(width))
        self.height = int(round(height))
        self.options = options
        self.where = where
        if self.width <= 0 or self.height <= 0:
            raise PackError(f"{where}: picture size must be positive")


class Rasterizer:
    def __init__(self, templates, env=None, workers=None):
        self.templates = templates
        self.env = env
        self.workers = workers or max(2, os.cpu_count() or 2)

    def _draw(self, job):
        if job.template == EMPTY:
            return Image.new("RGBA", (job.width, job.height), (0, 0, 0, 0))
        svg = self.templates.render_svg(job.template, job.width, job.height, job.options, job.where)
        proc = subprocess.run(
            ["rsvg-convert", "-f", "png", "-w", str(job.width), "-h", str(job.height)],
            input=svg.encode("utf-8"), capture_output=True, env=self.env)
        if proc.returncode != 0:
            raise PackError(f"{job.where}: rsvg-convert failed on template {job.template}: "
                            f"{proc.stderr.decode(errors='replace').strip()}")
        image = Image.open(io.BytesIO(proc.stdout)).convert("RGBA")
        if image.size != (job.width, job.height):
            image = image.resize((job.width, job.height))
        return image

    def draw_all(self, jobs):
        """Draws every job (in parallel) and answers the images in the jobs' order."""
        with concurrent.futures.ThreadPoolExecutor(self.workers) as pool:
            return list(pool.map(self._draw, jobs))
