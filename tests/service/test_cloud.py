import json
import os
import urllib.parse
import unittest

from standin_fixture import Standin, StandinTestCase, signed_headers


class CloudFolderTest(StandinTestCase):
    def setUp(self):
        super().setUp()
        token = self.standin.token()
        _, _, data = self.standin.signed("GET", "/es/api/auth/cloudfolder/read?access_token=" + token)
        self.folder = "/es/api/appsettings/" + json.loads(data)["cloudfolder_key"]

    def cloud(self, method, name=None, body=None, headers=None):
        path = self.folder if name is None else self.folder + "/" + urllib.parse.quote(name, safe="")
        merged = signed_headers(method)
        merged.update(headers or {})
        return self.standin.request(method, path, body, merged)

    def listing(self):
        status, _, data = self.cloud("GET")
        self.assertEqual(status, 200)
        return json.loads(data)

    def test_round_trip_with_increasing_last_update(self):
        self.assertEqual(self.listing(), [])
        comic = b'%7B%22version%22%3A2%7D'  # the app uploads the escaped bytes and unescapes them again
        status, _, data = self.cloud("PUT", "usercomic_1425751509", comic,
                                     {"Content-Type": "application/octet-stream"})
        self.assertEqual(status, 200)
        stored = json.loads(data)
        self.assertEqual(stored["name"], "usercomic_1425751509")
        self.assertRegex(stored["last_update"], r"\A[0-9]+\Z")
        first = int(stored["last_update"])
        self.assertEqual(self.listing(), [["usercomic_1425751509", first]])
        self.assertEqual(self.cloud("GET", "usercomic_1425751509")[2], comic)

        status, _, data = self.cloud("PUT", "usercomic_1425751509", b"v2")
        second = int(json.loads(data)["last_update"])
        self.assertGreater(second, first)
        self.assertEqual(self.cloud("GET", "usercomic_1425751509")[2], b"v2")

        self.assertEqual(self.cloud("PUT", "usernote_3", b"")[0], 200)
        self.assertEqual([name for name, _ in self.listing()], ["usercomic_1425751509", "usernote_3"])
        self.assertEqual(self.cloud("DELETE", "usercomic_1425751509")[0], 200)
        self.assertEqual(self.cloud("DELETE", "usercomic_1425751509")[0], 404)
        self.assertEqual(self.cloud("GET", "usercomic_1425751509")[0], 404)
        self.assertEqual([name for name, _ in self.listing()], ["usernote_3"])

    def test_names_stay_names_and_never_reach_the_file_system(self):
        names = ["../../escape", "/etc/passwd", "a/b", "wallpaper_fondo ñ 1", "..", "%2e%2e"]
        for index, name in enumerate(names):
            with self.subTest(name=name):
                status, _, _ = self.cloud("PUT", name, b"data%d" % index)
                self.assertEqual(status, 200)
                self.assertEqual(self.cloud("GET", name)[2], b"data%d" % index)
        self.assertEqual(sorted(n for n, _ in self.listing()), sorted(names))
        self.assertEqual(sorted(os.listdir(self.standin.data_dir)), ["service.sqlite"])
        self.assertEqual(self.cloud("PUT", "bad\nname", b"x")[0], 400)

    def test_folder_needs_signature_and_a_known_key(self):
        self.assertEqual(self.standin.request("GET", self.folder)[0], 401)
        self.assertEqual(self.standin.request("PUT", self.folder + "/usernote_1", b"x",
                                              signed_headers("GET"))[0], 401)
        self.assertEqual(self.standin.request("GET", "/es/api/appsettings/cfunknown", None,
                                              signed_headers("GET"))[0], 404)
        self.assertEqual(self.listing(), [])

    def test_other_addresses_reach_the_same_folder_and_state_survives_a_restart(self):
        self.assertEqual(self.cloud("PUT", "usernote_1", b"nota")[0], 200)
        key = self.folder.rsplit("/", 1)[1]
        for alias in ("/br/api/appsettings/", "/cloud/appsettings/", "/cloud/"):
            with self.subTest(alias=alias):
                status, _, data = self.standin.request("GET", alias + key + "/usernote_1", None, signed_headers("GET"))
                self.assertEqual((status, data), (200, b"nota"))
        data_dir = self.standin.data_dir
        self.standin.process.terminate()
        self.standin.process.wait(10)
        again = Standin(data_dir=data_dir)
        self.addCleanup(again.stop)
        status, _, data = again.request("GET", self.folder + "/usernote_1", None, signed_headers("GET"))
        self.assertEqual((status, data), (200, b"nota"))


if __name__ == "__main__":
    unittest.main()
