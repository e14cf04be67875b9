"""The comics creator as a child uses it: the desktop runner, headless, against the service stand-in."""

import json
import os
import sqlite3
import sys
import unittest

SOURCE_DIR = os.environ["TARVELO_SOURCE_DIR"]

# Window pixels (1365 x 768, origin top left).
TWO_BY_TWO = "430 393"       # the fourth layout of the chooser
PANEL_TAB = "5 55"           # the top panel's tab
FIRST_CELL = (275, 105)      # the strip's first picture, panel open
BACKGROUNDS_ICON = "6 243"   # the main wheel's backgrounds badge, characters chosen
DIALOGS_ICON = "6 280"       # the dialogs badge once the wheel has turned to the backgrounds
SAVE = "1300 85"

# A picture pulled straight down out of the strip, then carried to (x, y).
def pull(x, y):
    cx, cy = FIRST_CELL
    return "down %d %d\nmove %d %d\nmove %d %d\nup %d %d\nwait 1.5\n" % (cx, cy, cx, cy + 55, x, y, x, y)


MAKE_A_COMIC = (
    "open comics-creator\nwait 1\nscreenshot 1_layouts.png\n"
    "tap %s\nwait 1.5\ntap %s\nwait 1.5\nscreenshot 2_panels.png\n" % (TWO_BY_TWO, PANEL_TAB) +
    pull(275, 560) +                                   # Tarvelo into the bottom-left panel
    "tap %s\nwait 1.5\n" % BACKGROUNDS_ICON + pull(930, 560) +   # a background into the bottom right
    "tap %s\nwait 1.5\n" % DIALOGS_ICON + pull(930, 200) +       # a bubble into the top right
    "screenshot 3_bubble.png\ntext \"Hola amigo\"\nwait 0.5\ndone\nwait 1\nscreenshot 4_typed.png\n"
    # Two fingers spread and turn over Tarvelo.
    "touch down 0 235 560\ntouch down 1 315 560\ntouch move 0 230 565\ntouch move 1 320 555\n"
    "touch move 0 200 590\ntouch move 1 350 530\ntouch up 0 200 590\ntouch up 1 350 530\nwait 1\n"
    "screenshot 5_pinched.png\n"
    "tap %s\nwait 1.5\nscreenshot 6_panels_again.png\ntap %s\nwait 2\nscreenshot 7_left.png\n"
    "dump left.json\n" % (PANEL_TAB, SAVE))


sys.path.insert(0, os.path.join(os.environ["TARVELO_SOURCE_DIR"], "tests", "support"))
from scenario_case import ScenarioCase  # noqa: E402
from scene_dump import classes  # noqa: E402


class CreatorScenarioTest(ScenarioCase):
    SCREENSHOT_PREFIX = ""
    SCREENSHOTS_ENV = "CREATOR_SCREENSHOTS"
    RUNNER_TIMEOUT = 180

    def stored_comics(self):
        db = sqlite3.connect(os.path.join(self.folder, "data", "__anonymous_user___data"))
        try:
            return db.execute("SELECT created, data, length(preview) FROM user_comics").fetchall()
        finally:
            db.close()

    def test_a_comic_made_from_a_layout_pictures_a_pinch_and_typed_text_is_saved_with_its_preview(self):
        self.run_scenario("make", MAKE_A_COMIC)
        for shot in ("1_layouts", "2_panels", "3_bubble", "4_typed", "5_pinched", "7_left"):
            self.assertGreater(os.path.getsize(os.path.join(self.folder, shot + ".png")), 0, shot)
        comics = self.stored_comics()
        self.assertEqual(len(comics), 1)
        _, data, preview = comics[0]
        self.assertGreater(preview or 0, 0, "the preview is stored with the comic")
        document = json.loads(data)
        self.assertEqual(document["version"], 2)
        self.assertEqual(len(document["format"]), 4)
        by_category = {a["category"]: a for a in document["assets"]}
        self.assertEqual(sorted(by_category), [1, 2, 4])
        self.assertEqual(by_category[2]["extra"], "Hola amigo")
        tarvelo = by_category[4]
        self.assertTrue(tarvelo["image"].startswith("characters/tarvelo/"))
        self.assertGreater(tarvelo["scale"], 1.2, "the fingers spread: Tarvelo grew")
        self.assertNotEqual(tarvelo["rotation"], 0.0, "the fingers turned: so did Tarvelo")
        with open(os.path.join(self.folder, "left.json"), encoding="utf-8") as f:
            self.assertNotIn("ComicsCreatorLayer", classes(json.load(f)["scene"]), "saving leaves the creator")


if __name__ == "__main__":
    unittest.main()
