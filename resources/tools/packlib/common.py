"""Shared helpers of the pack generator and checker: errors, source lines, geometry strings."""

import ast
import operator
import re
import shlex


class PackError(Exception):
    """A fault in a source file or in the pack; the message names the file and line."""


def source_lines(path):
    """Yields (line number, indent, words) of a source file, without comments and blank lines; words are
    split like a shell does, so "text='two words'" stays one word."""
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            # A comment starts with "#" at the line start or after a blank; "fill=#fc0" is a value.
            m = re.search(r"(^|\s)#", line)
            if m:
                line = line[: m.start()]
            if not line.strip():
                continue
            indent = len(line) - len(line.lstrip(" "))
            try:
                words = shlex.split(line, posix=True)
            except ValueError as e:
                raise PackError(f"{path}:{number}: {e}") from None
            yield number, indent, words


def split_options(words, where):
    """Splits words into positional values and key=value options (a bare word after the positionals is a
    flag with value True)."""
    positional, options = [], {}
    for w in words:
        if "=" in w:
            k, v = w.split("=", 1)
            if not k:
                raise PackError(f"{where}: empty option name in '{w}'")
            options[k] = v
        else:
            positional.append(w)
    return positional, options


def parse_size(text, where):
    m = re.fullmatch(r"(\d+(?:\.\d+)?)x(\d+(?:\.\d+)?)", text)
    if not m:
        raise PackError(f"{where}: '{text}' is not a size WxH")
    return float(m.group(1)), float(m.group(2))


def parse_number(text, where):
    try:
        return float(text)
    except ValueError:
        raise PackError(f"{where}: '{text}' is not a number") from None


def fmt(v):
    """Numbers as the documents write them: integers without a fraction."""
    v = float(v)
    if v.is_integer():
        return str(int(v))
    return f"{v:.4f}".rstrip("0").rstrip(".")


def point(x, y):
    return "{%s, %s}" % (fmt(x), fmt(y))


def size(w, h):
    return point(w, h)


def rect(x, y, w, h):
    return "{%s, %s}" % (point(x, y), size(w, h))


_NUMBERS = re.compile(r"-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?")


def parse_numbers(text):
    """The numbers of a geometry string such as "{{0, 0}, {8, 8}}"."""
    return [float(n) for n in _NUMBERS.findall(text or "")]


_BINARY = {
    ast.Add: operator.add,
    ast.Sub: operator.sub,
    ast.Mult: operator.mul,
    ast.Div: operator.truediv,
    ast.Mod: operator.mod,
}


def evaluate(expression, names, where):
    """Evaluates a small arithmetic expression (numbers, names, + - * / %, unary minus, parentheses,
    min/max) without running any code."""

    def walk(node):
        if isinstance(node, ast.Expression):
            return walk(node.body)
        if isinstance(node, ast.Constant) and isinstance(node.value, (int, float)):
            return node.value
        if isinstance(node, ast.Name):
            if node.id not in names:
                raise PackError(f"{where}: unknown name '{node.id}' in '{expression}'")
            value = names[node.id]
            if not isinstance(value, (int, float)):
                raise PackError(f"{where}: '{node.id}' is not a number in '{expression}'")
            return value
        if isinstance(node, ast.BinOp) and type(node.op) in _BINARY:
            return _BINARY[type(node.op)](walk(node.left), walk(node.right))
        if isinstance(node, ast.UnaryOp) and isinstance(node.op, ast.USub):
            return -walk(node.operand)
        if (isinstance(node, ast.Call) and isinstance(node.func, ast.Name) and node.func.id in ("min", "max")
                and not node.keywords):
            args = [walk(a) for a in node.args]
            return min(args) if node.func.id == "min" else max(args)
        raise PackError(f"{where}: unsupported expression '{expression}'")

    try:
        tree = ast.parse(expression, mode="eval")
    except SyntaxError:
        raise PackError(f"{where}: bad expression '{expression}'") from None
    try:
        return walk(tree)
    except ZeroDivisionError:
        raise PackError(f"{where}: division by zero in '{expression}'") from None


def expand_braces(text):
    """Expands "a_{1..3}_{A,B}" into a_1_A, a_1_B, a_2_A, ... (shell-like, left to right)."""
    m = re.search(r"\{([^{}]*)\}", text)
    if not m:
        return [text]
    body = m.group(1)
    r = re.fullmatch(r"(-?\d+)\.\.(-?\d+)", body)
    if r:
        lo, hi = int(r.group(1)), int(r.group(2))
        step = 1 if hi >= lo else -1
        choices = [str(i) for i in range(lo, hi + step, step)]
    else:
        choices = body.split(",")
    out = []
    for c in choices:
        out.extend(expand_braces(text[: m.start()] + c + text[m.end():]))
    return out
