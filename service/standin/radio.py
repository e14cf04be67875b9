"""The radio stream: a short synthesised tune, AAC in ADTS frames at 32 kbit/s, looped forever, with
ICY metadata titles that change as it plays, and a state that tests switch to make it stall, drop or go.

The tune is made on first use with the machine's GStreamer (Debian's gstreamer1.0-tools and
gstreamer1.0-libav, installed by scripts/setup) and kept in the data folder; nothing is downloaded."""

import math
import os
import shutil
import struct
import subprocess
import threading
import time
import wave

BITRATE = 32000
BYTES_PER_SECOND = BITRATE // 8
META_INTERVAL = 8000          # audio bytes between two metadata blocks (two seconds)
PREBUFFER_SECONDS = 2         # sent at once, so a player starts without waiting
CHUNK = 500                   # an eighth of a second
TITLE_SECONDS = 4
TITLES = [
    "Tarvelo FM - La canción de la isla",
    "Tarvelo FM - El faro que canta",
    "Tarvelo FM - Nubes de algodón",
]
STATES = ("playing", "stalled", "dropped", "gone")


class RadioError(Exception):
    pass


def _write_tune(path, rate=22050):
    # C major up and down, a soft square-ish timbre; about six seconds.
    notes = [523.25, 587.33, 659.25, 698.46, 783.99, 698.46, 659.25, 587.33]
    frames = bytearray()
    for frequency in notes * 2:
        count = int(rate * 0.35)
        for k in range(count):
            envelope = min(1.0, k / 400.0) * min(1.0, (count - k) / 800.0)
            value = 0.35 * envelope * (math.sin(2 * math.pi * frequency * k / rate) +
                                       0.3 * math.sin(4 * math.pi * frequency * k / rate))
            frames += struct.pack("<h", int(value * 32767))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(frames))


def synthesise(folder):
    """The ADTS bytes of the tune, encoded once into `folder`."""
    target = os.path.join(folder, "radio_tune.aac")
    if os.path.exists(target) and os.path.getsize(target) > 0:
        with open(target, "rb") as f:
            return f.read()
    launcher = shutil.which("gst-launch-1.0")
    if launcher is None:
        raise RadioError("gst-launch-1.0 is missing (scripts/setup installs it)")
    os.makedirs(folder, exist_ok=True)
    source = os.path.join(folder, "radio_tune.wav")
    partial = target + ".part"
    _write_tune(source)
    result = subprocess.run(
        [launcher, "-q", "filesrc", "location=" + source, "!", "wavparse", "!", "audioconvert", "!",
         "audioresample", "!", "avenc_aac", "bitrate=%d" % BITRATE, "!", "aacparse", "!",
         "audio/mpeg,stream-format=adts", "!", "filesink", "location=" + partial],
        capture_output=True, timeout=60)
    os.remove(source)
    if result.returncode != 0 or not os.path.exists(partial) or os.path.getsize(partial) == 0:
        raise RadioError("encoding the tune failed: " + result.stderr.decode("utf-8", "replace")[-300:])
    os.replace(partial, target)
    with open(target, "rb") as f:
        return f.read()


def metadata_block(title):
    """One ICY metadata block: a length byte in 16-byte units, then StreamTitle='...'; padded with NULs.
    An empty title gives the one-byte empty block."""
    if title is None:
        return b"\x00"
    text = ("StreamTitle='%s';" % title.replace("'", "`")).encode("utf-8")[:255 * 16]
    units = (len(text) + 15) // 16
    return bytes([units]) + text + b"\x00" * (units * 16 - len(text))


class RadioStation:
    def __init__(self, folder):
        self._folder = folder
        self._audio = None
        self._lock = threading.Condition()
        self._state = "playing"
        self._generation = 0  # raised when open streams must end

    def audio(self):
        with self._lock:
            if self._audio is None:
                self._audio = synthesise(self._folder)
            return self._audio

    def set_state(self, state):
        if state not in STATES:
            raise RadioError("\"state\" must be one of " + ", ".join(STATES))
        with self._lock:
            if state in ("dropped", "gone"):
                self._generation += 1
            # A drop ends the open streams once; new listeners are served again.
            self._state = "playing" if state == "dropped" else state
            self._lock.notify_all()

    def state(self):
        with self._lock:
            return self._state

    def release(self):
        self.set_state("gone")

    def stream(self, write, metadata):
        """Writes the endless stream through `write` until the listener goes or the state ends it."""
        audio = self.audio()
        with self._lock:
            generation = self._generation
        started = time.monotonic()
        position = 0      # in the looped audio
        sent = 0          # audio bytes written
        until_meta = META_INTERVAL
        last_title = None
        while True:
            with self._lock:
                while self._state == "stalled" and self._generation == generation:
                    self._lock.wait(0.5)
                    # A stall holds the pace: the stream goes on from where it stopped.
                    started = time.monotonic() - sent / BYTES_PER_SECOND + PREBUFFER_SECONDS
                if self._generation != generation:
                    return
            ahead = sent / BYTES_PER_SECOND - (time.monotonic() - started) - PREBUFFER_SECONDS
            if ahead > 0:
                time.sleep(min(ahead, 0.25))
                continue
            count = min(CHUNK, until_meta if metadata else CHUNK)
            piece = bytearray()
            while len(piece) < count:
                take = min(count - len(piece), len(audio) - position)
                piece += audio[position:position + take]
                position = (position + take) % len(audio)
            if metadata:
                until_meta -= count
                if until_meta == 0:
                    title = TITLES[int(sent / BYTES_PER_SECOND / TITLE_SECONDS) % len(TITLES)]
                    piece += metadata_block(title if title != last_title else None)
                    last_title = title
                    until_meta = META_INTERVAL
            write(bytes(piece))
            sent += count
