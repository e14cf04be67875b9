"""Sound sources (*.sounds): short sounds synthesised at pack build, written as 16-bit mono PCM WAV.

    PATH KIND [opt=value ...]        # PATH is root-relative; the file is WAV whatever its extension
    minigames/x/sounds/music.wav tune notes=C5,E5,G5,-,E5 beat=0.25 wave=square gain=0.25
    minigames/x/sounds/tap.wav   blip freq=880 to=1320 seconds=0.08
    minigames/x/sounds/pop.wav   pop seconds=0.12

Kinds: "tune" plays its notes one beat each ("-" is a rest) and loops cleanly (it ends on a whole beat);
"blip" is a tone gliding from freq to `to`; "pop" is a burst of noise with a falling tone. Every sound has
a short fade at both ends so that it does not click.
"""

import math
import os
import random
import struct
import wave

from .common import PackError, parse_number, source_lines, split_options

RATE = 22050
NOTES = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def _frequency(note, where):
    if len(note) < 2 or note[0] not in NOTES:
        raise PackError(f"{where}: note {note!r} is not like C5 or F#4")
    name, rest = note[0], note[1:]
    shift = 0
    if rest[0] in "#b":
        shift = 1 if rest[0] == "#" else -1
        rest = rest[1:]
    try:
        octave = int(rest)
    except ValueError:
        raise PackError(f"{where}: note {note!r} has no octave") from None
    semitones = NOTES[name] + shift + (octave - 4) * 12
    return 440.0 * 2 ** (semitones / 12.0)


def _wave(kind, phase):
    if kind == "square":
        return 1.0 if math.sin(phase) >= 0 else -1.0
    if kind == "triangle":
        return 2.0 / math.pi * math.asin(math.sin(phase))
    return math.sin(phase)


def _envelope(i, n, fade):
    return min(1.0, i / fade, (n - 1 - i) / fade) if fade > 0 else 1.0


def _tune(opts, where):
    notes = [n for n in str(opts.get("notes", "")).split(",") if n]
    if not notes:
        raise PackError(f"{where}: tune needs notes=")
    beat = parse_number(str(opts.get("beat", 0.25)), where)
    gain = parse_number(str(opts.get("gain", 0.25)), where)
    kind = opts.get("wave", "square")
    per = int(RATE * beat)
    out = []
    for note in notes:
        freq = None if note == "-" else _frequency(note, where)
        for i in range(per):
            if freq is None:
                out.append(0.0)
                continue
            # Each note fades in and out a little, like a plucked key.
            env = min(1.0, i / 200.0) * max(0.0, 1.0 - i / per) ** 0.5
            out.append(gain * env * _wave(kind, 2 * math.pi * freq * i / RATE))
    return out


def _blip(opts, where):
    start = parse_number(str(opts.get("freq", 880)), where)
    end = parse_number(str(opts.get("to", start)), where)
    seconds = parse_number(str(opts.get("seconds", 0.1)), where)
    gain = parse_number(str(opts.get("gain", 0.5)), where)
    kind = opts.get("wave", "sine")
    n = max(1, int(RATE * seconds))
    out, phase = [], 0.0
    for i in range(n):
        freq = start + (end - start) * i / n
        phase += 2 * math.pi * freq / RATE
        out.append(gain * _envelope(i, n, 80) * _wave(kind, phase))
    return out


def _pop(opts, where):
    seconds = parse_number(str(opts.get("seconds", 0.12)), where)
    gain = parse_number(str(opts.get("gain", 0.6)), where)
    noise = random.Random(7)
    n = max(1, int(RATE * seconds))
    out, phase = [], 0.0
    for i in range(n):
        decay = (1.0 - i / n) ** 3
        phase += 2 * math.pi * (600 - 400 * i / n) / RATE
        out.append(gain * decay * (0.6 * (noise.random() * 2 - 1) + 0.4 * math.sin(phase)))
    return out


KINDS = {"tune": _tune, "blip": _blip, "pop": _pop}


def write_wav(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def build(source, pack_root):
    """Writes every sound of one source file; the number written."""
    count = 0
    seen = set()
    for number, _, words in source_lines(source):
        where = f"{source}:{number}"
        positional, opts = split_options(words, where)
        if len(positional) != 2:
            raise PackError(f"{where}: a sound is PATH KIND [opt=value ...]")
        path, kind = positional
        if kind not in KINDS:
            raise PackError(f"{where}: unknown sound kind {kind!r} (one of {', '.join(sorted(KINDS))})")
        if path in seen or path.startswith("/") or ".." in path.split("/"):
            raise PackError(f"{where}: {path!r} is repeated or leaves the pack")
        seen.add(path)
        write_wav(os.path.join(pack_root, path), KINDS[kind](opts, where))
        count += 1
    return count
