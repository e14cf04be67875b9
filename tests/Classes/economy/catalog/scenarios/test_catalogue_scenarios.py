"""The exclusive catalogue as a child sees it: the desktop runner, headless, against the service stand-in.

Screenshots and each scenario's request record are kept in TARVELO_SCREENSHOTS when it is set."""

import json
import os
import shutil
import sqlite3
import subprocess
import sys
import unittest
import urllib.request

RUNNER = os.environ["TARVELO_RUNNER"]
SOURCE_DIR = os.environ["TARVELO_SOURCE_DIR"]
KEEP = os.environ.get("TARVELO_SCREENSHOTS", "")

# Window pixels (1365 x 768, origin top left).
SIGN = "1000 680"
USERNAME_BOX = "490 245"
PASSWORD_BOX = "490 380"
LOGIN_BUTTON = "490 500"
HAT = "300 270"      # item 1234, 15 gems
SHIRT = "1065 270"   # item 1236, 500 gems
BUY_BUTTON = "567 524"
LOGIN = ("wait 12\ntap %s\nwait 1\ntap %s\ntext \"ana\"\ndone\ntap %s\ntext \"pw1\"\ndone\ntap %s\n"
         "settle 20\nwait 2\nsettle 20\nwait 1\n" % (SIGN, USERNAME_BOX, PASSWORD_BOX, LOGIN_BUTTON))
# A purchase goes through several requests with drawing-thread steps in between.
SETTLE = "settle 20\nwait 1\n" * 4
PICTURES = ["/img/catalog/1234.png", "/img/catalog/1235.jpg", "/img/catalog/1236.png"]
CONGRATULATIONS = "¡Felicitaciones! Has adquirido un objeto exclusivo."
BUY_ERROR = "¡Ups! Hubo un problema. No has adquirido el objeto exclusivo, vuelve a intentarlo mas tarde."
NOT_ENOUGH = "Debes conseguir más gemas. ¡Juega y disfruta de la App para conseguirlas!"


sys.path.insert(0, os.path.join(os.environ["TARVELO_SOURCE_DIR"], "tests", "support"))
from scenario_case import ScenarioCase  # noqa: E402
from scene_dump import nodes_of, texts  # noqa: E402


def paths(requests, method=None):
    return [r["path"].split("?", 1)[0] for r in requests if method is None or r["method"] == method]


class CatalogueScenarioTest(ScenarioCase):
    def run_scenario(self, name, script):
        """Runs one start of the app; returns the requests the stand-in received during it."""
        before = len(self.standin.requests())
        path = os.path.join(self.folder, name + ".scn")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script)
        result = subprocess.run(
            [RUNNER, "--headless", "--data", os.path.join(self.folder, "data"), "--settings",
             self.standin.settings, "--script", path], cwd=self.folder, capture_output=True, text=True, timeout=180)
        self.assertEqual(result.returncode, 0, result.stderr)
        received = self.standin.requests()[before:]
        if KEEP:
            os.makedirs(KEEP, exist_ok=True)
            for entry in os.listdir(self.folder):
                if entry.endswith(".png"):
                    shutil.copy(os.path.join(self.folder, entry), KEEP)
            with open(os.path.join(KEEP, name + "_requests.json"), "w", encoding="utf-8") as f:
                json.dump([{"method": r["method"], "path": r["path"].split("?", 1)[0]} for r in received], f,
                          indent=1)
        return received

    def dump(self, name):
        with open(os.path.join(self.folder, name), encoding="utf-8") as f:
            return json.load(f)

    def shown(self, name):
        dump = self.dump(name)
        return texts(dump["scene"]) + texts(dump["notification"])

    def pictures_shown(self, name):
        # The item pictures are the 160-pixel drawings fitted to the cell (280 - 50 points a side).
        return [n for n in nodes_of(self.dump(name)["scene"], "ImageNode")
                if abs(n["bounds"]["w"] - 230) < 2 and abs(n["bounds"]["h"] - 230) < 2]

    def open_catalogue(self, name):
        return "open catalogue\n%sscreenshot %s.png\ndump %s.json\n" % (SETTLE, name, name)

    def test_the_catalogue_shows_every_item_with_its_picture_and_a_restart_shows_them_from_the_cache(self):
        first = self.run_scenario("catalogue", LOGIN + self.open_catalogue("catalogue"))
        self.assertEqual(len(self.pictures_shown("catalogue.json")), 3)
        shown = self.shown("catalogue.json")
        for text in ("Catálogo", "15", "30", "500", "35"):
            self.assertIn(text, shown)
        self.assertEqual(paths(first).count("/es/api/catalogs/app"), 1)
        self.assertEqual(sorted(p for p in paths(first) if p.startswith("/img/")), PICTURES)

        again = self.run_scenario("restart", self.open_catalogue("restart"))
        self.assertEqual(len(self.pictures_shown("restart.json")), 3)
        self.assertEqual([p for p in paths(again) if p.startswith("/img/") or "catalogs" in p], [])

    def test_buying_the_hat_spends_15_of_the_35_gems_and_puts_it_in_the_service_inventory(self):
        script = (LOGIN + self.open_catalogue("before") +
                  "tap %s\nwait 1\nscreenshot buy_confirm.png\ndump confirm.json\n" % HAT +
                  "tap %s\n%sscreenshot buy_done.png\ndump bought.json\n" % (BUY_BUTTON, SETTLE))
        received = self.run_scenario("buy", script)
        self.assertIn("35", self.shown("before.json"))
        self.assertIn("¿Deseas adquirir este ítem?", self.shown("confirm.json"))
        shown = self.shown("bought.json")
        self.assertIn(CONGRATULATIONS, shown)
        self.assertIn("20", shown)
        self.assertNotIn("35", shown)
        self.assertEqual(self.standin.control("inventory/1001"), [{"itemId": 1234, "quantity": 1}])
        # The buy synchronises first: the gem report, then the buy of the item.
        after_catalogue = paths(received)[max(i for i, p in enumerate(paths(received)) if p.startswith("/img/")):]
        money = [p for p in after_catalogue if p.endswith("/monetizations") or p.endswith("/inventories")]
        self.assertEqual(money, ["/es/api/profiles/me/monetizations", "/es/api/profiles/me/inventories"])
        buy = [r for r in received if r["path"].startswith("/es/api/profiles/me/inventories")]
        self.assertEqual(buy[0]["method"], "POST")

    def test_an_item_the_child_cannot_afford_is_refused_with_the_insufficient_gems_message(self):
        received = self.run_scenario("dear", LOGIN + self.open_catalogue("dear_before") +
                                     "tap %s\nwait 1\ntap %s\n%sscreenshot dear_refused.png\ndump dear.json\n"
                                     % (SHIRT, BUY_BUTTON, SETTLE))
        self.assertIn(NOT_ENOUGH, self.shown("dear.json"))
        self.assertNotIn("/es/api/profiles/me/inventories", paths(received))
        self.assertEqual(self.standin.control("inventory/1001"), [])

    def test_a_buy_while_a_synchronisation_runs_reports_the_buy_error_at_once(self):
        # The catalogue and its pictures are on the device already (fetched as the anonymous user).
        self.run_scenario("prepare", self.open_catalogue("prepare"))
        # The log-in's synchronisation is still running when the child buys: its gem report is held.
        self.standin.control("fault", {"method": "PUT", "path": "/es/api/profiles/me/monetizations",
                                       "delay": 8, "pass": True})
        login_held = LOGIN.split("settle 20")[0] + "settle 3\nwait 1\n"
        received = self.run_scenario("during_sync", login_held + "open catalogue\nwait 1\n"
                                     "tap %s\nwait 1\ntap %s\nwait 1\nscreenshot during_sync.png\n"
                                     "dump during_sync.json\n" % (HAT, BUY_BUTTON))
        self.assertIn(BUY_ERROR, self.shown("during_sync.json"))
        self.assertEqual(nodes_of(self.dump("during_sync.json")["notification"], "LoadingLayer"), [])
        self.assertEqual(paths(received, "PUT").count("/es/api/profiles/me/monetizations"), 1)
        self.assertNotIn("/es/api/profiles/me/inventories", paths(received))

    def test_a_corrupt_cached_picture_is_fetched_again_and_shown(self):
        self.run_scenario("cache", LOGIN + self.open_catalogue("cache"))
        with sqlite3.connect(os.path.join(self.folder, "data", "images_cache")) as db:
            changed = db.execute("UPDATE cache SET imageData = substr(imageData, 1, 300) "
                                 "WHERE imageUrl LIKE '%/img/catalog/1234.png'").rowcount
        self.assertEqual(changed, 1)
        received = self.run_scenario("corrupt", self.open_catalogue("corrupt"))
        self.assertEqual([p for p in paths(received) if p.startswith("/img/")], ["/img/catalog/1234.png"])
        self.assertEqual(len(self.pictures_shown("corrupt.json")), 3)


if __name__ == "__main__":
    unittest.main()
