"""The home hub as a person sees it: the desktop runner, headless, against the service stand-in."""

import os
import unittest

from scenario_support import LOADED, ScenarioCase, nodes_of, nodes_of_name, texts


class HomeScenarioTest(ScenarioCase):
    def test_login_from_the_sign_then_automatic_login_at_the_next_start(self):
        # A login from the sign opens the profile; the back key comes back to the hub.
        self.run_scenario("login", self.login_script("pw1", "dump profile.json\n" + self.BACK_TO_HUB))
        self.assertIn("Usuario", texts(self.dump("dialog.json")["scene"]))
        self.assertEqual(len(nodes_of(self.dump("profile.json")["scene"], "ProfileScene")), 1)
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
        self.run_scenario("open", "open login\nwait 1\nscreenshot open_login.png\ndump open_login.json\n"
                                   "key back\nwait 1\ndump closed.json\n")
        shown = self.dump("open_login.json")
        self.assertIn("Usuario", texts(shown["scene"]))
        self.assertEqual(len(nodes_of(shown["scene"], "HomeScene")), 1)
        self.assertEqual(len(nodes_of(shown["scene"], "LoginDialog")), 1)
        self.assertTrue(os.path.getsize(os.path.join(self.folder, "open_login.png")) > 0)
        # The back key closes the dialog.
        self.assertEqual(nodes_of(self.dump("closed.json")["scene"], "LoginDialog"), [])

        # --open does the same before the first command.
        self.run_scenario("option", "wait 1\ndump option.json\n", data="data2", options=("--open", "login"))
        self.assertEqual(len(nodes_of(self.dump("option.json")["scene"], "LoginDialog")), 1)

    def test_a_portuguese_device_is_portuguese_in_storage_service_and_hotspots(self):
        self.run_scenario("pt", self.login_script("pw1", self.BACK_TO_HUB) + "dump pt.json\n", data="data_pt",
                          options=("--language", "pt"))
        logins = [r for r in self.standin.requests() if r["method"] == "POST" and r["path"].endswith("/api/gw")]
        self.assertTrue(logins)
        self.assertTrue(all(r["path"].startswith("/br/api/") for r in logins), logins)
        files = os.listdir(os.path.join(self.folder, "data_pt"))
        self.assertIn("app_data_pt", files)
        self.assertNotIn("app_data_es", files)
        # The radio is not offered in Portuguese: its hotspot is hidden on the home.
        radio = [n for n in nodes_of_name(self.dump("pt.json")["scene"], "radio")]
        self.assertTrue(radio)
        self.assertFalse(any(n["visible"] for n in radio))
        self.assertEqual(self.session_label(self.dump("pt.json")), "ana")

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
