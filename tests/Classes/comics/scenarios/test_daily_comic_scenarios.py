"""The daily comic panel: first with nothing stored and no page (the panel says so), then today's strip fetched from the newspaper's page with the strips of the days
before already stored (one of them slow, one missing), paged with the arrows; then again with the
service gone, from the stored strips and the picture cache. The desktop runner, headless, against the
service stand-in."""

import json
import os
import re
import sqlite3
import sys
import time
import unittest
import urllib.request


sys.path.insert(0, os.path.join(os.environ["TARVELO_SOURCE_DIR"], "tests", "support"))
from scenario_case import ScenarioCase  # noqa: E402
from scene_dump import nodes_of  # noqa: E402

LOADED = "wait 12\n"
# Window pixels (1365 x 768, origin top left): the right arrow (towards older strips) on the bar.
RIGHT_ARROW = "1115 713"


class DailyComicScenarioTest(ScenarioCase):
    SCREENSHOT_PREFIX = "daily_"
    SCREENSHOTS_ENV = "GALLERY_SCREENSHOTS"
    RUNNER_TIMEOUT = 180

    def setUp(self):
        super().setUp()
        self.data = os.path.join(self.folder, "data")

    def dump(self, name):
        """The running scene and the overlay above it (where the panel sits), as one tree."""
        with open(os.path.join(self.folder, name), encoding="utf-8") as f:
            tree = json.load(f)
        return {"children": [tree.get("scene", {}), tree.get("notification", {})]}

    def label(self, name):
        panels = nodes_of(self.dump(name), "LastComicsLayer")
        self.assertEqual(len(panels), 1)
        found = [n["text"] for n in nodes_of(panels[0], "TextNode") if n.get("text", "").startswith("HISTORIETA")]
        return found[0] if found else ""

    def base(self):
        with open(self.standin.settings, encoding="utf-8") as f:
            return json.load(f)["newspaperUrl"].rsplit("/newspaper/", 1)[0]

    def test_todays_strip_with_the_stored_ones_then_again_offline_from_the_stored_strips(self):
        # The page's archive names the strips of the three days before; as if the panel had been opened then.
        with urllib.request.urlopen(self.base() + "/newspaper/", timeout=10) as answer:
            page = answer.read().decode("utf-8")
        earlier = re.findall(r'src="([^"]*/img/newspaper/tarvelo_\d{8}\.png)"', page)[1:]
        self.assertEqual(len(earlier), 3)
        # Nothing stored yet and the page fails: the panel says so instead of loading for ever.
        self.standin.control("fault", {"path": "/newspaper/", "status": 503})
        self.run_scenario("no_strip", LOADED + "open daily-comic\nrealtime 2\nwait 1\nscreenshot 0_no_strip.png\n"
                          "dump 0_no_strip.json\n")
        messages = nodes_of(self.dump("0_no_strip.json"), "MessageDialog")
        self.assertEqual(len(messages), 1)
        self.assertIn("No pudimos traer la historieta", " ".join(n.get("text", "") for n in nodes_of(
            messages[0], "TextNode")))
        db = sqlite3.connect(os.path.join(self.data, "app_data_es"))
        try:
            noon = int(time.mktime(time.localtime()[:3] + (12, 0, 0, 0, 0, -1)))
            for back, url in enumerate(earlier, start=1):
                db.execute("INSERT INTO comics (url, date) VALUES (?, ?)", (url, noon - back * 86400))
            db.commit()
        finally:
            db.close()
        path = lambda url: url[len(self.base()):]  # noqa: E731
        self.standin.control("fault", {"path": path(earlier[0]), "delay": 1.5, "pass": True})
        self.standin.control("fault", {"path": path(earlier[1]), "status": 404, "times": -1})

        before = len(self.standin.requests())
        self.run_scenario("online", LOADED + "open daily-comic\nrealtime 4\nwait 1\nscreenshot 1_today.png\ndump 1_today.json\n"
                          "tap %s\nwait 1\nscreenshot 2_older.png\ndump 2_older.json\n" % RIGHT_ARROW)
        received = self.standin.requests()[before:]
        pages = [r for r in received if r["path"] == "/newspaper/"]
        self.assertEqual(len(pages), 1, "today's strip was not stored yet")
        self.assertIn(["User-Agent", "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1)"], pages[0]["headers"])
        strips = sorted(r["path"] for r in received if r["path"].startswith("/img/newspaper/"))
        self.assertEqual(len(strips), 4, strips)
        self.assertEqual(self.label("1_today.json"), "HISTORIETA: 1/3", "the missing strip is left out")
        self.assertEqual(self.label("2_older.json"), "HISTORIETA: 2/3")
        db = sqlite3.connect(os.path.join(self.data, "app_data_es"))
        try:
            newest = db.execute("SELECT url FROM comics ORDER BY date DESC").fetchone()[0]
        finally:
            db.close()
        self.assertTrue(newest.endswith("/img/newspaper/tarvelo_%s.png" % time.strftime("%Y%m%d", time.gmtime())))

        # The service is gone: today's strip is stored, so no page is asked for, and the pictures come
        # from the cache.
        self.standin.stop()
        self.run_scenario("offline", LOADED + "open daily-comic\nrealtime 4\nwait 1\nscreenshot 3_offline.png\n"
                          "dump 3_offline.json\n")
        self.assertEqual(self.label("3_offline.json"), "HISTORIETA: 1/3",
                         "the three strips that came are in the cache; the missing one is still left out")


if __name__ == "__main__":
    unittest.main()
