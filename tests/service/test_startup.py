import json
import os
import signal
import subprocess
import sys
import unittest

from standin_fixture import SCRIPT, Standin, StandinTestCase, signed_headers


class StartupTest(unittest.TestCase):
    def test_writes_settings_pointing_at_itself(self):
        standin = Standin()
        self.addCleanup(standin.stop)
        path = os.path.join(standin.tmp, "settings.json")
        other = Standin(["--write-settings", path])
        self.addCleanup(other.stop)
        with open(path) as handle:
            settings = json.load(handle)
        self.assertEqual(settings["apiBaseUrl"], other.base + "/es/api")
        self.assertEqual(settings["apiBaseUrlBr"], other.base + "/br/api")
        self.assertEqual(settings["mmoBaseUrl"], other.base + "/mmo")
        self.assertEqual(settings["accessKeyId"], "AKIDTEST0123456789AB")
        self.assertEqual(settings["signingSecret"], "c2VjcmV0LXNpZ25pbmcta2V5LWZvci10ZXN0cw==")
        # Every address points at this instance and answers there.
        for key, value in settings.items():
            if key.endswith("Url") or key.endswith("Environment"):
                with self.subTest(key=key):
                    self.assertTrue(value.startswith(other.base + "/"), value)
        for key, suffix in [("webSiteUrl", "/inicio/registro.html"), ("blogUrl", ""), ("newsBaseUrl", "latam/novedades.json"),
                            ("newspaperUrl", ""), ("mmoBaseUrl", "/index.html?screen=Home&time=1")]:
            with self.subTest(key=key):
                self.assertEqual(other.request("GET", (settings[key] + suffix)[len(other.base):])[0], 200)

    def test_stops_on_stdin_eof_and_on_sigterm(self):
        for stop in ("eof", "term"):
            with self.subTest(stop=stop):
                standin = Standin()
                self.addCleanup(standin.stop)
                if stop == "eof":
                    standin.process.stdin.close()
                else:
                    standin.process.send_signal(signal.SIGTERM)
                self.assertEqual(standin.process.wait(10), 0)

    def test_config_overrides_credentials(self):
        standin = Standin()
        self.addCleanup(standin.stop)
        config = os.path.join(standin.tmp, "config.json")
        with open(config, "w") as handle:
            json.dump({"accessKeyId": "AKIDOTHER00000000000", "signingSecret": "b3RoZXI="}, handle)
        other = Standin(["--config", config])
        self.addCleanup(other.stop)
        body = b'{"password":"pw1","username":"ana"}\n'
        status, _, _ = other.request("POST", "/es/api/gw", body, signed_headers("POST"))
        self.assertEqual(status, 401)
        status, _, _ = other.request("POST", "/es/api/gw", body, signed_headers(
            "POST", key_id="AKIDOTHER00000000000", secret="b3RoZXI="))
        self.assertEqual(status, 200)

    def test_bad_config_is_a_clear_error(self):
        result = subprocess.run([sys.executable, SCRIPT, "--port", "0", "--data", "/nonexistent-unused",
                                 "--config", "/nonexistent/config.json"],
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(b"cannot read --config", result.stderr)
        self.assertEqual(result.stdout, b"")


class SignatureTest(StandinTestCase):
    def test_signature_vectors_from_the_app(self):
        vectors = {
            "GET": "NzgwY2M2YmYwY2I4NTdiMDhiMGNlMjBjYzJhZjQ1OWFhYzI0MDRmZmQ4MGFkMDM0MDMwNmExYzBjNzMyZjMzNg==",
            "POST": "ODcxNDI3MmQ1ZTY1OTUwYTNjZDg5ZWJlN2RiMGUwZTM1Mjk1ZjJkNTVkOTUzMjc2OWU4NmI0ZGU0ZGYyNWZkMw==",
            "PUT": "Yjc4MDZkYjlkYWJmZDQwYmQ5YWU4YjE3M2VkM2FiYTY0ZTFiMmY5MGM0ODY1NjIzMWZhMWYzOTMwMzYyZDcwMw==",
            "DELETE": "MDQ3M2JkMjBkMzkwYzI0NjZkNDk5MDVlNTU2OGQxYmMxMDllNWMzZjM0MTFmMWU5YmE0NzdkMDBmODBiZWFkNA==",
        }
        sys.path.insert(0, os.path.dirname(SCRIPT))
        from standin import signing
        for method, expected in vectors.items():
            with self.subTest(method=method):
                self.assertEqual(signing.expected_signature(
                    "c2VjcmV0LXNpZ25pbmcta2V5LWZvci10ZXN0cw==", method, "AKIDTEST0123456789AB",
                    "2015/03/07 18:05:09"), expected)

    def test_rejects_missing_or_wrong_signature(self):
        body = b'{"password":"pw1","username":"ana"}\n'
        good = signed_headers("POST")
        cases = {
            "none": {},
            "no timestamp": {k: v for k, v in good.items() if k != "X-Timestamp"},
            "signed for another method": signed_headers("GET"),
            "other key id": dict(good, **{"X-AccessKey": "AKIDTEST0123456789AC"}),
            "other timestamp": dict(good, **{"X-Timestamp": "2015/03/07 18:05:10"}),
            "malformed timestamp": signed_headers("POST", stamp="yesterday"),
            "wrong secret": signed_headers("POST", secret="not-the-secret"),
            "upper-case hex": dict(good, **{"X-Signature": "ODcxNDI3MkQ1RTY1OTUwQTNDRDg5RUJFN0RCMEUwRTM1Mjk1RjJENTVEOTUzMjc2OUU4NkI0REU0REYyNUZEMw=="}),
        }
        for name, headers in cases.items():
            with self.subTest(case=name):
                status, _, data = self.standin.request("POST", "/es/api/gw", body, headers)
                self.assertEqual(status, 401, data)
                self.assertIn("error", json.loads(data))
        status, _, _ = self.standin.request("POST", "/es/api/gw", body, good)
        self.assertEqual(status, 200)


if __name__ == "__main__":
    unittest.main()
