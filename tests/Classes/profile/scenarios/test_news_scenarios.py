"""News, credits and the developer panel as a person sees them: the desktop runner, headless, against the
service stand-in. Screenshots go to TARVELO_SCREENSHOTS when it is set."""

import json
import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.join(os.environ["TARVELO_SOURCE_DIR"], "tests", "Classes", "home", "scenarios"))
import scenario_support as home  # noqa: E402
from scenario_support import LOADED, nodes_of, texts  # noqa: E402

SCREENSHOTS = os.environ.get("TARVELO_SCREENSHOTS", "")
# The unlock taps (window pixels, 1365 x 768, origin top left): the window's quadrants in the order the
# app asks for them, top left, top right, bottom right, bottom left, then back the other way.
TL, TR, BR, BL = "300 200", "1000 200", "1000 600", "300 600"
UNLOCK = "".join("tap %s\nwait 0.1\n" % q for q in (TL, TR, BR, BL, BL, BR, TR, TL))
DEBUG_BUTTON = "136 746"
APP_SERVER_SWITCH = "682 355"


class ProfileScenarioTest(home.ScenarioCase):
    def keep(self, name):
        """Copies a screenshot where a person can look at it."""
        if SCREENSHOTS:
            os.makedirs(SCREENSHOTS, exist_ok=True)
            shutil.copy(os.path.join(self.folder, name), os.path.join(SCREENSHOTS, name))

    @staticmethod
    def news_dialogs(dump):
        return nodes_of(dump["notification"], "NewsDialog")

    def picture_requests(self, start=0):
        return [r["path"] for r in self.standin.requests()[start:] if r["path"].endswith(".png")
                and r["path"].startswith("/news/")]

    def test_a_news_item_shows_once_with_its_picture_and_not_on_the_next_start(self):
        self.standin.control("news", [{"news_id": "15", "image": {"sd": "n15.png", "hd": "n15@2x.png"}}])
        self.run_scenario("first", LOADED + "screenshot news_first.png\ndump first.json\n")
        self.keep("news_first.png")
        shown = self.news_dialogs(self.dump("first.json"))
        self.assertEqual(len(shown), 1)
        self.assertEqual(self.picture_requests(), ["/news/latam/15/n15.png"])

        # The next start: the list is asked again, the picture is not, and nothing opens.
        before = len(self.standin.requests())
        self.run_scenario("second", LOADED + "dump second.json\n")
        self.assertEqual(self.news_dialogs(self.dump("second.json")), [])
        self.assertEqual(self.picture_requests(before), [])
        self.assertIn("/news/latam/novedades.json", [r["path"] for r in self.standin.requests()[before:]])

        # A newer item joins the list: only it is shown, and `open news` runs the check again.
        self.standin.control("news", [{"news_id": "15", "image": {"sd": "n15.png", "hd": "n15@2x.png"}},
                                      {"news_id": "16", "image": {"sd": "n16.png", "hd": "n16@2x.png"}}])
        self.run_scenario("third", LOADED + "key back\nwait 1\nopen news\nwait 2\ndump third.json\n")
        self.assertEqual(self.picture_requests(before), ["/news/latam/16/n16.png"])
        self.assertEqual(self.news_dialogs(self.dump("third.json")), [])  # the back key closed the one dialog

    def test_the_credits_come_from_the_credits_file(self):
        self.standin.control("news", [])
        self.run_scenario("credits", "open credits\nwait 3\nscreenshot credits.png\ndump credits.json\n")
        self.keep("credits.png")
        with open(os.path.join(os.environ["TARVELO_SOURCE_DIR"], "resources", "files", "misc", "credits.json"),
                  encoding="utf-8") as f:
            credits = json.load(f)["credits"]
        shown = texts(self.dump("credits.json")["scene"])
        for section in credits:
            self.assertIn(section["title"], shown)
            for person in section["people"]:
                self.assertIn(person["name"], shown)
                self.assertIn(person["role"], shown)
        self.assertEqual(len(nodes_of(self.dump("credits.json")["scene"], "AboutLayer")), 1)

    def test_the_developer_panel_unlocks_by_its_gesture_and_switches_the_service(self):
        self.standin.control("news", [])
        self.run_scenario("debug", "open credits\nwait 2\n" + UNLOCK + "wait 0.5\ndump unlocked.json\n"
                          "tap %s\nwait 0.5\ntap %s\nwait 0.5\nscreenshot debug_panel.png\ndump switched.json\n"
                          % (DEBUG_BUTTON, APP_SERVER_SWITCH))
        self.keep("debug_panel.png")
        unlocked = nodes_of(self.dump("unlocked.json")["notification"], "DebugLayer")
        self.assertEqual(len(unlocked), 1)
        self.assertTrue(unlocked[0]["visible"])
        panel = nodes_of(self.dump("switched.json")["notification"], "DebugLayer")[0]
        shown = texts(panel)
        for switch in ("mmo devlop server", "app devlop server", "remote minigames"):
            self.assertIn(switch, shown)
        # The development addresses are the deployment's settings, shown as the fields' placeholders.
        self.assertIn(self.standin_base() + "/es/api", shown)
        self.assertIn(self.standin_base() + "/mmo", shown)
        switches = [n for n in nodes_of(panel, "ImageBarItem") if "devlop" in " ".join(texts(n))
                    or "remote" in " ".join(texts(n))]
        self.assertEqual([s["opacity"] for s in switches], [127, 255, 127])

    def standin_base(self):
        return "http://127.0.0.1:%d" % self.standin.port


if __name__ == "__main__":
    unittest.main()
