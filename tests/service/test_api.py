import json
import struct
import unittest
import zlib

from standin_fixture import StandinTestCase, signed_headers


class LoginTest(StandinTestCase):
    def test_login_answers_the_demo_account(self):
        for api in ("/es/api", "/br/api"):
            with self.subTest(api=api):
                status, headers, answer = self.standin.login(api=api)
                self.assertEqual(status, 200)
                self.assertEqual(headers["GeoIP_Country_code"], "AR")
                self.assertEqual(headers["Content-Type"], "application/json; charset=utf-8")
                self.assertRegex(answer["access_token"], r"\A[A-Za-z0-9]+\Z")
                profile = answer["profile"]
                self.assertEqual(profile["username"], "ana")
                self.assertEqual(profile["monetization"], {"coins": 120, "gems": 35})
                self.assertEqual(profile["status"], {"onLine": True, "world": "Mundo Sol"})
                self.assertEqual(profile["images"]["big"]["url"], self.standin.base + "/img/avatar/ana_big.png")
                bob = answer["friendship"]["friendshipList"][0]
                self.assertEqual(bob, {"accountId": 2002, "friendId": 501,
                                       "status": {"onLine": False, "world": "Mundo Luna"},
                                       "type": "FRIEND", "username": "bob"})
                self.assertEqual(answer["friendship"]["paging"], {"max": 50, "offset": 0, "total": 2})

    def test_login_body_keys_in_the_order_the_app_writes(self):
        _, _, data = self.standin.signed("POST", "/es/api/gw", b'{"password":"pw1","username":"ana"}\n')
        self.assertTrue(data.startswith(b'{"access_token":"tok'))
        self.assertIn(b'"friendship":{"friendshipList":[{"accountId":2002,"friendId":501,"status":'
                      b'{"onLine":false,"world":"Mundo Luna"},"type":"FRIEND","username":"bob"}', data)
        self.assertTrue(data.endswith(b'"status":{"onLine":true,"world":"Mundo Sol"},"username":"ana"}}'))

    def test_login_rejects_bad_credentials_and_bodies(self):
        cases = [
            ({"password": "wrong", "username": "ana"}, 401),
            ({"password": "pw1", "username": "nobody"}, 401),
            ({"password": "pw1"}, 400),
            ({"password": 1, "username": "ana"}, 400),
            ("not json", 400),
            ("[1,2]", 400),
            (b"\xff\xfe", 400),
            ('{"password":NaN,"username":"ana"}', 400),
        ]
        for body, status in cases:
            with self.subTest(body=body):
                got, _, data = self.standin.signed("POST", "/es/api/gw", body)
                self.assertEqual(got, status, data)
                self.assertIn("error", json.loads(data))
        # Nothing of that broke the account.
        self.assertEqual(self.standin.login()[0], 200)

    def test_each_login_issues_a_new_token_and_old_ones_stay_valid(self):
        first, second = self.standin.token(), self.standin.token()
        self.assertNotEqual(first, second)
        for token in (first, second):
            status, _, _ = self.standin.signed("GET", "/es/api/auth/cloudfolder/read?access_token=" + token)
            self.assertEqual(status, 200)


class EndpointTest(StandinTestCase):
    def setUp(self):
        super().setUp()
        self.token = self.standin.token()

    def call(self, method, path, body=None, token=None):
        path = path.replace("<T>", token if token is not None else self.token)
        status, _, data = self.standin.signed(method, "/es/api" + path, body)
        return status, (json.loads(data) if data else None)

    def test_token_is_required_where_the_app_sends_one(self):
        calls = [("GET", "/auth/cloudfolder/read?access_token=<T>", None),
                 ("POST", "/profiles/me/inventories?access_token=<T>", {"itemId": "1234"}),
                 ("PUT", "/profiles/me/monetizations?access_token=<T>", {"coins": 0, "gems": 1}),
                 ("GET", "/messages/get_newest?access_token=<T>", None),
                 ("GET", "/messages/whitelist/AR?access_token=<T>", None),
                 ("PUT", "/messages/mark_read?access_token=<T>&id=42", None),
                 ("POST", "/messages/new_coded?access_token=<T>", {"message": [12], "recipient": "bob", "subject": ""})]
        for method, path, body in calls:
            for token in ("", "tokUnknown", self.token + "x"):
                with self.subTest(path=path, token=token):
                    status, answer = self.call(method, path, body, token)
                    self.assertEqual(status, 401)
                    self.assertEqual(answer, {"error": "invalid access token"})
            status, _ = self.call(method, path.replace("?access_token=<T>&", "?"), body, "")
            self.assertEqual(status, 401)
        # The rejected calls changed nothing: gems and messages are as seeded.
        self.assertEqual(self.standin.login()[2]["profile"]["monetization"]["gems"], 35)
        self.assertFalse(self.call("GET", "/messages/get_newest?access_token=<T>")[1][0]["markRead"])

    def test_catalogue_is_public_and_shaped_like_the_service(self):
        status, _, data = self.standin.request("GET", "/es/api/catalogs/app")
        self.assertEqual(status, 200)
        items = json.loads(data)["catalog"]["items"]
        self.assertEqual(len(items), 1)
        self.assertIn(b'{"id":1234,"name":"Gorro","imageUrl":"%s/img/catalog/1234.png","price":15,'
                      b'"inventoryType":"HOME","attributes":"{}"}' % self.standin.base.encode(), data)
        status, _, picture = self.standin.request("GET", "/img/catalog/1234.png")
        self.assertEqual(status, 200)
        self.assertTrue(picture.startswith(b"\x89PNG\r\n\x1a\n"))
        self.assertEqual(picture[12:16], b"IHDR")

    def test_every_catalogue_item_has_its_drawn_picture_in_png_or_jpeg(self):
        items = json.loads(self.standin.request("GET", "/es/api/catalogs/app")[2])["catalog"]["items"][0]
        signatures = {}
        for item in items:
            with self.subTest(item=item["id"]):
                self.assertTrue(item["imageUrl"].startswith(self.standin.base + "/img/catalog/"))
                status, headers, picture = self.standin.request("GET", item["imageUrl"][len(self.standin.base):])
                self.assertEqual(status, 200)
                signatures[item["id"]] = picture[:3]
                self.assertGreater(len(picture), 1000)
        self.assertEqual(signatures, {1234: b"\x89PN", 1235: b"\xff\xd8\xff", 1236: b"\x89PN"})

    def test_buy_spends_gems_and_refuses_when_short(self):
        path = "/profiles/me/inventories?access_token=<T>"
        self.assertEqual(self.call("POST", path, {"itemId": "1234"}), (200, {"coins": 120, "gems": 20, "itemId": "1234"}))
        self.assertEqual(self.call("POST", path, {"itemId": "1235"})[0], 409)  # 30 > 20
        for body, status in [({"itemId": "9999"}, 404), ({"itemId": "12a"}, 400), ({}, 400), ("{", 400)]:
            with self.subTest(body=body):
                self.assertEqual(self.call("POST", path, body)[0], status)
        self.assertEqual(self.standin.login()[2]["profile"]["monetization"], {"coins": 120, "gems": 20})
        self.assertEqual(self.standin.control("GET", "inventory/1001"), (200, [{"itemId": 1234, "quantity": 1}]))

    def test_monetization_report_changes_the_balance(self):
        path = "/profiles/me/monetizations?access_token=<T>"
        status, _, data = self.standin.signed("PUT", "/es/api" + path.replace("<T>", self.token),
                                              b'{"coins":0,"gems":-15}')
        self.assertEqual((status, data), (200, b'{"coins":120,"gems":20}'))
        self.assertEqual(self.call("PUT", path, {"coins": 5, "gems": 0}), (200, {"coins": 125, "gems": 20}))
        # A report beyond the balance leaves it at zero, never below.
        self.assertEqual(self.call("PUT", path, {"coins": 0, "gems": -500}), (200, {"coins": 125, "gems": 0}))
        for body in ({"coins": 0}, {"coins": 0, "gems": "5"}, {"coins": 0, "gems": 1.5}, {"coins": True, "gems": 1}):
            with self.subTest(body=body):
                self.assertEqual(self.call("PUT", path, body)[0], 400)

    def test_messages_list_mark_read_and_send(self):
        status, _, data = self.standin.signed(
            "GET", "/es/api/messages/get_newest?access_token=%s&n=20" % self.token)
        self.assertEqual(status, 200)
        self.assertTrue(data.startswith(
            b'[{"id":42,"subject":"","message":[3,17],"sender":"bob","markRead":false,'
            b'"tstamp":"2015-03-07T18:05:09Z"},{"id":41,"subject":"Hola","message":"hola",'
            b'"sender":"","markRead":true,"tstamp":"2015-03-06T10:00:00Z"},'), data)
        self.assertEqual([(m["id"], m["message"]) for m in json.loads(data)[2:]],
                         [(40, "¿Vienes mañana a la plaza? ¡Sííí, vamos todos juntos a jugar al Mundo Sol!"),
                          (39, [12, 9999, 7])])
        self.assertEqual([m["id"] for m in self.call("GET", "/messages/get_newest?access_token=<T>&n=1&f=1")[1]], [41])
        self.assertEqual(self.call("PUT", "/messages/mark_read?access_token=<T>&id=42")[0], 200)
        self.assertTrue(self.call("GET", "/messages/get_newest?access_token=<T>")[1][0]["markRead"])
        for query, status in [("&id=43", 404), ("&id=0", 404), ("&id=-1", 400), ("", 400), ("&id=x", 400)]:
            with self.subTest(query=query):
                self.assertEqual(self.call("PUT", "/messages/mark_read?access_token=<T>" + query)[0], status)
        status, _, _ = self.standin.signed("POST", "/es/api/messages/new_coded?access_token=" + self.token,
                                           b'{"message":[12,7,300],"recipient":"bob","subject":""}')
        self.assertEqual(status, 200)
        bob = self.standin.login("bob", "pw2")[2]["access_token"]
        newest = self.call("GET", "/messages/get_newest?access_token=<T>", token=bob)[1][0]
        self.assertEqual((newest["sender"], newest["message"], newest["markRead"]), ("ana", [12, 7, 300], False))

    def test_send_rejects_bad_messages(self):
        path = "/messages/new_coded?access_token=<T>"
        cases = [({"message": [], "recipient": "bob", "subject": ""}, 400),
                 ({"message": [12] * 16, "recipient": "bob", "subject": ""}, 400),
                 ({"message": ["12"], "recipient": "bob", "subject": ""}, 400),
                 ({"message": [9999], "recipient": "bob", "subject": ""}, 400),  # not a phrase
                 ({"message": [301], "recipient": "bob", "subject": ""}, 400),  # deleted phrase
                 ({"message": [12], "recipient": "", "subject": ""}, 400),
                 ({"message": [12], "recipient": "nobody", "subject": ""}, 404)]
        for body, status in cases:
            with self.subTest(body=body):
                self.assertEqual(self.call("POST", path, body)[0], status)

    def test_whitelists_per_region(self):
        status, _, data = self.standin.signed("GET", "/es/api/messages/whitelist/AR?access_token=" + self.token)
        self.assertEqual(status, 200)
        self.assertTrue(data.startswith(b'[{"i":1,"p":"Saludos","u":false,"d":false,"l":[{"i":12,'
                                        b'"p":"Hola [USERNAME]","u":true,"d":false,"l":[]}'))
        self.assertEqual(self.call("GET", "/messages/whitelist/BR?access_token=<T>")[1][0]["p"], "Saudações")
        self.assertEqual(self.call("GET", "/messages/whitelist/UY?access_token=<T>")[0], 404)

    def test_cloud_key(self):
        status, answer = self.call("GET", "/auth/cloudfolder/read?access_token=<T>")
        self.assertEqual(status, 200)
        self.assertEqual(list(answer), ["cloudfolder_key"])
        self.assertRegex(answer["cloudfolder_key"], r"\A[0-9a-z]{10,}\Z")

    def test_unknown_endpoint_and_wrong_method(self):
        self.assertEqual(self.call("GET", "/nothing/here")[0], 404)
        self.assertEqual(self.call("GET", "/gw")[0], 405)


class PagesTest(StandinTestCase):
    def test_newspaper_page_holds_the_strip_address_the_app_extracts(self):
        import re
        status, headers, page = self.standin.request("GET", "/newspaper/")
        self.assertEqual(status, 200)
        match = re.search(r'Tarvelo[^src]+src="([^"]+)', page.decode(), re.IGNORECASE)
        self.assertIsNotNone(match)
        self.assertTrue(match.group(1).startswith(self.standin.base + "/img/newspaper/tarvelo_"))
        status, _, picture = self.standin.request("GET", match.group(1)[len(self.standin.base):])
        self.assertEqual(status, 200)
        self.assertTrue(picture.startswith(b"\x89PNG"))
        # A drawn strip of three panels, wider than tall; the earlier days' strips are on the page too.
        width, height = struct.unpack(">II", picture[16:24])
        self.assertEqual((width, height), (960, 320))
        earlier = re.findall(r'src="([^"]*/img/newspaper/tarvelo_\d{8}\.png)"', page.decode())
        self.assertEqual(len(earlier), 4)
        self.assertEqual(earlier[0], match.group(1), "today's strip is the first one")

    def test_news_list_and_pictures(self):
        for prefix in ("/news/", "/news/latam/", "/news/br/"):
            with self.subTest(prefix=prefix):
                status, _, data = self.standin.request("GET", prefix + "novedades.json")
                self.assertEqual(status, 200)
                items = json.loads(data)
                self.assertTrue(items)
                for item in items:
                    for name in (item["image"]["sd"], item["image"]["hd"]):
                        status, _, picture = self.standin.request("GET", "%s%s/%s" % (prefix, item["news_id"], name))
                        self.assertEqual(status, 200)
                        self.assertTrue(picture.startswith(b"\x89PNG"))
        self.assertEqual(self.standin.request("GET", "/news/7/other.png")[0], 404)

    def test_generated_pictures_are_valid_png(self):
        status, headers, picture = self.standin.request("GET", "/img/avatar/ana_small.png")
        self.assertEqual((status, headers["Content-Type"]), (200, "image/png"))
        # Walk the chunks and check every CRC, then inflate the pixels.
        offset, pixels = 8, b""
        while offset < len(picture):
            length = int.from_bytes(picture[offset:offset + 4], "big")
            kind = picture[offset + 4:offset + 8]
            data = picture[offset + 8:offset + 8 + length]
            crc = int.from_bytes(picture[offset + 8 + length:offset + 12 + length], "big")
            self.assertEqual(zlib.crc32(kind + data), crc)
            if kind == b"IDAT":
                pixels += data
            offset += 12 + length
        self.assertEqual(kind, b"IEND")
        self.assertEqual(len(zlib.decompress(pixels)), 32 * (1 + 32 * 3))
        self.assertEqual(self.standin.request("GET", "/img/avatar/ana.gif")[0], 404)

    def test_online_world_pages_need_a_token(self):
        token = self.standin.token()
        status, _, page = self.standin.request(
            "GET", "/mmo/index.html?screen=AvatarCard&lan=pt&time=1425751509&accessToken=" + token)
        self.assertEqual(status, 200)
        self.assertIn(b'data-screen="AvatarCard"', page)
        self.assertIn(b">ana<", page)
        _, _, page = self.standin.request("GET", "/mmo/index.html?screen=MMO&time=1&accessToken=bad")
        self.assertNotIn(b"data-screen", page)


class RegistrationTest(StandinTestCase):
    PAGE = ("/web/sitio/inicio/registro.html?utm_source=app&utm_medium=registro&tarvelo_partner=app"
            "&callback_url=mundotarvelo://register&user_properties=[\"username\",\"password\"]")
    FORM = {"Content-Type": "application/x-www-form-urlencoded"}

    def post(self, body):
        return self.standin.request("POST", "/web/sitio/inicio/registro.html", body, self.FORM)

    def test_the_form_makes_the_account_and_goes_back_to_the_apps_return(self):
        status, _, page = self.standin.request("GET", self.PAGE)
        self.assertEqual(status, 200)
        self.assertIn(b'name="callback_url" value="mundotarvelo://register"', page)
        self.assertIn(b'<a id="back" href="mundotarvelo://register">', page)
        for callback in ("mundotarvelo%3A%2F%2Fregister", "zoroderereza%3A%2F%2Fregister"):
            with self.subTest(callback=callback):
                name = "nuevo" if callback.startswith("m") else "nueva"
                status, _, page = self.post("callback_url=%s&username=%s&password=cl%%26ve+9" % (callback, name))
                self.assertEqual(status, 200, page)
                scheme = callback.split("%")[0]
                self.assertIn(('location.href = "%s://register?username=%s&password=cl%%26ve%%209"' %
                               (scheme, name)).encode(), page)
                status, _, answer = self.standin.login(name, "cl&ve 9")
                self.assertEqual(status, 200)
                self.assertEqual(answer["profile"]["username"], name)
                self.assertEqual(answer["profile"]["status"], {"onLine": False, "world": "Mundo Sol"})

    def test_bad_or_taken_names_stay_on_the_form_and_make_nothing(self):
        cases = [
            ("callback_url=mundotarvelo%3A%2F%2Fregister&username=ana&password=x", 409, b"ya existe"),
            ("callback_url=mundotarvelo%3A%2F%2Fregister&username=a%3Cb&password=x", 400, b"de 3 a 20"),
            ("callback_url=mundotarvelo%3A%2F%2Fregister&username=pepe&password=", 400, b"hasta 40"),
            (b"username=\xff\xfe&password=x", 400, b"error"),
        ]
        for body, status, text in cases:
            with self.subTest(body=body):
                got, _, page = self.post(body)
                self.assertEqual(got, status, page)
                self.assertIn(text, page)
                self.assertNotIn(b"location.href", page)
        self.assertEqual(self.standin.login("pepe", "")[0], 401)
        # Only the app's own return: another address is never navigated to.
        status, _, page = self.post("callback_url=http%3A%2F%2Fevil.test%2F&username=otro&password=p")
        self.assertEqual(status, 200)
        self.assertNotIn(b"evil.test", page)
        status, _, page = self.standin.request("GET", "/web/sitio/inicio/registro.html?callback_url=javascript:x")
        self.assertIn(b'name="callback_url" value=""', page)
        self.assertNotIn(b'id="back"', page)


if __name__ == "__main__":
    unittest.main()
