"""The online-service stand-in as the scenario tests start it: its own loopback port and data folder, its
settings file for the runner, and its control interface."""

import json
import os
import subprocess
import sys
import urllib.request

SOURCE_DIR = os.environ["TARVELO_SOURCE_DIR"]


class StandIn:
    def __init__(self, folder, news=False):
        """Starts a stand-in keeping its state in `folder`/service. Without `news` its news list is empty
        (also after a reset), so no announcement opens over the hub a scenario taps."""
        self.settings = os.path.join(folder, "settings.json")
        command = [sys.executable, os.path.join(SOURCE_DIR, "service", "tarvelo_service.py"), "--port", "0",
                   "--data", os.path.join(folder, "service"), "--write-settings", self.settings]
        if not news:
            command.append("--no-news")
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if not line.startswith("LISTENING "):
            raise RuntimeError("the stand-in did not start: " + line)
        self.port = int(line.split()[1])

    def control(self, call, body=None):
        """A control call: POSTs `body` as JSON when given, else GETs; answers the decoded reply."""
        data = json.dumps(body).encode("utf-8") if body is not None else None
        request = urllib.request.Request("http://127.0.0.1:%d/__control/%s" % (self.port, call), data=data,
                                         headers={"Content-Type": "application/json"},
                                         method="POST" if data is not None else "GET")
        with urllib.request.urlopen(request, timeout=10) as answer:
            return json.load(answer)

    def requests(self):
        """Every request the stand-in received so far, in arrival order."""
        return self.control("requests")

    def stop(self):
        # The stand-in ends when its standard input closes.
        self.process.stdin.close()
        self.process.wait(10)
        self.process.stdout.close()
