"""Every request of a log-in and a synchronisation answered in turn with each fault a network can bring:
the app stays usable, says so where it has something to say, keeps its databases sound, and the next
clean synchronisation leaves the device and the cloud folder holding every item. One case per route, so
that ctest runs them side by side; the runner caps every transfer at two seconds, so a stall costs two."""

import os
import sqlite3
import time
import unittest
import urllib.parse

from scenario_support import (LOADED, LOGIN_BUTTON, PASSWORD_BOX, SIGN, USERNAME_BOX, ScenarioCase, delete_note_here,
                              edit_note_here, nodes_of, texts)

LOGIN_ERROR = "Oops, hubo un error. Intenta nuevamente."
SYNC_ERROR = "Oops! Ocurrió un error en la sincronización de los datos."
LIMIT = ("--request-limit", "2")
# Window pixels of the profile's settings icon and of the settings dialog's "Sincronizar".
SETTINGS_ICON = "722 605"
SYNC_BUTTON = "682 430"
# The user-selection dialog's "+", which opens the login dialog for another user.
ADD_USER = "682 282"
SETTLE = "settle 30\nwait 2\nsettle 30\nwait 1\n"
LOGIN_FORM = ('tap %s\ntext "ana"\ndone\ntap %s\ntext "pw1"\ndone\ntap %s\n'
              % (USERNAME_BOX, PASSWORD_BOX, LOGIN_BUTTON) + SETTLE)

HUGE = "y" * (4 << 20)
# Each fault as the answer of a route whose body is JSON, then as that of a file route (download, delete).
# The file routes carry raw bytes, which no parser reads: there a malformed or oversized answer is one
# cut short of the length it announces (a 200 with any body is, for them, the file or the deletion).
FAULTS = {
    "server error": ({"status": 500, "body": '{"error":"boom"}'},) * 2,
    "stall": ({"stall": True},) * 2,
    "malformed": ({"status": 200, "body": '{"cloudfolder_key": "k", "gems": [[['},
                  {"status": 200, "body": "[[[", "headers": {"Content-Length": "100"}}),
    "oversized": ({"status": 200, "body": '{"x":"' + HUGE + '"}'},
                  {"status": 200, "body": HUGE, "headers": {"Content-Length": str(len(HUGE) + 1000)}}),
    "dropped": ({"drop": True},) * 2,
}

NOTE_A = 1425751001  # edited on this device before each faulty run
NOTE_B = 1425751002  # edited on another device before each faulty run
NEW_NOTE = 1425752000  # + n: a note added on another device before run n, deleted here before run n + 1


def note_name(created):
    return "usernote_%d" % created


class SyncFaultMatrix(ScenarioCase):
    """One route (ROUTE: name, method, path with "{key}" for the cloud key) against every fault."""

    ROUTE = None

    # -- the two sides ---------------------------------------------------------------------------
    def service_db(self):
        return sqlite3.connect(os.path.join(self.folder, "service", "service.sqlite"), timeout=10)

    def user_db(self):
        return sqlite3.connect(os.path.join(self.folder, "data", "ana_data"), timeout=10)

    def cloud_key(self):
        with self.service_db() as db:
            return db.execute("SELECT cloud_key FROM users WHERE username = 'ana'").fetchone()[0]

    def change_in_cloud(self, created, text):
        """The note saved on another device: newer than anything this device has seen."""
        with self.service_db() as db:
            latest = db.execute("SELECT COALESCE(MAX(last_update), 0) FROM cloud_files").fetchone()[0]
            db.execute("INSERT INTO cloud_files VALUES (?,?,?,?) ON CONFLICT(cloud_key, name) DO UPDATE SET "
                       "data = excluded.data, last_update = excluded.last_update",
                       (self.cloud_key(), note_name(created), text.encode(),
                        max(latest + 1000, int(time.time() * 1000))))

    def edit_here(self, created, text):
        edit_note_here(os.path.join(self.folder, "data", "ana_data"), created, text)

    def delete_here(self, created):
        delete_note_here(os.path.join(self.folder, "data", "ana_data"), created)

    def earn_gem(self):
        with self.user_db() as db:
            db.execute("INSERT INTO gems_transactions (gems) VALUES (1)")

    def service_gems(self):
        with self.service_db() as db:
            return db.execute("SELECT gems FROM users WHERE username = 'ana'").fetchone()[0]

    def databases_sound(self):
        folder = os.path.join(self.folder, "data")
        for name in ("app_data_es", "ana_data"):
            with sqlite3.connect(os.path.join(folder, name)) as db:
                self.assertEqual(db.execute("pragma integrity_check").fetchone()[0], "ok", name)

    def assert_everything_in_place(self, notes, gems):
        """Both sides hold exactly `notes` ({created: text}), every item synchronised, every gem reported."""
        self.databases_sound()
        with self.user_db() as db:
            self.assertEqual(dict(db.execute("SELECT created, data FROM user_notes")), notes)
            self.assertEqual(db.execute("SELECT COUNT(*) FROM gems_transactions").fetchone()[0], 0)
            info = {name: (date, flag) for name, date, flag in
                    db.execute("SELECT syncName, syncDate, deleteFlag FROM synchronization_info")}
        with self.service_db() as db:
            cloud = {name: (bytes(data).decode(), date) for name, data, date in db.execute(
                "SELECT name, data, last_update FROM cloud_files WHERE cloud_key = ?", (self.cloud_key(),))}
        # Uploads are stored percent-encoded, as the app sends them.
        self.assertEqual({name: urllib.parse.unquote(text) for name, (text, _) in cloud.items()},
                         {note_name(created): text for created, text in notes.items()})
        self.assertEqual(info, {name: (date, 0) for name, (_, date) in cloud.items()})
        self.assertEqual(self.service_gems(), gems)
        with sqlite3.connect(os.path.join(self.folder, "data", "app_data_es")) as db:
            self.assertEqual(db.execute("SELECT gems FROM users WHERE username = 'ana'").fetchone()[0], gems)

    # -- the runs ------------------------------------------------------------------------------
    def shown(self, dump):
        return texts(dump["scene"]) + texts(dump["notification"])

    def assert_nothing_loading(self, dump):
        self.assertEqual(nodes_of(dump["notification"], "LoadingLayer"), [])
        self.assertFalse([t for t in self.shown(dump) if t.startswith("Cargando")])

    def fault_spec(self, fault):
        name, method, path = self.ROUTE
        json_answer, raw_answer = FAULTS[fault]
        spec = dict(raw_answer if name in ("download", "delete") else json_answer)
        spec.update(method=method, path=path.format(key=self.cloud_key()), times=-1)
        return spec

    def assert_route_met(self):
        """The faulty run did send the route's request, at the start and again (the settings, or the sign)."""
        _, method, path = self.ROUTE
        path = path.format(key=self.cloud_key())
        met = [r for r in self.standin.requests() if r["method"] == method and (
            r["path"].split("?")[0].startswith(path[:-1]) if path.endswith("*") else r["path"].split("?")[0] == path)]
        self.assertGreaterEqual(len(met), 2)

    def faulty_run(self, fault):
        """Starts the app (it logs ana in and synchronises), then asks the settings for one more run."""
        self.standin.control("fault", self.fault_spec(fault))
        if self.ROUTE[0] == "login":
            # The automatic log-in at the start fails without a word; the one from the sign says so.
            self.run_scenario("faulty", LOADED + SETTLE + "dump started.json\ntap %s\nwait 1\ntap %s\nwait 1\n"
                              % (SIGN, ADD_USER) + LOGIN_FORM + "dump after.json\n", options=LIMIT)
            started = self.dump("started.json")
            self.assert_nothing_loading(started)
            self.assertEqual(self.session_label(started), "INICIAR SESIÓN")
            after = self.dump("after.json")
            self.assert_nothing_loading(after)
            self.assertIn(LOGIN_ERROR, self.shown(after))
            self.assertEqual(self.session_label(after), "INICIAR SESIÓN")
            return
        self.run_scenario("faulty", LOADED + SETTLE + "dump started.json\nopen profile\nwait 1\n"
                          "tap %s\nwait 1\ntap %s\n%sdump synced.json\n" % (SETTINGS_ICON, SYNC_BUTTON, SETTLE),
                          options=LIMIT)
        started = self.dump("started.json")
        self.assert_nothing_loading(started)
        self.assertEqual(self.session_label(started), "ana")
        synced = self.dump("synced.json")
        self.assert_nothing_loading(synced)
        self.assertEqual(len(nodes_of(synced["scene"], "SettingsDialog")), 1)
        # Only a gem report that fails ends a run in error; one answered with a body that does not read
        # keeps its transactions for the next run, which goes on to the files. Without a folder, or with
        # files that failed, the run still finishes.
        if self.ROUTE[0] == "gem report" and fault in ("server error", "stall", "dropped"):
            self.assertIn(SYNC_ERROR, self.shown(synced))
        else:
            self.assertNotIn(SYNC_ERROR, self.shown(synced))

    def clean_run(self):
        # A failed automatic log-in left the anonymous session as the latest: then ana logs in from the
        # sign (the profile it opens goes back to the hub).
        by_hand = "tap %s\nwait 1\ntap %s\nwait 1\n" % (SIGN, ADD_USER) + LOGIN_FORM + self.BACK_TO_HUB
        self.run_scenario("clean", LOADED + SETTLE + (by_hand if self.ROUTE[0] == "login" else "") +
                          "dump after.json\n", options=LIMIT)
        after = self.dump("after.json")
        self.assert_nothing_loading(after)
        self.assertEqual(self.session_label(after), "ana")

    def test_each_fault_on_the_route_loses_nothing(self):
        if self.ROUTE is None:
            self.skipTest("the matrix's base")
        notes = {NOTE_A: "A 0", NOTE_B: "B 0", NEW_NOTE: "nueva 0"}
        for created, text in notes.items():
            self.change_in_cloud(created, text)
        self.run_scenario("first", self.login_script("pw1"), options=LIMIT)
        gems = self.service_gems()
        self.assert_everything_in_place(notes, gems)
        for number, fault in enumerate(FAULTS, start=1):
            with self.subTest(fault):
                # Work for every route: an edit here, an edit elsewhere, a new note elsewhere, a deletion
                # here and a gem earned.
                notes[NOTE_A] = "A %d" % number
                self.edit_here(NOTE_A, notes[NOTE_A])
                notes[NOTE_B] = "B %d" % number
                self.change_in_cloud(NOTE_B, notes[NOTE_B])
                notes[NEW_NOTE + number] = "nueva %d" % number
                self.change_in_cloud(NEW_NOTE + number, notes[NEW_NOTE + number])
                del notes[NEW_NOTE + number - 1]
                self.delete_here(NEW_NOTE + number - 1)
                self.earn_gem()
                gems += 1

                self.faulty_run(fault)
                self.assert_route_met()
                self.databases_sound()
                self.standin.control("reset", {})
                self.clean_run()
                self.assert_everything_in_place(notes, gems)


class LoginFaults(SyncFaultMatrix):
    ROUTE = ("login", "POST", "/es/api/gw")


class CloudKeyFaults(SyncFaultMatrix):
    ROUTE = ("cloud key", "GET", "/es/api/auth/cloudfolder/read")


class GemReportFaults(SyncFaultMatrix):
    ROUTE = ("gem report", "PUT", "/es/api/profiles/me/monetizations")


class ListingFaults(SyncFaultMatrix):
    ROUTE = ("listing", "GET", "/es/api/appsettings/{key}")


class UploadFaults(SyncFaultMatrix):
    ROUTE = ("upload", "PUT", "/es/api/appsettings/{key}/*")


class DownloadFaults(SyncFaultMatrix):
    ROUTE = ("download", "GET", "/es/api/appsettings/{key}/*")


class DeleteFaults(SyncFaultMatrix):
    ROUTE = ("delete", "DELETE", "/es/api/appsettings/{key}/*")


if __name__ == "__main__":
    unittest.main()
