"""The tools as a person uses them: the desktop runner, headless, against the service stand-in."""

import base64
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

RUNNER = os.environ["TARVELO_RUNNER"]
SOURCE_DIR = os.environ["TARVELO_SOURCE_DIR"]

# Window pixels (1365 x 768, origin top left).
CLOCK, CALCULATOR, NOTES, LANTERN, COMPASS = "125 70", "125 210", "125 350", "125 490", "125 630"
LANTERN_BUTTON = "807 484"
NEW_NOTE, MY_NOTES, NOTE_FIELD, FIRST_NOTE, DELETE = "807 278", "807 392", "700 200", "807 209", "1017 179"
# While the keyboard is up the page rises so that the field stays in sight: by 41 points over a note of
# one line, by 112 over two.
BACK_TYPING_ONE_LINE, BACK_TYPING_TWO_LINES = "547 98", "547 27"
# The home's sign and the login dialog, as the home scenarios use them.
SIGN, USERNAME_BOX, PASSWORD_BOX, LOGIN_BUTTON = "1000 680", "490 245", "490 380", "490 500"
LOADED = "wait 12\n"
LOGIN = ("tap %s\nwait 1\ntap %s\ntext \"ana\"\ndone\ntap %s\ntext \"pw1\"\ndone\n"
         "tap %s\nsettle 20\nwait 2\nsettle 20\nwait 1\n" % (SIGN, USERNAME_BOX, PASSWORD_BOX, LOGIN_BUTTON))
SYNCED = "settle 20\nwait 1\nsettle 20\nwait 1\nsettle 20\n"

# Calculator keys by character.
_COLUMNS = [612, 742, 872, 1002]
_ROWS = [280, 380, 480, 580, 680]
KEYS = {"C": (0, 0), "<": (1, 0), "/": (2, 0), "x": (3, 0), "7": (0, 1), "8": (1, 1), "9": (2, 1), "-": (3, 1),
        "4": (0, 2), "5": (1, 2), "6": (2, 2), "+": (3, 2), "1": (0, 3), "2": (1, 3), "3": (2, 3), "=": (3, 3),
        ".": (2, 4)}


def keys(text):
    taps = []
    for key in text:
        if key == "0":
            taps.append("tap 677 680\n")
        else:
            column, row = KEYS[key]
            taps.append("tap %d %d\n" % (_COLUMNS[column], _ROWS[row]))
    return "".join(taps) + "wait 1\n"


def texts(node):
    return [n["text"] for n in walk(node) if n.get("text") and n.get("visible", True)]


sys.path.insert(0, os.path.join(os.environ["TARVELO_SOURCE_DIR"], "tests", "support"))
from standin_process import StandIn  # noqa: E402
from scene_dump import nodes_of, walk  # noqa: E402


class ToolsScenarioTest(unittest.TestCase):
    def setUp(self):
        self.folder_holder = tempfile.TemporaryDirectory()
        self.folder = self.folder_holder.name
        self.standin = StandIn(self.folder)
        self.shots = os.environ.get("TARVELO_SCREENSHOTS", self.folder)
        os.makedirs(self.shots, exist_ok=True)

    def tearDown(self):
        self.standin.stop()
        self.folder_holder.cleanup()

    def run_scenario(self, name, script):
        path = os.path.join(self.folder, name + ".scn")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script)
        result = subprocess.run(
            [RUNNER, "--headless", "--data", os.path.join(self.folder, "data"), "--settings",
             self.standin.settings, "--script", path, "--host-log", os.path.join(self.folder, "host.log")],
            cwd=self.shots, capture_output=True, text=True, timeout=180)
        self.assertEqual(result.returncode, 0, result.stderr + result.stdout[-2000:])
        return result

    def dump(self, name):
        with open(os.path.join(self.shots, name), encoding="utf-8") as f:
            return json.load(f)["scene"]

    def shot(self, name):
        self.assertGreater(os.path.getsize(os.path.join(self.shots, name)), 0)

    def host_log(self):
        with open(os.path.join(self.folder, "host.log"), encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def test_the_hub_opens_from_the_home_on_the_clock_with_the_local_time(self):
        before = time.localtime()
        self.run_scenario("clock", "open tools\nwait 1\nscreenshot tools_clock.png\ndump clock.json\n")
        after = time.localtime()
        scene = self.dump("clock.json")
        self.assertEqual(len(nodes_of(scene, "TarviToolsScene")), 1)
        clock = nodes_of(scene, "ClockLayer")[0]
        shown = texts(clock)
        times = {(str(t.tm_hour), str(t.tm_min)) for t in (before, after)}
        self.assertTrue(any(h in shown and m in shown for h, m in times), shown)
        for title in ("Brújula", "Reloj", "Calculadora", "Bloc de notas", "Linterna"):
            self.assertIn(title, texts(scene))
        self.shot("tools_clock.png")

    def test_the_compass_turns_to_the_hosts_headings_and_the_lantern_lights_the_screen(self):
        self.run_scenario("compass_lantern",
                          "open tools\nwait 1\ntap %s\nwait 1\nhost nativeOnCompassUpdate 90\nwait 1\n"
                          "screenshot compass_90.png\ndump compass_90.json\n"
                          "host nativeOnCompassUpdate 225\nwait 1\nscreenshot compass_225.png\n"
                          "tap %s\nwait 1\ntap %s\nwait 1\nscreenshot lantern_on.png\ndump lantern_on.json\n"
                          "tap 700 700\nwait 1\nscreenshot lantern_off.png\ndump lantern_off.json\n"
                          % (COMPASS, LANTERN, LANTERN_BUTTON))
        compass = nodes_of(self.dump("compass_90.json"), "CompassLayer")[0]
        # The 60 x 300 arrow turned a quarter lies flat.
        flat = [n for n in walk(compass) if abs(n["bounds"]["w"] - 300) < 2 and abs(n["bounds"]["h"] - 60) < 2]
        self.assertEqual(len(flat), 1, [n["bounds"] for n in walk(compass)])
        log = self.host_log()
        self.assertTrue(any(r.get("method") == "startCompass" for r in log))
        self.assertTrue(any(r.get("method") == "stopCompass" for r in log))

        def light(name):
            return [n for n in walk(self.dump(name)) if n.get("class") == "FillPlane" and n.get("tag") == 200]
        self.assertEqual(len(light("lantern_on.json")), 1)
        self.assertEqual(light("lantern_off.json"), [])
        for name in ("compass_90.png", "compass_225.png", "lantern_on.png", "lantern_off.png"):
            self.shot(name)

    def test_a_calculation_chain_gives_the_rules_results(self):
        self.run_scenario("calculator",
                          "open tools\nwait 1\ntap %s\nwait 1\n" % CALCULATOR +
                          keys("7+8=") + "dump calc_15.json\n" +
                          keys("x2=") + "dump calc_30.json\n" +
                          keys("/0=") + "screenshot calc_divide_by_zero.png\ndump calc_zero.json\n" +
                          keys("999999x999999=") + "screenshot calc_long.png\ndump calc_long.json\n")

        def shown(name):
            return texts(nodes_of(self.dump(name), "CalculatorLayer")[0])
        self.assertIn("15", shown("calc_15.json"))
        self.assertIn("30", shown("calc_30.json"))  # the chain goes on from the result
        self.assertIn("30", shown("calc_zero.json"))  # dividing by zero shows the last result again
        self.assertIn("1.0000e+12", shown("calc_long.json"))
        self.shot("calc_divide_by_zero.png")
        self.shot("calc_long.png")

    def test_a_note_is_written_kept_after_a_restart_edited_deleted_and_synchronised(self):
        open_notes = "open tools\nwait 1\ntap %s\nwait 1\n" % NOTES
        self.run_scenario("write", LOADED + LOGIN + open_notes +
                          "tap %s\nwait 1\ntap %s\ntext \"Comprar pan\"\nwait 1\nscreenshot note_written.png\n"
                          "tap %s\nwait 1\n" % (NEW_NOTE, NOTE_FIELD, BACK_TYPING_ONE_LINE))
        self.shot("note_written.png")

        # The next start logs in again and its synchronisation uploads the note.
        before = len(self.standin.requests())
        self.run_scenario("restart", LOADED + SYNCED + open_notes +
                          "tap %s\nwait 1\nscreenshot note_kept.png\ndump note_kept.json\n"
                          "tap %s\nwait 1\ntap %s\ntext \"Comprar pan y leche\"\nwait 1\ntap %s\nwait 1\n"
                          "tap %s\nwait 1\ndump note_edited.json\nscreenshot note_edited.png\n"
                          "tap %s\nwait 1\ntap %s\nwait 1\ntap %s\nwait 1\ndump note_deleted.json\n"
                          % (MY_NOTES, FIRST_NOTE, NOTE_FIELD, BACK_TYPING_TWO_LINES, MY_NOTES, FIRST_NOTE, DELETE,
                             MY_NOTES))
        uploads = [r for r in self.standin.requests()[before:] if r["method"] == "PUT" and "usernote_" in r["path"]]
        self.assertEqual(len(uploads), 1, [r["path"] for r in self.standin.requests()[before:]])
        self.assertIn("Comprar pan", urllib.parse.unquote(base64.b64decode(uploads[0]["body"]).decode()))
        self.assertIn("Comprar pan", texts(self.dump("note_kept.json")))
        self.assertIn("Comprar pan ...", texts(self.dump("note_edited.json")))
        self.assertNotIn("Comprar pan ...", texts(self.dump("note_deleted.json")))
        self.shot("note_kept.png")
        self.shot("note_edited.png")

        # The deletion reaches the cloud folder with the synchronisation after it.
        before = len(self.standin.requests())
        self.run_scenario("after_delete", LOADED + SYNCED)
        deletes = [r for r in self.standin.requests()[before:]
                   if r["method"] == "DELETE" and "usernote_" in r["path"]]
        self.assertEqual(len(deletes), 1)


if __name__ == "__main__":
    unittest.main()
