"""Log-ins against a service that fails in every way a network can: the app stays usable, says so, and its
databases stay sound."""

import base64
import json
import os
import signal
import sqlite3
import subprocess
import time
import urllib.parse
import urllib.request
import unittest

from scenario_support import LOADED, RUNNER, ScenarioCase, delete_note_here, edit_note_here, texts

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
                self.run_scenario("again", self.login_script("pw1", self.BACK_TO_HUB), data=data)
                self.assertEqual(self.session_label(self.dump("after.json")), "ana")
                self.databases_sound(data)


class SyncKillTest(ScenarioCase):
    """The runner killed (SIGKILL) while each step of a synchronisation is on its way, then started again."""

    NOTE = "usernote_1425751509"
    COMIC = "usercomic_1425751600"

    def control(self, path, spec=None):
        request = urllib.request.Request(
            "http://127.0.0.1:%d/__control/%s" % (self.standin.port, path),
            data=json.dumps(spec or {}).encode(), headers={"Content-Type": "application/json"}, method="POST")
        with urllib.request.urlopen(request, timeout=10) as answer:
            self.assertEqual(answer.status, 200)

    def service_db(self):
        return sqlite3.connect(os.path.join(self.folder, "service", "service.sqlite"), timeout=10)

    def cloud_key(self):
        with self.service_db() as db:
            return db.execute("SELECT cloud_key FROM users WHERE username = 'ana'").fetchone()[0]

    def change_in_cloud(self, name, data):
        """The file changed on another device: newer than anything this device has seen."""
        with self.service_db() as db:
            latest = db.execute("SELECT COALESCE(MAX(last_update), 0) FROM cloud_files").fetchone()[0]
            db.execute("INSERT INTO cloud_files VALUES (?,?,?,?) ON CONFLICT(cloud_key, name) DO UPDATE SET "
                       "data = excluded.data, last_update = excluded.last_update",
                       (self.cloud_key(), name, data, max(latest + 1000, int(time.time() * 1000))))

    def local_rows(self, table):
        with sqlite3.connect(os.path.join(self.folder, "data", "ana_data")) as db:
            self.assertEqual(db.execute("pragma integrity_check").fetchone()[0], "ok")
            return db.execute("SELECT created, data FROM %s ORDER BY created" % table).fetchall()

    def kill_while(self, path, method=None, held=0):
        """Starts the runner (it logs ana in by itself), stalls the request to `path`, and kills it there.
        With `held` the request is held that many seconds instead and then served as usual: the service
        does its part after the runner is gone."""
        fault = {"delay": held, "pass": True} if held else {"stall": True, "times": -1}
        # The log starts empty, so that only this run's request to `path` counts as met.
        self.control("reset")
        self.control("fault", dict(fault, path=path, method=method))
        script = os.path.join(self.folder, "kill.scn")
        with open(script, "w", encoding="utf-8") as f:
            # Real-time frames after the settle: on a loaded machine the log-in can settle before the
            # synchronisation that follows it has sent the request this waits for.
            f.write(LOADED + "settle 60\nrealtime 60\n")
        runner = subprocess.Popen([RUNNER, "--headless", "--data", os.path.join(self.folder, "data"), "--settings",
                                   self.standin.settings, "--script", script], cwd=self.folder,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.time() + 60
            seen = False
            while time.time() < deadline and not seen:
                seen = any(r["path"].split("?")[0].startswith(path.rstrip("*")) and method in (None, r["method"])
                           for r in self.standin.requests())
                time.sleep(0 if seen else 0.1)
            self.assertIsNone(runner.poll(), "the runner ended before the request")
            self.assertTrue(seen, "the runner never sent the request")
            runner.send_signal(signal.SIGKILL)
            runner.wait(10)
        finally:
            if runner.poll() is None:
                runner.kill()
                runner.wait(10)
        # A reset would release a held request without serving it.
        time.sleep(held + 0.5 if held else 0)
        self.control("reset")

    def sync_rows(self):
        with sqlite3.connect(os.path.join(self.folder, "data", "ana_data")) as db:
            return sorted(db.execute("SELECT syncName, syncDate, deleteFlag FROM synchronization_info"))

    def cloud_files(self):
        with self.service_db() as db:
            return sorted(db.execute("SELECT name, last_update FROM cloud_files WHERE cloud_key = ?",
                                     (self.cloud_key(),)))

    def cloud_text(self, name):
        """The file's text as the app stored it (uploads are percent-encoded), None without the file."""
        with self.service_db() as db:
            row = db.execute("SELECT data FROM cloud_files WHERE cloud_key = ? AND name = ?",
                             (self.cloud_key(), name)).fetchone()
        return None if row is None else urllib.parse.unquote(bytes(row[0]).decode())

    def sync_again(self):
        self.run_scenario("again", LOADED + "settle 30\nwait 2\nsettle 30\nwait 1\ndump again.json\n")

    def test_a_kill_in_each_step_of_a_synchronisation_loses_and_duplicates_nothing(self):
        self.change_in_cloud(self.NOTE, b"nota uno")
        self.change_in_cloud(self.COMIC, b'{"version":2}')
        self.run_scenario("login", self.login_script("pw1"))
        self.assertEqual(self.local_rows("user_notes"), [(1425751509, "nota uno")])
        key = self.cloud_key()
        steps = [
            ("cloud key", "/es/api/auth/cloudfolder/read"),
            ("gem report", "/es/api/profiles/me/monetizations"),
            ("listing", "/es/api/appsettings/%s" % key),
            ("download", "/es/api/appsettings/%s/%s" % (key, self.NOTE)),
        ]
        for number, (step, path) in enumerate(steps, start=2):
            with self.subTest(step):
                edited = ("nota %d" % number).encode()
                self.change_in_cloud(self.NOTE, edited)
                self.kill_while(path)
                self.sync_again()
                self.assertEqual(self.local_rows("user_notes"), [(1425751509, edited.decode())])
                self.assertEqual(len(self.local_rows("user_comics")), 1)
                with self.service_db() as db:
                    names = sorted(r[0] for r in db.execute("SELECT name FROM cloud_files WHERE cloud_key = ?",
                                                            (key,)))
                self.assertEqual(names, sorted([self.NOTE, self.COMIC]))

    def test_a_kill_during_an_upload_or_a_delete_loses_duplicates_and_brings_back_nothing(self):
        self.change_in_cloud(self.NOTE, b"nota uno")
        self.run_scenario("login", self.login_script("pw1"))
        key = self.cloud_key()
        note = int(self.NOTE.split("_")[1])
        # Either the request never reached the service, or the service did its part and the runner died
        # before the answer came.
        steps = [("upload, never arrived", 0), ("upload, done unanswered", 2),
                 ("delete, never arrived", 0), ("delete, done unanswered", 2)]
        text = "nota uno"
        for number, (step, held) in enumerate(steps, start=2):
            with self.subTest(step):
                if step.startswith("upload"):
                    text = "nota %d" % number
                    edit_note_here(os.path.join(self.folder, "data", "ana_data"), note, text)
                    self.kill_while("/es/api/appsettings/%s/%s" % (key, self.NOTE), "PUT", held)
                    self.assertEqual(self.cloud_text(self.NOTE) == text, bool(held))
                else:
                    # A note from another device, taken in by a clean run, then deleted here.
                    doomed = 1425760000 + number
                    self.change_in_cloud("usernote_%d" % doomed, b"para borrar")
                    self.sync_again()
                    self.assertIn((doomed, "para borrar"), self.local_rows("user_notes"))
                    delete_note_here(os.path.join(self.folder, "data", "ana_data"), doomed)
                    self.kill_while("/es/api/appsettings/%s/usernote_%d" % (key, doomed), "DELETE", held)
                    self.assertEqual(self.cloud_text("usernote_%d" % doomed) is None, bool(held))
                self.sync_again()
                self.sync_again()
                self.assertEqual(self.local_rows("user_notes"), [(note, text)])
                cloud = self.cloud_files()
                self.assertEqual([name for name, _ in cloud], [self.NOTE])
                self.assertEqual(self.sync_rows(), [(name, date, 0) for name, date in cloud])
                self.assertEqual(self.cloud_text(self.NOTE), text)


if __name__ == "__main__":
    unittest.main()
