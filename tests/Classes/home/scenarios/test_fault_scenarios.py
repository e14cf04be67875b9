"""Log-ins against a service that fails in every way a network can: the app stays usable, says so, and its
databases stay sound."""

import base64
import json
import os
import sqlite3
import urllib.request
import unittest

from scenario_support import ScenarioCase, texts

LOGIN_ERROR = "Oops, hubo un error. Intenta nuevamente."


class LoginFaultTest(ScenarioCase):
    def fault(self, spec):
        request = urllib.request.Request(
            "http://127.0.0.1:%d/__control/fault" % self.standin.port, data=json.dumps(spec).encode(),
            headers={"Content-Type": "application/json"}, method="POST")
        with urllib.request.urlopen(request, timeout=10) as answer:
            self.assertEqual(answer.status, 200)

    def databases_sound(self, data):
        folder = os.path.join(self.folder, data)
        names = [n for n in os.listdir(folder) if n.startswith("app_data_") or n.endswith("_data")]
        self.assertIn("app_data_es", names)
        for name in names:
            if name.endswith(".bad"):
                continue
            with sqlite3.connect(os.path.join(folder, name)) as db:
                self.assertEqual(db.execute("pragma integrity_check").fetchone()[0], "ok", name)

    def test_every_failure_of_the_login_answer_is_an_error_and_the_next_login_works(self):
        login = {"method": "POST", "path": "/es/api/gw"}
        cases = [
            ("server error", dict(login, status=500, body='{"error":"boom"}')),
            ("malformed", dict(login, status=200, body='{"accessToken": "t", "profile": [[[')),
            ("deeply nested", dict(login, status=200, body="[" * 100000 + "]" * 100000)),
            ("not json", dict(login, status=200, bodyBase64=base64.b64encode(bytes(range(256)) * 64).decode())),
            ("oversized", dict(login, status=200, body='{"x":"' + "y" * (4 << 20) + '"}')),
            ("dropped", dict(login, drop=True)),
        ]
        for name, spec in cases:
            with self.subTest(name):
                data = "data_" + name.replace(" ", "_")
                self.fault(spec)
                self.run_scenario(name.replace(" ", "_"), self.login_script("pw1"), data=data)
                after = self.dump("after.json")
                shown = texts(after["scene"]) + texts(after["notification"])
                self.assertIn(LOGIN_ERROR, shown)
                self.assertEqual(self.session_label(after), "INICIAR SESIÓN")
                self.databases_sound(data)
                # The fault was used up: the same device logs in now.
                self.run_scenario("again", self.login_script("pw1"), data=data)
                self.assertEqual(self.session_label(self.dump("after.json")), "ana")
                self.databases_sound(data)


if __name__ == "__main__":
    unittest.main()
