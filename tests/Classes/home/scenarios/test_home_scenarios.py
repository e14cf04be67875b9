"""The home hub as a person sees it: the desktop runner, headless, against the service stand-in."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

RUNNER = os.environ["TARVELO_RUNNER"]
SOURCE_DIR = os.environ["TARVELO_SOURCE_DIR"]

# Window pixels (1365 x 768, origin top left) of the home's sign and of the login dialog's parts.
SIGN = "1000 680"
USERNAME_BOX = "490 245"
PASSWORD_BOX = "490 380"
LOGIN_BUTTON = "490 500"
LOADED = "wait 12\n"  # the loading screen has risen away and the world takes touches


def texts(node):
    found = []
    if node.get("text"):
        found.append(node["text"])
    for child in node.get("children", []):
        found.extend(texts(child))
    return found


def nodes_of(node, cls):
    found = [node] if node.get("class") == cls else []
    for child in node.get("children", []):
        found.extend(nodes_of(child, cls))
    return found


class StandIn:
    def __init__(self, folder):
        self.settings = os.path.join(folder, "settings.json")
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(SOURCE_DIR, "service", "tarvelo_service.py"), "--port", "0",
             "--data", os.path.join(folder, "service"), "--write-settings", self.settings],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if not line.startswith("LISTENING "):
            raise RuntimeError("the stand-in did not start: " + line)
        self.port = int(line.split()[1])

    def control(self, call, body):
        import urllib.request
        request = urllib.request.Request("http://127.0.0.1:%d/__control/%s" % (self.port, call),
                                         data=json.dumps(body).encode("utf-8"), method="POST")
        with urllib.request.urlopen(request, timeout=10) as r:
            return json.load(r)

    def requests(self):
        import urllib.request
        with urllib.request.urlopen("http://127.0.0.1:%d/__control/requests" % self.port, timeout=10) as r:
            return json.load(r)

    def stop(self):
        self.process.stdin.close()
        self.process.wait(10)
        self.process.stdout.close()


class HomeScenarioTest(unittest.TestCase):
    def setUp(self):
        self.folder_holder = tempfile.TemporaryDirectory()
        self.folder = self.folder_holder.name
        self.standin = StandIn(self.folder)
        # No news: their pictures would open over the hub at the first start.
        self.standin.control("news", [])

    def tearDown(self):
        self.standin.stop()
        self.folder_holder.cleanup()

    def run_scenario(self, name, script, data="data", options=()):
        path = os.path.join(self.folder, name + ".scn")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script)
        result = subprocess.run(
            [RUNNER, "--headless", "--data", os.path.join(self.folder, data), "--settings",
             self.standin.settings, "--script", path, *options],
            cwd=self.folder, capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result

    def dump(self, name):
        with open(os.path.join(self.folder, name), encoding="utf-8") as f:
            return json.load(f)

    def login_script(self, password):
        return (LOADED + "tap %s\nwait 1\ndump dialog.json\n" % SIGN +
                "tap %s\ntext \"ana\"\ndone\ntap %s\ntext \"%s\"\ndone\n" % (USERNAME_BOX, PASSWORD_BOX, password) +
                "tap %s\nsettle 20\nwait 2\nsettle 20\nwait 1\n" % LOGIN_BUTTON +
                "dump after.json\nscreenshot after.png\n")

    def session_label(self, dump):
        labels = nodes_of(dump["scene"], "ParallaxSessionLabel")
        self.assertEqual(len(labels), 1)
        return labels[0]["text"]

    def test_login_from_the_sign_then_automatic_login_at_the_next_start(self):
        self.run_scenario("login", self.login_script("pw1"))
        self.assertIn("Usuario", texts(self.dump("dialog.json")["scene"]))
        self.assertEqual(self.session_label(self.dump("after.json")), "ana")
        self.assertTrue(os.path.getsize(os.path.join(self.folder, "after.png")) > 0)

        before = len(self.standin.requests())
        self.run_scenario("restart", LOADED + "settle 20\nwait 2\nsettle 20\nwait 1\ndump restart.json\n")
        logins = [r for r in self.standin.requests()[before:] if r["method"] == "POST" and r["path"] == "/es/api/gw"]
        self.assertEqual(len(logins), 1)
        self.assertEqual(self.session_label(self.dump("restart.json")), "ana")

    def test_failed_login_shows_the_error_and_keeps_the_anonymous_session(self):
        self.run_scenario("wrong", self.login_script("wrong"))
        after = self.dump("after.json")
        shown = texts(after["scene"]) + texts(after["notification"])
        self.assertIn("Oops, hubo un error. Intenta nuevamente.", shown)
        self.assertEqual(self.session_label(after), "INICIAR SESIÓN")

    def test_open_login_shows_the_login_dialog_over_the_home(self):
        # No wait first: `open` itself waits for the home's session.
        result = self.run_scenario("open", "open login\nwait 1\nscreenshot open_login.png\ndump open_login.json\n"
                                   "open tools\nkey back\nwait 1\ndump closed.json\n")
        shown = self.dump("open_login.json")
        self.assertIn("Usuario", texts(shown["scene"]))
        self.assertEqual(len(nodes_of(shown["scene"], "HomeScene")), 1)
        self.assertEqual(len(nodes_of(shown["scene"], "LoginDialog")), 1)
        self.assertTrue(os.path.getsize(os.path.join(self.folder, "open_login.png")) > 0)
        # A screen still to come is reported and the run goes on; the back key closes the dialog.
        self.assertIn("not available: tools", result.stdout)
        self.assertEqual(nodes_of(self.dump("closed.json")["scene"], "LoginDialog"), [])

        # --open does the same before the first command.
        self.run_scenario("option", "wait 1\ndump option.json\n", data="data2", options=("--open", "login"))
        self.assertEqual(len(nodes_of(self.dump("option.json")["scene"], "LoginDialog")), 1)

    def test_drag_moves_the_world_and_its_glide_stops_at_the_edge(self):
        self.run_scenario("drag", LOADED + "dump start.json\n"
                          "drag 900 400 500 400 0.3\nwait 3\ndump moved.json\n"
                          "drag 1300 400 50 400 0.2\nwait 4\ndrag 1300 400 50 400 0.2\nwait 4\ndump far.json\n"
                          "drag 1300 400 50 400 0.2\nwait 4\ndump farther.json\n")

        def sign_x(name):
            return nodes_of(self.dump(name)["scene"], "ParallaxSessionLabel")[0]["bounds"]["x"]

        self.assertLess(sign_x("moved.json"), sign_x("start.json") - 100)
        self.assertLess(sign_x("far.json"), sign_x("moved.json"))
        # At the end of the world more dragging and gliding move nothing.
        self.assertAlmostEqual(sign_x("farther.json"), sign_x("far.json"), places=1)


if __name__ == "__main__":
    unittest.main()
