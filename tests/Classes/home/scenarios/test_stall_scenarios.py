"""A service that accepts a request and then never answers: each kind of request gives up at its time limit
like a lost connection, and the screen waiting on it says so instead of loading for ever. The runner caps
every transfer at two seconds (--request-limit), so the limits show in seconds rather than minutes."""

import time
import unittest

from scenario_support import LOADED, ScenarioCase, nodes_of, texts

LIMIT = ("--request-limit", "2")
LOGIN_ERROR = "Oops, hubo un error. Intenta nuevamente."
CATALOGUE_ERROR = "¡Ups! Hubo un problema con el catálogo exclusivo. Vuelve a intentarlo más tarde."
# The catalogue and its pictures: several requests with drawing-thread steps in between.
CATALOGUE = "open catalogue\n" + "settle 20\nwait 1\n" * 4 + "dump after.json\n"


def shown_named(node, name, visible=True):
    """The nodes called `name` that show: they and all their parents are visible."""
    shown = visible and node.get("visible", True)
    found = [node] if shown and node.get("name") == name else []
    for child in node.get("children", []):
        found += shown_named(child, name, shown)
    return found


class StalledRequestTest(ScenarioCase):
    def shown(self, dump):
        return texts(dump["scene"]) + texts(dump["notification"])

    def assert_nothing_loading(self, dump):
        self.assertEqual(nodes_of(dump["notification"], "LoadingLayer"), [])
        self.assertFalse([t for t in self.shown(dump) if t.startswith("Cargando")])

    def item_pictures(self, dump):
        # The item pictures are the 160-pixel drawings fitted to the cell (280 - 50 points a side).
        return [n for n in nodes_of(dump["scene"], "ImageNode")
                if abs(n["bounds"]["w"] - 230) < 2 and abs(n["bounds"]["h"] - 230) < 2]

    def test_each_stalled_request_fails_at_its_limit_and_the_screen_says_so(self):
        # (name, method, path, what the child does, what the screen shows afterwards)
        cases = [
            ("log-in", "POST", "/es/api/gw", self.login_script("pw1"),
             lambda after: (self.assertIn(LOGIN_ERROR, self.shown(after)),
                            self.assertEqual(self.session_label(after), "INICIAR SESIÓN"))),
            # Without the cloud key (or the gem report) the log-in still ends: the profile opens.
            ("cloud key", "GET", "/es/api/auth/cloudfolder/read", self.login_script("pw1"),
             lambda after: self.assertEqual(len(nodes_of(after["scene"], "ProfileScene")), 1)),
            ("gem report", "PUT", "/es/api/profiles/me/monetizations", self.login_script("pw1"),
             lambda after: self.assertEqual(len(nodes_of(after["scene"], "ProfileScene")), 1)),
            ("catalogue", "GET", "/es/api/catalogs/app", LOADED + CATALOGUE,
             lambda after: self.assertIn(CATALOGUE_ERROR, self.shown(after))),
            # One picture stalls: the others show, and its cell stops turning its spinner.
            ("picture", "GET", "/img/catalog/1234.png", LOADED + CATALOGUE,
             lambda after: (self.assertEqual(len(self.item_pictures(after)), 2),
                            self.assertEqual(shown_named(after["scene"], "modular_loading"), []))),
        ]
        for name, method, path, script, check in cases:
            with self.subTest(name):
                data = "data_" + name.replace(" ", "_")
                self.standin.control("fault", {"method": method, "path": path, "stall": True, "times": -1})
                start = time.monotonic()
                self.run_scenario(data, script, data=data, options=LIMIT)
                # The stall was met, and given up on well before the request's own limit.
                self.assertTrue([r for r in self.standin.requests() if r["path"].split("?")[0] == path])
                self.assertLess(time.monotonic() - start, 30)
                after = self.dump("after.json")
                self.assert_nothing_loading(after)
                check(after)
                self.standin.control("reset", {})


if __name__ == "__main__":
    unittest.main()
