import base64
import http.client
import json
import socket
import threading
import unittest

from standin_fixture import StandinTestCase, signed_headers

LOGIN = b'{"password":"pw1","username":"ana"}\n'


class FaultTest(StandinTestCase):
    def test_fault_answers_as_told_then_normal_service_resumes(self):
        status, _ = self.standin.control("POST", "fault", {
            "method": "POST", "path": "/es/api/gw", "status": 500, "body": "{\"broken\":",
            "headers": {"X-Fault": "yes"}, "times": 2})
        self.assertEqual(status, 200)
        for _ in range(2):
            status, headers, data = self.standin.signed("POST", "/es/api/gw", LOGIN)
            self.assertEqual((status, data, headers["X-Fault"]), (500, b'{"broken":', "yes"))
        self.assertEqual(self.standin.signed("POST", "/es/api/gw", LOGIN)[0], 200)

    def test_fault_matching_by_method_path_and_prefix(self):
        self.standin.control("POST", "fault", {"method": "GET", "path": "/es/api/gw", "status": 503})
        self.standin.control("POST", "fault", {"path": "/img/*", "status": 200, "bodyBase64": "AAE=", "times": -1})
        self.assertEqual(self.standin.signed("POST", "/es/api/gw", LOGIN)[0], 200)  # other method
        for path in ("/img/a.png", "/img/b/c.png?x=1"):
            self.assertEqual(self.standin.request("GET", path)[::2], (200, b"\x00\x01"))
        self.assertEqual(self.standin.request("GET", "/es/api/gw")[0], 503)

    def test_bad_fault_specs_are_refused_and_change_nothing(self):
        for spec in ([], {"status": 500}, {"path": "no-slash"}, {"path": "/x", "status": "500"},
                     {"path": "/x", "delay": -1}, {"path": "/x", "times": 0}, {"path": "/x", "body": 5},
                     {"path": "/x", "headers": {"Bad\nName": "v"}}, {"path": "/x", "bodyBase64": "%%"}):
            with self.subTest(spec=spec):
                status, answer = self.standin.control("POST", "fault", spec)
                self.assertEqual(status, 400)
                self.assertIn("error", answer)
        status, _, _ = self.standin.request("POST", "/__control/fault", b"{not json")
        self.assertEqual(status, 400)
        self.assertEqual(self.standin.signed("POST", "/es/api/gw", LOGIN)[0], 200)

    def test_stall_is_released_by_reset(self):
        self.standin.control("POST", "fault", {"path": "/es/api/gw", "stall": True})
        outcome = {}

        def call():
            try:
                outcome["status"] = self.standin.signed("POST", "/es/api/gw", LOGIN)[0]
            except (http.client.HTTPException, OSError) as error:
                outcome["error"] = error

        caller = threading.Thread(target=call)
        caller.start()
        # The stalled request is logged on arrival; wait until it is there, then release it.
        while not self.standin.control("GET", "requests")[1]:
            caller.join(0.01)
        self.assertTrue(caller.is_alive())
        self.standin.control("POST", "reset")
        caller.join(10)
        self.assertFalse(caller.is_alive())
        self.assertIn("error", outcome)  # released without an answer
        self.assertEqual(self.standin.signed("POST", "/es/api/gw", LOGIN)[0], 200)

    def test_fault_with_its_own_length_gives_a_short_body(self):
        self.standin.control("POST", "fault", {"path": "/news/novedades.json", "status": 200, "body": "[1",
                                               "headers": [["Content-Length", "10"], ["Connection", "close"]]})
        with self.assertRaises(http.client.IncompleteRead):
            self.standin.request("GET", "/news/novedades.json")

    def test_delayed_fault_still_answers(self):
        self.standin.control("POST", "fault", {"method": "*", "path": "/es/api/catalogs/app?x=1", "status": 204,
                                               "delay": 0.05})
        self.assertEqual(self.standin.request("GET", "/es/api/catalogs/app")[0], 200)  # other query
        status, _, data = self.standin.request("GET", "/es/api/catalogs/app?x=1")
        self.assertEqual((status, data), (204, b""))

    def test_passing_fault_delays_the_real_answer(self):
        self.standin.control("POST", "fault", {"path": "/es/api/catalogs/app", "delay": 0.05, "pass": True})
        status, _, data = self.standin.request("GET", "/es/api/catalogs/app")
        self.assertEqual(status, 200)
        self.assertIn(b'"catalog"', data)
        status, _ = self.standin.control("POST", "fault", {"path": "/x", "pass": "yes"})
        self.assertEqual(status, 400)

    def test_drop_closes_without_an_answer(self):
        self.standin.control("POST", "fault", {"path": "/es/api/catalogs/app", "drop": True})
        with self.assertRaises((http.client.HTTPException, OSError)):
            self.standin.request("GET", "/es/api/catalogs/app")
        self.assertEqual(self.standin.request("GET", "/es/api/catalogs/app")[0], 200)


class NewsControlTest(StandinTestCase):
    def test_the_news_list_can_be_replaced_and_a_reset_brings_the_own_list_back(self):
        news = [{"news_id": 15, "image": {"sd": "n15.png", "hd": "n15@2x.png"}}]
        self.assertEqual(self.standin.control("POST", "news", news)[0], 200)
        for prefix in ("/news/", "/news/latam/", "/news/br/"):
            status, _, data = self.standin.request("GET", prefix + "novedades.json")
            self.assertEqual((status, json.loads(data)),
                             (200, [{"news_id": "15", "image": {"sd": "n15.png", "hd": "n15@2x.png"}}]))
        self.assertEqual(self.standin.request("GET", "/news/latam/15/n15.png")[0], 200)
        self.assertEqual(self.standin.request("GET", "/news/7/novedad7.png")[0], 404)
        self.standin.control("POST", "reset")
        self.assertEqual([item["news_id"] for item in json.loads(self.standin.request("GET", "/news/novedades.json")[2])],
                         ["7", "12"])

    def test_a_malformed_news_list_is_refused_and_changes_nothing(self):
        for bad in ({"news_id": "1"}, [{"news_id": "1", "image": {"sd": "a.png"}}],
                    [{"news_id": "1", "image": {"sd": "../x.png", "hd": "b.png"}}], [7]):
            self.assertEqual(self.standin.control("POST", "news", bad)[0], 400, bad)
        self.assertEqual(len(json.loads(self.standin.request("GET", "/news/novedades.json")[2])), 2)


class RequestLogTest(StandinTestCase):
    def test_log_keeps_exact_bytes_in_wire_order(self):
        raw = (b"PUT /es/api/messages/mark_read?access_token=tokX&id=42 HTTP/1.1\r\n"
               b"Host: 127.0.0.1\r\nAccept: */*\r\nX-Timestamp: 2015/03/07 18:05:09\r\n"
               b"Content-Type:application/octet-stream\r\nContent-Length: 3\r\n\r\nab\n")
        with socket.create_connection(("127.0.0.1", self.standin.port), timeout=10) as sock:
            sock.sendall(raw)
            self.assertTrue(sock.recv(65536).startswith(b"HTTP/1.1 401 "))
        self.standin.request("GET", "/news/novedades.json")
        _, log = self.standin.control("GET", "requests")
        self.assertEqual([entry["path"] for entry in log],
                         ["/es/api/messages/mark_read?access_token=tokX&id=42", "/news/novedades.json"])
        first = log[0]
        self.assertEqual(first["method"], "PUT")
        self.assertEqual(first["headers"], [["Host", "127.0.0.1"], ["Accept", "*/*"],
                                            ["X-Timestamp", "2015/03/07 18:05:09"],
                                            ["Content-Type", "application/octet-stream"],
                                            ["Content-Length", "3"]])
        self.assertEqual(base64.b64decode(first["body"]), b"ab\n")
        self.assertEqual(base64.b64decode(first["head"]), raw[:raw.index(b"\r\n\r\n") + 4])
        self.standin.control("POST", "reset")
        self.assertEqual(self.standin.control("GET", "requests")[1], [])

    def test_chunked_body_is_read_and_logged(self):
        raw = (b"PUT /cloud/cfnone/usernote_1 HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
               b"3\r\nabc\r\n2;ext=1\r\nde\r\n0\r\n\r\n")
        with socket.create_connection(("127.0.0.1", self.standin.port), timeout=10) as sock:
            sock.sendall(raw)
            self.assertTrue(sock.recv(65536).startswith(b"HTTP/1.1 401 "))
        entry = self.standin.control("GET", "requests")[1][0]
        self.assertEqual(base64.b64decode(entry["body"]), b"abcde")

    def test_answers_come_in_one_write_on_a_kept_connection(self):
        # Two requests on one connection: each answer is complete and carries its length.
        connection = http.client.HTTPConnection("127.0.0.1", self.standin.port, timeout=10)
        self.addCleanup(connection.close)
        for _ in range(2):
            connection.request("GET", "/es/api/catalogs/app")
            response = connection.getresponse()
            body = response.read()
            self.assertEqual(int(response.getheader("Content-Length")), len(body))
        self.assertIsNone(response.getheader("Connection"))


class LoopbackTest(unittest.TestCase):
    def test_loopback_peers(self):
        import os
        import sys
        from standin_fixture import SCRIPT
        sys.path.insert(0, os.path.dirname(SCRIPT))
        from standin.handler import is_loopback
        for peer, expected in [("127.0.0.1", True), ("127.1.2.3", True), ("::1", True),
                               ("::ffff:127.0.0.1", True), ("10.0.0.1", False), ("192.168.1.5", False),
                               ("::ffff:10.0.0.1", False), ("fe80::1", False), ("garbage", False)]:
            with self.subTest(peer=peer):
                self.assertEqual(is_loopback(peer), expected)


class GemsControlTest(StandinTestCase):
    def test_an_accounts_balance_can_be_set_and_bad_calls_change_nothing(self):
        self.assertEqual(self.standin.control("POST", "gems/1001", {"gems": 600}), (200, {"ok": True}))
        self.assertEqual(self.standin.login()[2]["profile"]["monetization"]["gems"], 600)
        for call, body in (("gems/1001", {"gems": -1}), ("gems/1001", {"gems": "5"}), ("gems/1001", [600]),
                           ("gems/1001", {"gems": True})):
            with self.subTest(body=body):
                self.assertEqual(self.standin.control("POST", call, body)[0], 400)
        self.assertEqual(self.standin.control("POST", "gems/999", {"gems": 1})[0], 404)
        self.assertEqual(self.standin.login()[2]["profile"]["monetization"]["gems"], 600)


if __name__ == "__main__":
    unittest.main()
