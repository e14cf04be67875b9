"""The quick access menu and the banner as a person sees them: the desktop runner, headless, against the
service stand-in. Screenshots go to TARVELO_SCREENSHOTS when it is set."""

import json
import os
import shutil
import unittest

import scenario_support as home
from scenario_support import LOADED, nodes_of, texts

SCREENSHOTS = os.environ.get("TARVELO_SCREENSHOTS", "")

# Window pixels (1365 x 768, origin top left). The rope hangs at the top right; the launchers are a fifth
# of the window wide (273 pixels).
PULL = "drag 1290 60 1290 500 0.3\nwait 1\n"
TOP_ROW = {"profile": "136 113", "friends": "409 113", "catalogue": "682 113"}
MIDDLE_ROW = {"channel": "136 331", "music-videos": "409 331", "second-playlist": "682 331",
              "videos": "955 331", "rocaflin-site": "1228 331"}
BOTTOM_ROW = {"playlist": "136 567", "tools": "409 557", "minigames": "682 567", "comics": "955 557",
              "daily-comic": "1228 567"}
# The launchers whose screens exist, and the screen each opens; the back key comes back to the hub.
OPENS = dict({"profile": "ProfileScene", "catalogue": "CatalogScene", "tools": "TarviToolsScene",
              "comics": "ComicsGalleryScene"},
             **{web: "NativeWebViewScene" for web in ("channel", "music-videos", "second-playlist", "videos",
                                                       "rocaflin-site", "playlist")})


class ScenarioCase(home.ScenarioCase):
    """The home scenarios' stand-in and runner, without their tests."""

    def keep(self, name):
        """Copies a screenshot where a person can look at it."""
        if SCREENSHOTS:
            os.makedirs(SCREENSHOTS, exist_ok=True)
            shutil.copy(os.path.join(self.folder, name), os.path.join(SCREENSHOTS, name))



class HomePiecesScenarioTest(ScenarioCase):
    def menu_y(self, dump):
        menus = nodes_of(dump["scene"], "QuickAccessMenu")
        self.assertEqual(len(menus), 1)
        return menus[0]["bounds"]["y"]

    def test_the_quick_access_menu_pulled_down_opens_each_entry_or_asks_for_a_login(self):
        script = LOADED + PULL + "screenshot menu_open.png\ndump open.json\n"
        entries = dict(TOP_ROW, **MIDDLE_ROW, **BOTTOM_ROW)
        # The minigames replace the hub: their launcher comes last.
        minigames = entries.pop("minigames")
        for name, place in entries.items():
            script += "tap %s\nwait 1.5\ndump entry_%s.json\n" % (place, name)
            if name == "friends":
                script += "screenshot menu_friends.png\nkey back\nwait 1\n"
            if name in OPENS:
                script += "key back\nwait 1.5\n"
            script += PULL
        script += "key back\nwait 1.5\ndump closed.json\n"
        script += PULL + "tap %s\nwait 5\ndump entry_minigames.json\n" % minigames
        self.run_scenario("menu", script)
        self.keep("menu_open.png")
        self.keep("menu_friends.png")

        opened = self.dump("open.json")
        self.assertEqual(self.menu_y(opened), 0)
        for caption in ("PERFIL", "AMIGOS", "CATALOGO EXCLUSIVO", "TARVITOOLS", "MINI-JUEGOS", "MIS HISTORIETAS",
                        "HISTORIETA DEL DIA"):
            self.assertIn(caption, texts(opened["scene"]))
        # Every launcher closes the menu or opens its screen; the friends need a logged-in child, who is asked
        # to log in.
        for name in entries:
            dump = self.dump("entry_%s.json" % name)
            if name in OPENS:
                self.assertEqual(len(nodes_of(dump["scene"], OPENS[name])), 1, name)
                continue
            self.assertEqual(self.menu_y(dump), -768, name)
            asked = "Debes loguearte con tu usuario de Rirez Tarvelo para realizar esta acción." in texts(dump["scene"])
            self.assertEqual(asked, name == "friends", name)
        # The back key closes an open menu.
        self.assertEqual(self.menu_y(self.dump("closed.json")), -768)
        # The minigames' intro has given way to their menu in the hub's place.
        games = self.dump("entry_minigames.json")["scene"]
        self.assertEqual(len(nodes_of(games, "MinigamesMenuScene")), 1)
        self.assertEqual(len(nodes_of(games, "HomeScene")), 0)

    @staticmethod
    def host_log(log):
        with open(log, encoding="utf-8") as f:
            return [json.loads(line) for line in f]

    def host_calls(self, log, method):
        return [entry["args"] for entry in self.host_log(log) if entry.get("method") == method]

    def visibility_after_callbacks(self, log):
        """For each banner callback, the visibility the app gave the host view next (None: unchanged)."""
        answers = []
        for entry in self.host_log(log):
            if entry.get("kind") == "callback" and entry["method"].startswith("nativeOnBannerAd"):
                answers.append([entry["method"], None])
            elif entry.get("method") == "fromNativeSetVisible" and answers and answers[-1][1] is None:
                answers[-1][1] = entry["args"][0]
        return answers

    def test_the_banner_shows_on_the_news_board_hides_on_failure_and_shows_again(self):
        log = os.path.join(self.folder, "host.log")
        self.run_scenario("banner", LOADED + "host nativeOnBannerAdLoad\nwait 1\nscreenshot banner_shown.png\n"
                          "dump shown.json\nhost nativeOnBannerAdLoadFailed\nwait 1\nscreenshot banner_failed.png\n"
                          "dump failed.json\nhost nativeOnBannerAdLoad\nwait 1\ndump again.json\n"
                          "host nativeOnBannerAdClick\nwait 1\n" + PULL + "dump menu.json\n",
                          options=("--host-log", log))
        self.keep("banner_shown.png")
        self.keep("banner_failed.png")

        def banner(name):
            found = nodes_of(self.dump(name)["scene"], "BannerAd")
            self.assertEqual(len(found), 1)
            return found[0]

        self.assertTrue(banner("shown.json")["visible"])
        self.assertFalse(banner("failed.json")["visible"])
        self.assertTrue(banner("again.json")["visible"])
        self.assertEqual(self.host_calls(log, "fromNativeLoadAd"), [[]])
        self.assertEqual(self.visibility_after_callbacks(log),
                         [["nativeOnBannerAdLoad", True], ["nativeOnBannerAdLoadFailed", False],
                          ["nativeOnBannerAdLoad", True], ["nativeOnBannerAdClick", False]])  # the menu opened
        # 300 x 250 points at the desktop host's density: the big placement.
        self.assertEqual(self.host_calls(log, "fromNativeSetPlacementId")[-1], ["00000000000000b1"])
        frames = self.host_calls(log, "fromNativeSetFrame")
        self.assertTrue(frames and frames[-1][2] > 0 and frames[-1][3] > 0)
        clicks = [args for args in self.host_calls(log, "trackEvent") if args[0] == "ads"]
        self.assertEqual(clicks, [["ads", "click", "home banner"]])


if __name__ == "__main__":
    unittest.main()
