"""The web pages inside the app, on the real browser engine: the desktop runner, headless, against the
service stand-in, whose pages it loads."""

import json
import os
import shutil
import subprocess
import sys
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
LOGGED_IN = (LOADED + "tap %s\nwait 1\n" % SIGN +
             "tap %s\ntext \"ana\"\ndone\ntap %s\ntext \"pw1\"\ndone\n" % (USERNAME_BOX, PASSWORD_BOX) +
             "tap %s\nsettle 20\nwait 2\nsettle 20\nwait 1\n" % LOGIN_BUTTON)
# A log-in from the sign lands on the profile: the back key comes back to the hub.
LOGIN = LOGGED_IN + "key back\nwait 1\n"
# The new-user log-in dialog's "Crear Tarvelo" and "¿Olvidaste tu contraseña?".
CREATE = "852 504"
FORGOT = "492 599"
# The stand-in's registration form on the outside page over the whole window.
FORM_USERNAME = "256 191"
FORM_PASSWORD = "256 304"
FORM_CREATE = "178 393"
# The profile's settings icon, the settings dialog's parental-control switch and the gate's three icons.
SETTINGS_ICON = "722 605"
PARENTAL_SWITCH = "862 329"
GATE_ICONS = ["502 399", "682 399", "862 399"]
COLOURS = ["amarillo", "verde", "rojo"]
NUMBERS = ["uno", "dos", "tres"]
# The world dragged to its far end, where the home's web hotspots are all on the window: each one's
# place there (clear of the others and of the credits tab) and the page it opens. The cinema has no door
# in the world.
FAR_END = "drag 1300 400 50 400 0.2\nwait 4\n" * 3
WEB_HOTSPOTS = {"music-videos": ("780 350", "/web/musica"), "videos": ("924 680", "/web/videos"),
                "second-playlist": ("1165 650", "/web/lista2"), "rocaflin-site": ("650 615", "/web/rocaflin")}


sys.path.insert(0, os.path.join(os.environ["TARVELO_SOURCE_DIR"], "tests", "support"))
from scenario_case import ScenarioCase  # noqa: E402
from scene_dump import classes, texts  # noqa: E402


class WebViewScenarioTest(ScenarioCase):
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
        with open(os.path.join(self.folder, "host.log"), encoding="utf-8") as f:
            self.assertNotIn(self.session_token(), f.read())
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


    def test_a_registration_from_the_login_dialog_lands_logged_in_as_the_new_user(self):
        self.run_scenario("register", LOADED + "tap %s\nwait 1\ntap %s\n" % (SIGN, CREATE) + SETTLED +
                          "screenshot register_form.png\ntap %s\ntext \"nuevo\"\ntap %s\ntext \"clave9\"\n"
                          % (FORM_USERNAME, FORM_PASSWORD) + "wait 1\nsettle 10\nscreenshot register_filled.png\n"
                          "tap %s\nwait 3\n" % FORM_CREATE + SETTLED + "dump returned.json\n"
                          "screenshot register_returned.png\ntap %s\n" % LOGIN_BUTTON + SETTLED + SETTLED +
                          "screenshot registered_profile.png\ndump registered.json\n")
        # The site's page came up over the app, as a browser would, and its form made the account.
        page = self.shot("register_form.png")
        self.assertColour(page, (600, 40), (0x7c, 0xc4, 0x43))
        self.shot("register_filled.png")
        opened = self.calls("openURL")[-1]["args"][0]
        self.assertIn("/inicio/registro.html?utm_source=app&utm_medium=registro&tarvelo_partner=app"
                      "&callback_url=mundotarvelo://register&user_properties=[\"username\",\"password\"]", opened)
        posts = [r for r in self.standin.requests() if r["method"] == "POST" and "/inicio/registro.html" in r["path"]]
        self.assertEqual(len(posts), 1)
        # Its return handed the name and password to the dialog (the log keeps the password out)...
        self.assertEqual([c["args"] for c in self.calls("nativeSetCredentialsAfterRegister")],
                         [["nuevo", "<hidden>"]])
        with open(os.path.join(self.folder, "host.log"), encoding="utf-8") as f:
            self.assertNotIn("clave9", f.read())
        returned = texts(self.dump("returned.json")["scene"])
        self.assertIn("nuevo", returned)
        self.assertIn("clave9", returned)  # the password box's own text; it shows dots
        self.shot("register_returned.png")
        # ...and one tap on "Iniciar sesión" logged the new user in.
        logins = [r for r in self.standin.requests() if r["path"].endswith("/gw")]
        self.assertEqual(len(logins), 1)
        import base64
        self.assertEqual(json.loads(base64.b64decode(logins[0]["body"])), {"username": "nuevo", "password": "clave9"})
        registered = self.dump("registered.json")["scene"]
        self.assertIn("ProfileScene", classes(registered))
        self.assertIn("nuevo", texts(registered))
        self.shot("registered_profile.png")

    def right_answer(self, dump):
        """The index of the icon the gate's question asks for."""
        questions = [t for t in texts(dump["scene"]) if t.startswith("Selecciona el ")]
        self.assertEqual(len(questions), 1)
        words = questions[0].split()
        return (COLOURS if words[2] == "color" else NUMBERS).index(words[3])

    def site_pages(self):
        return [r["path"] for r in self.standin.requests() if r["path"].startswith("/web/sitio/")]

    def test_the_parental_gate_comes_before_the_viewers_page(self):
        # The parental control switched on from the settings; it stays on in the runs that follow.
        self.run_scenario("gate_on", LOGGED_IN + "tap %s\nwait 1\ntap %s\nwait 1\ndump gate_on.json\n"
                          % (SETTINGS_ICON, PARENTAL_SWITCH))
        self.assertIn("Sí", texts(self.dump("gate_on.json")["notification"]) + texts(self.dump("gate_on.json")["scene"]))
        # Each run's first gate asks the same question: this run only looks at it.
        self.run_scenario("gate_look", "open web-page\nwait 2\n" + SETTLED + "screenshot gate_viewer.png\n"
                          "dump gate.json\n")
        gate = self.dump("gate.json")
        self.assertIn("ParentalControlDialog", classes(gate["scene"]))
        self.assertIn("NativeWebViewScene", classes(gate["scene"]))
        self.assertEqual(self.site_pages(), [])
        self.assertEqual(self.calls("fromNativeUpdateURL"), [])
        self.shot("gate_viewer.png")
        right = self.right_answer(gate)

        # A wrong answer: the failure message; closing it leaves the viewer and no page was ever asked for.
        self.run_scenario("gate_wrong", "open web-page\nwait 2\ntap %s\nwait 1\nscreenshot gate_wrong.png\n"
                          "key back\nwait 2\n" % GATE_ICONS[(right + 1) % 3] + SETTLED + "dump gate_failed.json\n")
        self.shot("gate_wrong.png")
        failed = self.dump("gate_failed.json")["scene"]
        self.assertNotIn("NativeWebViewScene", classes(failed))
        self.assertIn("HomeScene", classes(failed))
        self.assertEqual(self.site_pages(), [])
        self.assertEqual(self.calls("fromNativeUpdateURL"), [])

        # The right answer: the page loads under the bar.
        self.run_scenario("gate_right", "open web-page\nwait 2\ntap %s\nwait 1\n" % GATE_ICONS[right] + SETTLED +
                          "screenshot gate_passed.png\ndump gate_passed.json\n")
        passed = self.dump("gate_passed.json")["scene"]
        self.assertIn("NativeWebViewScene", classes(passed))
        self.assertNotIn("ParentalControlDialog", classes(passed))
        self.assertEqual(self.site_pages(), ["/web/sitio/"])
        self.assertColour(self.shot("gate_passed.png"), (600, 120), (0x7c, 0xc4, 0x43))

    def test_each_web_hotspot_opens_its_page_in_the_viewer_and_volver_returns_home(self):
        script = LOADED + FAR_END
        for name, (place, _) in WEB_HOTSPOTS.items():
            script += "tap %s\n" % place + SETTLED + "screenshot hotspot_%s.png\ndump hotspot_%s.json\n" % (
                name, name) + "tap %s\nwait 2\ndump back_%s.json\n" % (VOLVER, name)
        self.run_scenario("hotspots", script)
        pages = [r["path"] for r in self.standin.requests() if r["path"].startswith("/web/")]
        self.assertEqual(pages, [path for _, path in WEB_HOTSPOTS.values()])
        for name in WEB_HOTSPOTS:
            self.assertIn("NativeWebViewScene", classes(self.dump("hotspot_%s.json" % name)["scene"]), name)
            self.assertNotIn("CARGANDO...", texts(self.dump("hotspot_%s.json" % name)["scene"]), name)
            # The page's own green header under the app's bar.
            self.assertColour(self.shot("hotspot_%s.png" % name), (600, 120), (0x7c, 0xc4, 0x43))
            back = self.dump("back_%s.json" % name)["scene"]
            self.assertNotIn("NativeWebViewScene", classes(back), name)
            self.assertIn("HomeScene", classes(back), name)
        self.assertEqual(len(self.calls("removeWebView")), len(WEB_HOTSPOTS))

    def test_the_login_dialogs_password_link_opens_its_page_in_the_viewer(self):
        self.run_scenario("forgot", LOADED + "tap %s\nwait 1\ntap %s\nwait 1\n" % (SIGN, FORGOT) + SETTLED +
                          "screenshot forgot.png\ndump forgot.json\ntap %s\nwait 2\ndump back.json\n" % VOLVER)
        self.assertEqual(self.site_pages(), ["/web/sitio/inicio/modificar-password.html"])
        self.assertIn("NativeWebViewScene", classes(self.dump("forgot.json")["scene"]))
        self.assertColour(self.shot("forgot.png"), (600, 120), (0x7c, 0xc4, 0x43))
        back = self.dump("back.json")["scene"]
        self.assertNotIn("NativeWebViewScene", classes(back))
        self.assertIn("LoginDialog", classes(back))  # the dialog waits under the viewer

    def test_a_native_call_from_a_page_of_another_origin_is_ignored(self):
        # The editor's page sends the view on to the same page under another name of the host: another
        # origin than the online world's web base.
        self.standin.control("fault", {
            "method": "GET", "path": "/mmo/index.html?screen=Profile*", "status": 200,
            "headers": {"Content-Type": "text/html; charset=utf-8"},
            "body": "<!DOCTYPE html><script>location.replace('http://localhost:%d' + location.pathname +"
                    " location.search);</script>" % self.standin.port})
        self.run_scenario("other_origin", LOGIN + "open avatar-editor\n" + SETTLED + "wait 2\n" + SETTLED +
                          "screenshot other_origin.png\ntap 683 420\n" + SETTLED + "tap 1100 90\n" + SETTLED +
                          "dump other_origin.json\n")
        closes = [r["args"] for r in self.calls("nativeOnNativeCall") if r["args"][0] == "close"]
        self.assertEqual(len(closes), 1)
        self.assertTrue(closes[0][2].startswith("http://localhost:%d/mmo/" % self.standin.port), closes[0])
        # The page's "Listo" did not close the editor.
        self.assertIn("EditTarveloLayer", classes(self.dump("other_origin.json")["scene"]))
        self.assertColour(self.shot("other_origin.png"), (683, 470), (0xf7, 0xa5, 0x31))


if __name__ == "__main__":
    unittest.main()
