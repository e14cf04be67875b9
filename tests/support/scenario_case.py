"""A fresh folder and service stand-in per test, and the desktop runner driven headless against them."""

import json
import os
import shutil
import subprocess
import tempfile
import unittest

from standin_process import StandIn


class ScenarioCase(unittest.TestCase):
    # Screenshots the scenarios leave in the folder are kept, under this prefix, in the folder the
    # environment variable names (set by tarvelo_add_scenarios); None keeps none.
    SCREENSHOT_PREFIX = None
    SCREENSHOTS_ENV = "TARVELO_SCREENSHOTS"
    # Given to every run of the runner, after the folder's own options.
    RUNNER_OPTIONS = ()
    RUNNER_TIMEOUT = 120

    def setUp(self):
        self.folder_holder = tempfile.TemporaryDirectory()
        self.folder = self.folder_holder.name
        # Started with no news (--no-news): their pictures would open over the hub at the first start.
        self.standin = StandIn(self.folder)

    def tearDown(self):
        self.standin.stop()
        shots = os.environ.get(self.SCREENSHOTS_ENV, "")
        if shots and self.SCREENSHOT_PREFIX is not None:
            os.makedirs(shots, exist_ok=True)
            for name in os.listdir(self.folder):
                if name.endswith(".png"):
                    shutil.copy(os.path.join(self.folder, name), os.path.join(shots, self.SCREENSHOT_PREFIX + name))
        self.folder_holder.cleanup()

    def run_scenario(self, name, script, data="data", options=()):
        path = os.path.join(self.folder, name + ".scn")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script)
        result = subprocess.run(
            [os.environ["TARVELO_RUNNER"], "--headless", "--data", os.path.join(self.folder, data), "--settings",
             self.standin.settings, "--script", path, *self.RUNNER_OPTIONS, *options],
            cwd=self.folder, capture_output=True, text=True, timeout=self.RUNNER_TIMEOUT)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result

    def dump(self, name):
        with open(os.path.join(self.folder, name), encoding="utf-8") as f:
            return json.load(f)
