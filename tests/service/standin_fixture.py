"""Starts a private stand-in on an ephemeral loopback port and talks to it like the app does."""

import base64
import hashlib
import hmac
import http.client
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.environ.get("TARVELO_SERVICE_SCRIPT",
                        os.path.join(HERE, "..", "..", "service", "tarvelo_service.py"))
KEY_ID = "AKIDTEST0123456789AB"
SECRET = "c2VjcmV0LXNpZ25pbmcta2V5LWZvci10ZXN0cw=="
STAMP = "2015/03/07 18:05:09"


def signature(method, key_id=KEY_ID, secret=SECRET, stamp=STAMP):
    text = "%s %s %s" % (method, key_id, stamp)
    hexdigest = hmac.new(secret.encode(), text.encode(), hashlib.sha256).hexdigest().lower()
    return base64.b64encode(hexdigest.encode()).decode()


def signed_headers(method, **kwargs):
    return {"X-Timestamp": kwargs.get("stamp", STAMP), "X-Signature": signature(method, **kwargs),
            "X-AccessKey": kwargs.get("key_id", KEY_ID)}


class Standin:
    def __init__(self, extra_args=(), data_dir=None):
        self._tmp = tempfile.TemporaryDirectory(prefix="standin-")
        self.data_dir = data_dir or os.path.join(self._tmp.name, "data")
        self.process = subprocess.Popen(
            [sys.executable, SCRIPT, "--port", "0", "--data", self.data_dir] + list(extra_args),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        line = self.process.stdout.readline().decode()
        if not line.startswith("LISTENING "):
            self.process.kill()
            raise RuntimeError("stand-in did not start: %r %r" % (line, self.process.stderr.read()))
        self.port = int(line.split()[1])
        self.base = "http://127.0.0.1:%d" % self.port

    @property
    def tmp(self):
        return self._tmp.name

    def request(self, method, path, body=None, headers=None, timeout=10):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        try:
            if isinstance(body, (dict, list)):
                body = json.dumps(body, separators=(",", ":")).encode()
            elif isinstance(body, str):
                body = body.encode()
            connection.request(method, path, body=body, headers=headers or {})
            response = connection.getresponse()
            return response.status, dict(response.getheaders()), response.read()
        finally:
            connection.close()

    def signed(self, method, path, body=None, headers=None):
        merged = signed_headers(method)
        merged["Content-Type"] = "application/json"
        merged.update(headers or {})
        return self.request(method, path, body, merged)

    def login(self, username="ana", password="pw1", api="/es/api"):
        body = ('{"password":%s,"username":%s}\n' % (json.dumps(password), json.dumps(username))).encode()
        status, headers, data = self.signed("POST", api + "/gw", body)
        return status, headers, json.loads(data) if status == 200 else data

    def token(self):
        status, _, answer = self.login()
        assert status == 200, status
        return answer["access_token"]

    def control(self, method, call, body=None):
        status, _, data = self.request(method, "/__control/" + call, body)
        return status, json.loads(data)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for stream in (self.process.stdin, self.process.stdout, self.process.stderr):
            stream.close()
        self._tmp.cleanup()


class StandinTestCase(unittest.TestCase):
    """One fresh stand-in per test: tests never share state or ports."""

    def setUp(self):
        self.standin = Standin()
        self.addCleanup(self.standin.stop)
