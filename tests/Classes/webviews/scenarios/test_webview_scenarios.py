"""The web pages inside the app, on the real browser engine: the desktop runner, headless, against the
service stand-in, whose pages it loads."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

RUNNER = os.environ["TARVELO_RUNNER"]
SOURCE_DIR = os.environ["TARVELO_SOURCE_DIR"]
SHOTS = os.environ.get("TARVELO_SCREENSHOTS", "")

# Window pixels (1365 x 768, origin top left).
SIGN = "1000 680"
USERNAME_BOX = "490 245"
PASSWORD_BOX = "490 380"
LOGIN_BUTTON = "490 500"
WORLD_EXIT = "1250 50"  # the page's own "Salir"
VOLVER = "85 40"
LOADED = "wait 12\n"
SETTLED = "wait 2\nsettle 15\nwait 1\nsettle 15\n"
LOGIN = (LOADED + "tap %s\nwait 1\n" % SIGN +
         "tap %s\ntext \"ana\"\ndone\ntap %s\ntext \"pw1\"\ndone\n" % (USERNAME_BOX, PASSWORD_BOX) +
         "tap %s\nsettle 20\nwait 2\nsettle 20\nwait 1\n" % LOGIN_BUTTON +
         # A log-in from the sign lands on the profile: the back key comes back to the hub.
         "key back\nwait 1\n")


sys.path.insert(0, os.path.join(os.environ["TARVELO_SOURCE_DIR"], "tests", "support"))
from standin_process import StandIn  # noqa: E402
from scene_dump import classes, texts  # noqa: E402


class WebViewScenarioTest(unittest.TestCase):
    def setUp(self):
        self.folder_holder = tempfile.TemporaryDirectory()
        self.folder = self.folder_holder.name
        self.standin = StandIn(self.folder)

    def tearDown(self):
        self.standin.stop()
        self.folder_holder.cleanup()

    def run_scenario(self, name, script, settings=None):
        path = os.path.join(self.folder, name + ".scn")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script)
        result = subprocess.run(
            [RUNNER, "--headless", "--data", os.path.join(self.folder, "data"), "--settings",
             settings or self.standin.settings, "--script", path, "--host-log", "host.log"],
            cwd=self.folder, capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn("still busy", result.stderr, "\n".join(
            json.dumps(r) for r in self.host_log() if "Load" in r.get("method", "") or "URL" in r.get("method", "")))
        return result

    def dump(self, name):
        with open(os.path.join(self.folder, name), encoding="utf-8") as f:
            return json.load(f)

    def host_log(self):
        with open(os.path.join(self.folder, "host.log"), encoding="utf-8") as f:
            return [json.loads(line) for line in f]

    def shot(self, name):
        path = os.path.join(self.folder, name)
        self.assertGreater(os.path.getsize(path), 0)
        if SHOTS:
            shutil.copy(path, os.path.join(SHOTS, name))
        from PIL import Image
        return Image.open(path).convert("RGB")

    def assertColour(self, picture, point, expected):
        # The pages reach the window as JPEG: a few steps of difference are its own.
        actual = picture.getpixel(point)
        self.assertTrue(all(abs(a - e) <= 8 for a, e in zip(actual, expected)), "%s != %s" % (actual, expected))

    def calls(self, method):
        return [r for r in self.host_log() if r.get("method") == method]

    def page_requests(self, prefix):
        """The addresses (path and query) the stand-in was asked for that begin with `prefix`."""
        return [r["path"] for r in self.standin.requests() if r["path"].startswith(prefix)]

    def session_token(self):
        """The access token the app sent with its latest service call (the session's)."""
        import re
        tokens = [m.group(1) for r in self.standin.requests()
                  for m in [re.search(r"[?&]access_token=(tok[0-9a-f]+)", r["path"])] if m]
        self.assertTrue(tokens, "no service call carried a token")
        return tokens[-1]

    def test_the_online_world_opens_with_the_token_and_closes_from_its_page(self):
        self.run_scenario("world", LOGIN + "open online-world\n" + SETTLED +
                          "screenshot world.png\ndump world.json\n"
                          # Back from the background the page is built again, with the token.
                          "host nativeOnWillEnterBackground\nwait 1\nhost nativeOnDidEnterForeground\n" + SETTLED +
                          "screenshot world_again.png\ntap %s\n" % WORLD_EXIT + SETTLED + "wait 3\ndump back.json\n")
        self.assertEqual(len(self.calls("createMMOWebView")), 2)
        # The profile a log-in lands on loads its avatar card too: only the world's addresses count here.
        world_urls = [c["args"][0] for c in self.calls("fromNativeUpdateURL") if "screen=MMO" in c["args"][0]]
        self.assertEqual(len(world_urls), 2)
        self.assertColour(self.shot("world_again.png"), (5, 5), (0x8f, 0xd3, 0xff))
        url = world_urls[-1]
        self.assertIn("/mmo/index.html?screen=MMO&time=", url)
        # The host log keeps the token out; the page asked for carries the session's own.
        self.assertRegex(url, r"&accessToken=<hidden>$")
        pages = self.page_requests("/mmo/index.html?screen=MMO&time=")
        self.assertEqual(len(pages), 2)
        self.assertTrue(pages[-1].endswith("&accessToken=" + self.session_token()), pages[-1])
        self.assertNotIn(self.session_token(), open(os.path.join(self.folder, "host.log")).read())
        self.assertIn("MMOWorldLayer", classes(self.dump("world.json")["scene"]))
        # The page itself is drawn: its sky at the top left, not the loading picture.
        self.assertColour(self.shot("world.png"), (5, 5), (0x8f, 0xd3, 0xff))
        self.assertEqual(len(self.calls("nativeOnCloseMMO")), 1)
        self.assertIn("HomeScene", classes(self.dump("back.json")["scene"]))

    def test_the_house_shows_the_users_house_page(self):
        self.run_scenario("house", LOGIN + "open house\n" + SETTLED + "screenshot house.png\n")
        self.assertIn("screen=Home", self.calls("fromNativeUpdateURL")[-1]["args"][0])
        self.assertColour(self.shot("house.png"), (5, 5), (0xff, 0xe3, 0xb0))

    def test_the_plain_viewer_shows_its_page_under_the_bar_and_volver_returns_home(self):
        self.run_scenario("page", "open web-page\n" + SETTLED + "screenshot page.png\ndump page.json\n"
                          "tap %s\nwait 3\ndump back.json\n" % VOLVER)
        self.assertEqual(self.calls("fromNativeUpdateURL")[-1]["args"][0],
                         "http://127.0.0.1:%d/web/sitio/" % self.standin.port)
        self.assertEqual(self.calls("fromNativeSetWebViewFrame")[-1]["args"], [0, 80, 1365, 688])
        self.assertIn("NativeWebViewScene", classes(self.dump("page.json")["scene"]))
        self.assertNotIn("CARGANDO...", texts(self.dump("page.json")["scene"]))
        # The page's green header just under the bar.
        self.assertColour(self.shot("page.png"), (600, 120), (0x7c, 0xc4, 0x43))
        self.assertNotIn("NativeWebViewScene", classes(self.dump("back.json")["scene"]))
        self.assertEqual(len(self.calls("removeWebView")), 1)

    def test_the_avatar_editor_changes_the_avatar_and_closes_with_changes(self):
        self.run_scenario("editor", LOGIN + "open avatar-editor\n" + SETTLED + "screenshot editor.png\n"
                          "tap 683 420\n" + SETTLED + "screenshot editor_changed.png\ntap 1100 90\n" + SETTLED +
                          "dump after.json\n")
        url = self.calls("fromNativeUpdateURL")[-1]["args"][0]
        self.assertRegex(url, r"/mmo/index.html\?screen=Profile&time=\d+&accessToken=<hidden>$")
        editor = self.page_requests("/mmo/index.html?screen=Profile&time=")
        self.assertRegex(editor[-1], r"&accessToken=%s$" % self.session_token())
        self.assertEqual(self.calls("fromNativeSetWebViewFrame")[-1]["args"], [203, 25, 957, 718])
        # The avatar's colour before and after the tap on it.
        self.assertColour(self.shot("editor.png"), (683, 470), (0xf7, 0xa5, 0x31))
        self.assertColour(self.shot("editor_changed.png"), (683, 470), (0x7c, 0xc4, 0x43))
        closes = [r["args"][1] for r in self.calls("nativeOnNativeCall") if r["args"][0] == "close"]
        self.assertEqual(closes, ['{"params":{"changes":"true"}}'])
        self.assertNotIn("EditTarveloLayer", classes(self.dump("after.json")["scene"]))

    def test_a_page_that_cannot_load_gives_the_error_dialog(self):
        with open(self.standin.settings, encoding="utf-8") as f:
            settings = json.load(f)
        settings["webSiteUrl"] = "http://127.0.0.1:9/sitio"  # nobody listens there
        broken = os.path.join(self.folder, "broken.json")
        with open(broken, "w", encoding="utf-8") as f:
            json.dump(settings, f)
        self.run_scenario("failed", "open web-page\n" + SETTLED + "wait 2\nscreenshot failed.png\n"
                          "dump failed.json\n", settings=broken)
        self.shot("failed.png")
        self.assertIn("Ocurrió un error al intentar cargar la página.", texts(self.dump("failed.json")["scene"]))
        self.assertEqual([r["args"] for r in self.calls("nativeOnEndLoad")], [[False]])


if __name__ == "__main__":
    unittest.main()
