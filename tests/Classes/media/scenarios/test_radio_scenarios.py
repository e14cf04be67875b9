"""The radio as a person hears it: the desktop runner, headless, playing the stand-in's stream for real
(GStreamer into a clocked fake sink) while the test makes the stream stall and go away."""

import json
import os
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

RUNNER = os.environ["TARVELO_RUNNER"]
SOURCE_DIR = os.environ["TARVELO_SOURCE_DIR"]

# Window pixels (1365 x 768, origin top left): the on-air icon of the closed panel, and the panel's
# button once it is open.
PANEL_ICON = "1160 729"
PLAY_BUTTON = "1030 691"
TITLES = ["Tarvelo FM - La canción de la isla", "Tarvelo FM - El faro que canta", "Tarvelo FM - Nubes de algodón"]


sys.path.insert(0, os.path.join(os.environ["TARVELO_SOURCE_DIR"], "tests", "support"))
from standin_process import StandIn  # noqa: E402
from scene_dump import walk  # noqa: E402


class RadioScenarioTest(unittest.TestCase):
    def setUp(self):
        self.folder_holder = tempfile.TemporaryDirectory()
        self.folder = self.folder_holder.name
        self.standin = StandIn(self.folder)
        self.shots = os.environ.get("TARVELO_SCREENSHOTS", self.folder)
        os.makedirs(self.shots, exist_ok=True)
        self.host_log = os.path.join(self.folder, "host.log")

    def tearDown(self):
        self.standin.stop()
        self.folder_holder.cleanup()

    def start(self, script):
        path = os.path.join(self.folder, "radio.scn")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script)
        return subprocess.Popen(
            [RUNNER, "--headless", "--data", os.path.join(self.folder, "data"), "--settings",
             self.standin.settings, "--script", path, "--host-log", self.host_log],
            cwd=self.shots, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def wait_for(self, name, runner, seconds=60):
        path = os.path.join(self.shots, name)
        deadline = time.monotonic() + seconds
        while not os.path.exists(path):
            self.assertIsNone(runner.poll(), runner.stderr.read() if runner.poll() is not None else "")
            self.assertLess(time.monotonic(), deadline, "no " + name)
            time.sleep(0.1)
        time.sleep(0.2)  # the dump is written in one go; give it its end

    def dump(self, name):
        with open(os.path.join(self.shots, name), encoding="utf-8") as f:
            return json.load(f)["notification"]

    def panel_line(self, name):
        marquees = [n for n in walk(self.dump(name)) if n.get("class") == "MarqueeText"]
        self.assertEqual(len(marquees), 1)
        shown = [n["text"] for n in walk(marquees[0]) if n.get("text")]
        return shown[0] if shown else ""

    def radio_callbacks(self):
        with open(self.host_log, encoding="utf-8") as f:
            records = [json.loads(line) for line in f if line.strip()]
        return [(r["method"], r.get("args", [])) for r in records
                if r.get("class") == "RadioPlayer" and r.get("kind") == "callback"]

    def test_the_panel_plays_the_stream_buffers_through_a_stall_and_reports_the_stream_gone(self):
        for name in ("radio_playing.json", "radio_buffering.json", "radio_resumed.json", "radio_gone.json"):
            if os.path.exists(os.path.join(self.shots, name)):
                os.remove(os.path.join(self.shots, name))
        runner = self.start(
            "wait 12\nscreenshot radio_closed.png\n"
            "tap %s\nwait 2\nscreenshot radio_pulled.png\n"
            "tap %s\nrealtime 7\nscreenshot radio_playing.png\ndump radio_playing.json\n"
            "realtime 12\nscreenshot radio_buffering.png\ndump radio_buffering.json\n"
            "realtime 8\nscreenshot radio_resumed.png\ndump radio_resumed.json\n"
            "realtime 6\nscreenshot radio_gone.png\ndump radio_gone.json\n" % (PANEL_ICON, PLAY_BUTTON))
        try:
            self.wait_for("radio_playing.json", runner)
            playing = self.radio_callbacks()
            self.standin.control("radio", {"state": "stalled"})
            self.wait_for("radio_buffering.json", runner)
            stalled = self.radio_callbacks()[len(playing):]
            self.standin.control("radio", {"state": "playing"})
            self.wait_for("radio_resumed.json", runner)
            resumed = self.radio_callbacks()[len(playing) + len(stalled):]
            self.standin.control("radio", {"state": "gone"})
            _, errors = runner.communicate(timeout=60)
            self.assertEqual(runner.returncode, 0, errors)
        finally:
            if runner.poll() is None:
                runner.kill()
                runner.communicate()

        names = [name for name, _ in playing]
        self.assertIn("nativeOnReadyToPlay", names)
        titles = [args[0] for name, args in playing if name == "nativeOnMetadataReceived"]
        self.assertTrue(titles and all(t in TITLES for t in titles), titles)
        self.assertIn(self.panel_line("radio_playing.json"), TITLES)

        self.assertIn(("nativeOnBufferingBegan", []), stalled)
        self.assertEqual(self.panel_line("radio_buffering.json"), "Cargando la radio...")
        self.assertIn(("nativeOnBufferingEnded", []), resumed)
        self.assertIn(self.panel_line("radio_resumed.json"), TITLES)

        gone = self.radio_callbacks()[len(playing) + len(stalled) + len(resumed):]
        self.assertIn(("nativeOnLoadError", []), gone)
        for name in ("radio_closed.png", "radio_pulled.png", "radio_playing.png", "radio_buffering.png",
                     "radio_resumed.png", "radio_gone.png"):
            self.assertGreater(os.path.getsize(os.path.join(self.shots, name)), 0)

    def test_a_missing_stream_is_a_load_error_and_the_panel_still_shows_playing(self):
        self.standin.control("fault", {"path": "/radio/stream.aac", "status": 404, "body": "gone", "times": -1})
        runner = self.start("open radio\nrealtime 4\nscreenshot radio_404.png\ndump radio_404.json\n")
        _, errors = runner.communicate(timeout=90)
        self.assertEqual(runner.returncode, 0, errors)
        self.assertIn(("nativeOnLoadError", []), self.radio_callbacks())
        self.assertNotIn("nativeOnReadyToPlay", [name for name, _ in self.radio_callbacks()])
        self.assertEqual(self.panel_line("radio_404.json"), "")


if __name__ == "__main__":
    unittest.main()
