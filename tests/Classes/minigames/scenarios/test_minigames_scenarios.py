"""The minigames as a child plays them: the desktop runner, headless, against the service stand-in, with the
packaged games running on the real browser engine."""

import json
import os
import shutil
import sqlite3
import sys
import unittest

SHOTS = os.environ.get("TARVELO_SCREENSHOTS", "")

sys.path.insert(0, os.path.join(os.environ["TARVELO_SOURCE_DIR"], "tests", "support"))
from scenario_case import ScenarioCase  # noqa: E402
from scene_dump import classes, texts  # noqa: E402

# Window pixels (1365 x 768, origin top left).
SNOWBALL = "266 500"  # the snowball game's picture on the menu
CLOSE = "1286 60"
MIDDLE = "683 384"  # inside the game's page
SALIR = "812 475"  # the game-over dialog's way out
VOLVER = "683 449"  # the pause dialog's button
MENU = "wait 12\nopen minigames\nwait 4\nsettle 10\n"
# The page loads hidden under the loading overlay until its gameInit shows it.
GAME = MENU + "tap %s\nwait 2\nsettle 15\nwait 1\nsettle 15\n" % SNOWBALL
# The first tap starts the round.
START = "tap %s\nrealtime 0.5\n" % MIDDLE
PUSH = 35  # the snowball's points a tap
ANONYMOUS_DATA = "__anonymous_user___data"
# The snowball's view is 1263 x 758 at (50, 5); its page centres the 1183 x 708 game in it.
PAGE_SKY = (100, 40)


class MinigamesScenarioTest(ScenarioCase):
    RUNNER_OPTIONS = ("--host-log", "host.log")
    RUNNER_TIMEOUT = 240

    def dump(self, name):
        with open(os.path.join(self.folder, name), encoding="utf-8") as f:
            return json.load(f)["scene"]

    def host_log(self):
        with open(os.path.join(self.folder, "host.log"), encoding="utf-8") as f:
            return [json.loads(line) for line in f]

    def calls(self, method):
        return [r for r in self.host_log() if r.get("method") == method]

    def page_calls(self, name):
        """The JSON texts of the page's native calls of one name."""
        return [json.loads(r["args"][1]) for r in self.calls("nativeOnNativeCall") if r["args"][0] == name]

    def shot(self, name):
        path = os.path.join(self.folder, name)
        self.assertGreater(os.path.getsize(path), 0)
        if SHOTS:
            shutil.copy(path, os.path.join(SHOTS, name))
        from PIL import Image
        return Image.open(path).convert("RGB")

    def assertColour(self, picture, point, expected, slack=10):
        # The pages reach the window as JPEG: a few steps of difference are its own. The median of a
        # small square around the point, so that a snowflake falling through it is not the colour.
        x, y = point
        square = [picture.getpixel((x + dx, y + dy)) for dx in range(-6, 7, 3) for dy in range(-6, 7, 3)]
        actual = tuple(sorted(channel)[len(channel) // 2] for channel in zip(*square))
        self.assertTrue(all(abs(a - e) <= slack for a, e in zip(actual, expected)), "%s != %s" % (actual, expected))

    def stored_gems(self):
        """The gem transactions of the anonymous user's database, in order."""
        db = sqlite3.connect(os.path.join(self.folder, "data", ANONYMOUS_DATA))
        try:
            if not db.execute("SELECT 1 FROM sqlite_master WHERE name = 'gems_transactions'").fetchall():
                return []  # made with the first transaction
            return [row[0] for row in db.execute("SELECT gems FROM gems_transactions ORDER BY id")]
        finally:
            db.close()

    def test_the_menu_shows_the_six_games_and_its_close_button_goes_home(self):
        self.run_scenario("menu", MENU + "screenshot menu.png\ndump menu.json\ntap %s\nwait 3\nsettle 10\n"
                          "dump home.json\n" % CLOSE)
        menu = self.dump("menu.json")
        self.assertIn("MinigamesMenuScene", classes(menu))
        shown = texts(menu)
        for title in ("ATAQUE PICNIC", "GLOBITOS", "SALTAR LA SOGA", "BOLA DE NIEVE", "¡TREPAR Y ATRAPAR!",
                      "¡NAVES ABDUCIENDO!"):
            self.assertIn(title, shown)
        self.assertEqual([c["args"] for c in self.calls("trackScreen")][-1], ["miniuegos"])
        picture = self.shot("menu.png")
        # The snowball's picture: its big white ball.
        self.assertColour(picture, (286, 490), (0xf2, 0xf8, 0xff), slack=20)
        self.assertIn("HomeScene", classes(self.dump("home.json")))
        self.assertNotIn("MinigamesMenuScene", classes(self.dump("home.json")))

    def test_a_game_played_by_taps_to_its_end_adds_its_gems(self):
        # 44 pushes, of which the page may merge a few taps in quick succession: 1400 to 1540 points.
        taps = 44
        self.run_scenario("play", GAME + "screenshot loaded.png\n" + START + ("tap %s\n" % MIDDLE) * taps +
                          "realtime 1\nscreenshot playing.png\nrealtime 20\nsettle 5\nwait 1\n"
                          "screenshot over.png\ndump over.json\ntap %s\nwait 2\nscreenshot result.png\n"
                          "dump result.json\n" % SALIR)
        url = self.calls("fromNativeUpdateURL")[-1]["args"][0]
        # Not full screen: the view less 80 x 50 pixels, as integers.
        self.assertEqual(url, "file:///android_asset/minigames/snowball_217/index.html?lang=es&width=1183&height=708")
        self.assertEqual(len(self.page_calls("gameInit")), 1)
        overs = self.page_calls("gameOver")
        self.assertEqual(len(overs), 1)
        score = overs[0]["params"]["score"]
        self.assertEqual(score % PUSH, 0)
        self.assertTrue(40 * PUSH <= score <= taps * PUSH, score)
        # The page itself in the window: its sky at the top left of the view.
        self.assertColour(self.shot("playing.png"), PAGE_SKY, (0x8f, 0xc8, 0xf0), slack=16)
        self.shot("loaded.png")
        self.shot("over.png")
        over = texts(self.dump("over.json"))
        self.assertIn("Juego terminado", over)
        self.assertIn(str(score // 700), over)
        result = texts(self.dump("result.json"))
        self.assertIn("Fin de juego", result)
        self.assertIn(str(score // 700), result)
        self.shot("result.png")
        # The round's gems, and no extra gem for a play that earned some.
        self.assertEqual(self.stored_gems(), [score // 700])
        self.assertEqual(len(self.calls("removeWebView")), 1)

    def test_closing_during_play_finishes_the_game_and_a_play_without_gems_earns_one(self):
        self.run_scenario("finish", GAME + START + "realtime 1\nkey back\nrealtime 1\nsettle 5\nwait 2\n"
                          "screenshot finished.png\ndump finished.json\n")
        self.assertEqual(len(self.calls("fromNativeFinishGame")), 1)
        self.assertEqual(self.page_calls("gameOver"), [{"params": {"score": 0}}])
        shown = texts(self.dump("finished.json"))
        self.assertIn("Fin de juego", shown)
        self.assertNotIn("Juego terminado", shown)
        self.assertIn("1", shown)
        self.shot("finished.png")
        self.assertEqual(self.stored_gems(), [1])

    def test_going_to_the_background_pauses_the_game_until_volver(self):
        self.run_scenario("pause", GAME + START + "tap %s\nrealtime 1\n" % MIDDLE +
                          "host nativeOnWillEnterBackground\nwait 1\nhost nativeOnDidEnterForeground\nrealtime 2\n"
                          "settle 5\nscreenshot paused.png\ndump paused.json\ntap %s\nrealtime 1\nsettle 5\n"
                          "screenshot resumed.png\ndump resumed.json\n" % VOLVER)
        self.assertEqual(len(self.calls("fromNativePauseGame")), 1)
        self.assertEqual(len(self.calls("fromNativeResumeGame")), 1)
        self.assertIn("Juego en pausa", texts(self.dump("paused.json")))
        self.shot("paused.png")
        self.assertNotIn("Juego en pausa", texts(self.dump("resumed.json")))
        # The page is back in the window, still in its round.
        self.assertColour(self.shot("resumed.png"), PAGE_SKY, (0x8f, 0xc8, 0xf0), slack=16)
        self.assertEqual(self.page_calls("gameOver"), [])

    def test_a_native_call_from_a_page_of_another_origin_is_ignored(self):
        foreign = '"{\\"params\\":{\\"score\\":99999}}"'
        # A second tap, in case a loaded machine lost the first: it only pushes the ball.
        self.run_scenario("origin", GAME + START + START +
                          "host nativeOnNativeCall gameOver %s http://127.0.0.1:9/advert.html\n" % foreign +
                          "host nativeOnNativeCall gameOver %s file:///tmp/other/index.html\n" % foreign +
                          "host nativeOnNativeCall gameOver %s\n" % foreign +
                          "wait 1\nsettle 5\nscreenshot origin.png\ndump origin.json\n")
        self.assertEqual(len(self.page_calls("gameOver")), 3)
        shown = texts(self.dump("origin.json"))
        self.assertNotIn("Juego terminado", shown)
        self.assertNotIn("Fin de juego", shown)
        self.assertEqual(self.stored_gems(), [])
        # The game goes on under its page.
        self.assertColour(self.shot("origin.png"), PAGE_SKY, (0x8f, 0xc8, 0xf0), slack=16)


if __name__ == "__main__":
    unittest.main()
