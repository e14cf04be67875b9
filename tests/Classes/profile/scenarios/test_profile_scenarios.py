"""The profile, the settings and the parental gate as a person sees them: the desktop runner, headless,
against the service stand-in. Screenshots are kept in TARVELO_SCREENSHOTS."""

import json
import os
import shutil
import subprocess
import sys
import unittest
import urllib.request

RUNNER = os.environ["TARVELO_RUNNER"]
SOURCE_DIR = os.environ["TARVELO_SOURCE_DIR"]
SCREENSHOTS = os.environ.get("TARVELO_SCREENSHOTS", "")

# Window pixels (1365 x 768, origin top left): the home's sign and the login dialog, then the profile,
# the settings dialog and the gate's three answers.
SIGN = "1000 680"
USERNAME_BOX = "490 245"
PASSWORD_BOX = "490 380"
LOGIN_BUTTON = "490 500"
AVATAR = "293 330"
EDIT = "293 560"
SETTINGS_ICON = "722 605"
LOGOUT = "906 724"
TOGGLE = "862 329"
SYNC = "682 430"
GATE_ICONS = ["502 399", "682 399", "862 399"]
LOADED = "wait 12\n"
LOGIN = (LOADED + "tap %s\nwait 1\n" % SIGN +
         "tap %s\ntext \"ana\"\ndone\ntap %s\ntext \"pw1\"\ndone\n" % (USERNAME_BOX, PASSWORD_BOX) +
         "tap %s\nsettle 20\nwait 2\nsettle 20\nwait 1\n" % LOGIN_BUTTON)
# The avatar card's page as the host reports it.
CARD_LOADED = "host nativeOnBeginLoad\nwait 1\nhost nativeOnEndLoad true\nwait 1\n"
COLOURS = ["amarillo", "verde", "rojo"]
NUMBERS = ["uno", "dos", "tres"]


def walk(node, visible=True):
    """Every node with whether it and all its parents are visible."""
    shown = visible and node.get("visible", True)
    yield node, shown
    for child in node.get("children", []):
        yield from walk(child, shown)


def shown_texts(dump):
    found = []
    for part in ("scene", "notification"):
        found += [n["text"] for n, shown in walk(dump[part]) if shown and n.get("text")]
    return found


def shown_sprites(dump):
    return [n["name"] for n, shown in walk(dump["scene"]) if shown and n.get("class") == "LHSprite"]


def nodes_of(dump, cls):
    return [n for n, _ in walk(dump["scene"]) if n.get("class") == cls]


sys.path.insert(0, os.path.join(os.environ["TARVELO_SOURCE_DIR"], "tests", "support"))
from scenario_case import ScenarioCase  # noqa: E402


# Pages on the browser engine take real time to load and to draw.
EDITOR_SETTLED = "wait 2\nsettle 15\nwait 1\nsettle 15\n"


class ProfileScenarioTest(ScenarioCase):
    def run_scenario(self, name, script, data="data"):
        path = os.path.join(self.folder, name + ".scn")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script + "quit\n")
        result = subprocess.run(
            [RUNNER, "--headless", "--data", os.path.join(self.folder, data), "--settings", self.standin.settings,
             "--script", path, "--host-log", os.path.join(self.folder, name + ".host.log")],
            cwd=self.folder, capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result

    def dump(self, name):
        with open(os.path.join(self.folder, name), encoding="utf-8") as f:
            return json.load(f)

    def keep(self, picture):
        path = os.path.join(self.folder, picture)
        self.assertTrue(os.path.getsize(path) > 0)
        if SCREENSHOTS:
            shutil.copy(path, os.path.join(SCREENSHOTS, picture))

    def monetization_reports(self):
        return [r for r in self.standin.requests() if r["method"] == "PUT" and "/monetizations" in r["path"]]

    def right_answer(self, dump):
        """The index of the icon the gate's question asks for."""
        questions = [t for t in shown_texts(dump) if t.startswith("Selecciona el ")]
        self.assertEqual(len(questions), 1)
        words = questions[0].split()
        names = COLOURS if words[2] == "color" else NUMBERS
        return names.index(words[3])

    def test_the_anonymous_profile_shows_the_anonymous_avatar_and_tapping_it_opens_the_login(self):
        self.run_scenario("anonymous", "open profile\nwait 1\nscreenshot anonymous_profile.png\n"
                          "dump anonymous.json\ntap %s\nwait 1\ndump login.json\nkey back\nwait 1\n"
                          "open settings\nwait 1\nscreenshot anonymous_settings.png\ndump settings.json\n" % AVATAR)
        shown = self.dump("anonymous.json")
        self.assertEqual(len(nodes_of(shown, "ProfileScene")), 1)
        texts = shown_texts(shown)
        for text in ("Mi Perfil", "Invitado", "0"):
            self.assertIn(text, texts)
        self.assertIn("icono_amigos_1", shown_sprites(shown))
        # No edit button, no log-out and no settings for the anonymous user.
        for text in ("Editar", "Cerrar sesión"):
            self.assertNotIn(text, texts)
        self.assertNotIn("icono_settings_1", shown_sprites(shown))
        self.keep("anonymous_profile.png")
        self.assertEqual(len(nodes_of(self.dump("login.json"), "LoginDialog")), 1)
        # The settings open over the profile; the anonymous user can press "Sincronizar" too.
        settings = self.dump("settings.json")
        self.assertEqual(len(nodes_of(settings, "SettingsDialog")), 1)
        self.assertIn("Sincronizar", shown_texts(settings))
        self.assertEqual(len(nodes_of(settings, "ProfileScene")), 1)
        self.keep("anonymous_settings.png")

    def test_a_users_profile_the_avatar_editor_and_a_logout_that_synchronises_first(self):
        # The same log-in without the log-out, to count what a log-in sends by itself.
        self.run_scenario("login_only", LOGIN, data="other")
        after_login = len(self.monetization_reports())

        # A log-in from the sign lands on the profile.
        result = self.run_scenario("user", LOGIN + CARD_LOADED + "screenshot user_profile.png\ndump user.json\n"
                                   "tap %s\n" % EDIT + EDITOR_SETTLED + "screenshot editor.png\ndump editor.json\n"
                                   # The avatar recoloured by a tap, then "Listo" closes the editor with changes.
                                   "tap 683 420\n" + EDITOR_SETTLED + "tap 1100 90\n" + EDITOR_SETTLED +
                                   "dump editor_closed.json\ntap %s\nsettle 20\nwait 2\nsettle 20\nwait 1\n"
                                   "screenshot after_logout.png\ndump after_logout.json\n" % LOGOUT)
        shown = self.dump("user.json")
        self.assertEqual(len(nodes_of(shown, "ProfileScene")), 1)
        texts = shown_texts(shown)
        for text in ("ana", "35", "Editar", "Cerrar sesión"):
            self.assertIn(text, texts)
        self.assertIn("icono_settings_1", shown_sprites(shown))
        with open(os.path.join(self.folder, "user.host.log"), encoding="utf-8") as f:
            self.assertIn("screen=AvatarCard", f.read())
        self.keep("user_profile.png")

        # The editor opens over the profile and, closed with changes, the profile loads the card again.
        self.assertEqual(len(nodes_of(self.dump("editor.json"), "EditTarveloLayer")), 1)
        closed = self.dump("editor_closed.json")
        self.assertEqual(nodes_of(closed, "EditTarveloLayer"), [])
        self.assertEqual(len(nodes_of(closed, "ProfileScene")), 1)
        with open(os.path.join(self.folder, "user.host.log"), encoding="utf-8") as f:
            self.assertGreaterEqual(f.read().count("screen=AvatarCard"), 2)
        self.keep("editor.png")

        # Logging out runs the user's last synchronisation and goes home as the anonymous user.
        self.assertEqual(len(self.monetization_reports()) - after_login, after_login + 1)
        home = self.dump("after_logout.json")
        self.assertEqual(nodes_of(home, "ProfileScene"), [])
        labels = nodes_of(home, "ParallaxSessionLabel")
        self.assertEqual(len(labels), 1)
        self.assertEqual(labels[0]["text"], "INICIAR SESIÓN")
        self.keep("after_logout.png")

    def test_each_setting_stays_set_after_a_restart_and_the_gate_guards_switching_it_off(self):
        open_settings = "open profile\nwait 1\ntap %s\nwait 1\n" % SETTINGS_ICON
        # Switched on at once; the setting survives a restart. "Sincronizar" runs one more synchronisation.
        self.run_scenario("on", LOGIN + "tap %s\nwait 1\ntap %s\nwait 1\nscreenshot settings.png\ndump on.json\n"
                          "tap %s\nsettle 20\nwait 2\nsettle 20\nwait 1\ndump synced.json\n" % (SETTINGS_ICON, TOGGLE, SYNC))
        self.assertIn("Sí", shown_texts(self.dump("on.json")))
        self.keep("settings.png")
        synced = self.dump("synced.json")
        self.assertEqual(len(nodes_of(synced, "SettingsDialog")), 1)
        self.assertNotIn("Oops! Ocurrió un error en la sincronización de los datos.", shown_texts(synced))
        # One for the log-in, one for the button.
        self.assertEqual(len(self.monetization_reports()), 2)

        # After the restart: still on. Switching it off asks the gate; this run only looks at it.
        asks = open_settings + "dump restart.json\ntap %s\nwait 1\n" % TOGGLE
        self.run_scenario("look", asks + "screenshot gate.png\ndump gate.json\n")
        restart = self.dump("restart.json")
        self.assertIn("Sí", shown_texts(restart))
        self.assertNotIn("No", shown_texts(restart))
        self.keep("gate.png")
        first = self.right_answer(self.dump("gate.json"))

        # A wrong answer: the failure message; closing it closes the gate and the setting stays on.
        wrong = asks + "tap %s\nwait 1\nscreenshot gate_failed.png\ndump failed.json\nkey back\nwait 1\n" % (
            GATE_ICONS[(first + 1) % 3])
        before = len(self.standin.requests())
        self.run_scenario("wrong", wrong + "dump after_wrong.json\ntap %s\nwait 1\ndump gate2.json\n" % TOGGLE)
        self.assertIn("Oops, no pasaste la prueba.", shown_texts(self.dump("failed.json")))
        self.keep("gate_failed.png")
        after_wrong = self.dump("after_wrong.json")
        self.assertEqual(nodes_of(after_wrong, "ParentalControlDialog"), [])
        self.assertIn("Sí", shown_texts(after_wrong))
        # The second gate asks afresh.
        second = self.right_answer(self.dump("gate2.json"))

        # The right answer switches it off, and off it stays after the next restart.
        self.run_scenario("right", wrong + "tap %s\nwait 1\ntap %s\nwait 1\nscreenshot gate_passed.png\n"
                          "dump passed.json\n" % (TOGGLE, GATE_ICONS[second]))
        passed = self.dump("passed.json")
        self.assertEqual(nodes_of(passed, "ParentalControlDialog"), [])
        self.assertIn("No", shown_texts(passed))
        self.keep("gate_passed.png")
        self.run_scenario("off", open_settings + "dump off.json\n")
        self.assertIn("No", shown_texts(self.dump("off.json")))
        self.assertNotIn("Sí", shown_texts(self.dump("off.json")))


if __name__ == "__main__":
    unittest.main()
