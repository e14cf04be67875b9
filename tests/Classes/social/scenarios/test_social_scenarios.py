"""Friends and messages as a person sees them: the desktop runner, headless, against the service stand-in.

One stand-in and one data folder serve the whole class: ana logs in once from the home's sign, later runs
log her in automatically, and the tests run in their numbered order on what the earlier ones left (the
whitelist downloaded once, the message read, the message sent). Screenshots and the stand-in's request
record are kept in SOCIAL_SCREENSHOTS when it is set.
"""

import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

RUNNER = os.environ["TARVELO_RUNNER"]
SOURCE_DIR = os.environ["TARVELO_SOURCE_DIR"]
KEEP = os.environ.get("SOCIAL_SCREENSHOTS", "")

sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "Classes", "home", "scenarios"))
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "support"))
from scene_dump import walk  # noqa: E402
from scenario_support import LOADED, LOGIN_BUTTON, PASSWORD_BOX, SIGN, USERNAME_BOX, StandIn, nodes_of, texts  # noqa: E402

# Window pixels (1365 x 768, origin top left). The dialogs are centred: the message dialog (800 x 560) has its
# origin at (282.5, 104), the phrase picker (900 x 620) at (232.5, 74).
SEND_OR_REPLY = "682 599"
MESSAGE_LINES = "682 384"
CATEGORY = {"Saludos": "417 371", "Jugar": "417 436"}
OPTION_ROWS = ["832 239", "832 304", "832 369"]  # the phrases of a category, in ascending code
SUBMIT = "1002 629"


def centre(bounds):
    return "%d %d" % (bounds["x"] + bounds["w"] / 2, bounds["y"] + bounds["h"] / 2)


def shown(node, visible=True):
    """The nodes that draw: every ancestor visible too."""
    if not node.get("visible", True):
        return
    yield node
    for child in node.get("children", []):
        yield from shown(child)


class SocialScenarioTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.holder = tempfile.TemporaryDirectory()
        cls.folder = cls.holder.name
        cls.standin = StandIn(cls.folder)
        # A log-in from the sign opens the profile: the back key comes back to the hub.
        cls.run_script("login", LOADED + "tap %s\nwait 1\ntap %s\ntext \"ana\"\ndone\ntap %s\ntext \"pw1\"\ndone\n"
                       "tap %s\nsettle 20\nwait 2\nsettle 20\nwait 1\nkey back\nwait 1\ndump login.json\n" %
                       (SIGN, USERNAME_BOX, PASSWORD_BOX, LOGIN_BUTTON))
        labels = nodes_of(cls.dump("login.json")["scene"], "ParallaxSessionLabel")
        assert labels and labels[0]["text"] == "ana", "ana could not log in"

    @classmethod
    def tearDownClass(cls):
        if KEEP:
            os.makedirs(KEEP, exist_ok=True)
            with open(os.path.join(KEEP, "requests.json"), "w", encoding="utf-8") as f:
                json.dump(cls.standin.requests(), f, indent=1)
        cls.standin.stop()
        cls.holder.cleanup()

    @classmethod
    def run_script(cls, name, script):
        path = os.path.join(cls.folder, name + ".scn")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script)
        result = subprocess.run(
            [RUNNER, "--headless", "--data", os.path.join(cls.folder, "data"), "--settings",
             cls.standin.settings, "--script", path],
            cwd=cls.folder, capture_output=True, text=True, timeout=120)
        if result.returncode != 0:
            raise AssertionError(result.stderr)
        for picture in os.listdir(cls.folder):
            if KEEP and picture.endswith(".png"):
                os.makedirs(KEEP, exist_ok=True)
                shutil.copy(os.path.join(cls.folder, picture), KEEP)
        return result

    @classmethod
    def dump(cls, name):
        with open(os.path.join(cls.folder, name), encoding="utf-8") as f:
            return json.load(f)

    def sent(self, method, part):
        return [r for r in self.standin.requests() if r["method"] == method and part in r["path"]]

    def inbox_rows(self, dump):
        """The inbox rows on screen, top first, as (sender, read, centre)."""
        rows = []
        for node in walk(dump["scene"]):
            if node["class"] != "MessagesListCell":
                continue
            sender = next(n["text"] for n in walk(node) if n["class"] == "TextNode")
            icon = next(n for n in walk(node) if n["class"] == "MessageReadIcon")
            read = icon["children"][0]["visible"]  # the read picture comes first
            rows.append((node["bounds"]["y"], sender, read, centre(node["bounds"])))
        return [row[1:] for row in sorted(rows)]

    def writer_lines(self, dump):
        writers = nodes_of(dump["notification"], "FriendMessageWriteDialog")
        self.assertEqual(len(writers), 1)
        scroll = nodes_of(writers[0], "ScrollPane")[0]
        return [n["text"] for n in walk(scroll) if n["class"] == "TextNode"][0]

    def compose(self, phrases):
        """Taps that add each (category, option row) phrase through the picker."""
        script = ""
        for category, row in phrases:
            script += "tap %s\nwait 1.2\ntap %s\nwait 1.2\ntap %s\nwait 0.5\ntap %s\nwait 1\n" % (
                MESSAGE_LINES, CATEGORY[category], OPTION_ROWS[row], SUBMIT)
        return script

    def test_1_the_friends_grid_shows_the_friends_as_stored(self):
        self.run_script("friends", "open friends\nwait 2\nscreenshot friends.png\ndump friends.json\n")
        scene = self.dump("friends.json")["scene"]
        self.assertIn("Amigos", texts(scene))
        names = [n["text"] for n in walk(scene) if n["class"] == "GlyphSheetText"]
        self.assertEqual(sorted(names), ["", "", "bob", "carla"])
        # carla is on line, but the friends table keeps no status: both show the offline box.
        boxes = [n["name"] for n in walk(scene) if n.get("name", "").startswith("caja_")]
        self.assertEqual(boxes, ["caja_3", "caja_3"])
        self.assertEqual(self.sent("GET", "/messages/whitelist/"), [])

    def test_2_a_friend_opens_the_writer_and_three_phrases_are_sent_to_them(self):
        self.run_script("grid", "open friends\nwait 2\ndump grid.json\n")
        tile = next(n for n in walk(self.dump("grid.json")["scene"]) if n.get("text") == "bob")
        box = next(n for n in walk(self.dump("grid.json")["scene"])
                   if n.get("name") == "caja_3" and tile in list(walk(n)))
        script = ("open friends\nwait 2\ntap %s\nsettle 20\nwait 1.5\nscreenshot writer.png\ndump writer.json\n" %
                  centre(box["bounds"]))
        script += self.compose([("Saludos", 2), ("Saludos", 0)])
        script += "tap %s\nwait 1.2\ntap %s\nwait 1.2\ntap %s\nwait 0.5\nscreenshot picker.png\ntap %s\nwait 1\n" % (
            MESSAGE_LINES, CATEGORY["Jugar"], OPTION_ROWS[0], SUBMIT)
        script += "screenshot composed.png\ndump composed.json\ntap %s\nwait 1\nsettle 20\ndump sent.json\n" % (
            SEND_OR_REPLY)
        self.run_script("write", script)

        writer = self.dump("writer.json")["notification"]
        self.assertIn("Para:", texts(writer))
        self.assertIn("bob", texts(writer))
        self.assertEqual(self.writer_lines(self.dump("composed.json")),
                         "Hola bob\n¿Cómo estás?\n¿Jugamos en el Mundo Sol?")
        self.assertEqual(nodes_of(self.dump("sent.json")["notification"], "FriendMessageWriteDialog"), [])
        sends = self.sent("POST", "/es/api/messages/new_coded")
        self.assertEqual(len(sends), 1)
        self.assertEqual(json.loads(base64.b64decode(sends[0]["body"])),
                         {"message": [12, 3, 17], "recipient": "bob", "subject": ""})
        # The whitelist came down once, for the first writer.
        self.assertEqual(len(self.sent("GET", "/es/api/messages/whitelist/AR")), 1)

    def test_3_the_inbox_lists_the_newest_first_with_read_and_unread_letters(self):
        self.run_script("inbox", "open messages\nwait 1\nsettle 20\nwait 1\nscreenshot inbox.png\ndump inbox.json\n")
        rows = self.inbox_rows(self.dump("inbox.json"))
        self.assertEqual([(sender, read) for sender, read, _ in rows],
                         [("bob", False), ("Rirez Tarvelo", True), ("carla", False), ("bob", True)])
        newest = self.sent("GET", "/es/api/messages/get_newest")
        self.assertEqual(len(newest), 1)
        self.assertIn("&n=20", newest[0]["path"])
        # The whitelist is on the device now: not fetched again.
        self.assertEqual(len(self.sent("GET", "/messages/whitelist/")), 1)
        self.assertEqual(self.sent("PUT", "/messages/mark_read"), [])

    def test_4_opening_an_unread_message_marks_it_read_once_and_a_reply_opens_the_writer(self):
        self.run_script("rows", "open messages\nwait 1\nsettle 20\nwait 1\ndump rows.json\n")
        rows = self.inbox_rows(self.dump("rows.json"))
        bob = rows[0][2]
        self.run_script("read", "open messages\nwait 1\nsettle 20\nwait 1\ntap %s\nwait 1\nsettle 20\n"
                        "screenshot reader.png\ndump reader.json\ntap %s\nwait 1\nscreenshot reply.png\n"
                        "dump reply.json\n" % (bob, SEND_OR_REPLY))
        reader = self.dump("reader.json")["notification"]
        self.assertIn("De:", texts(reader))
        self.assertIn("¿Cómo estás?\n¿Jugamos en el Mundo Sol?", texts(reader))
        self.assertIn("Responder", [n.get("text") for n in shown(reader)])
        marks = self.sent("PUT", "/es/api/messages/mark_read")
        self.assertEqual(len(marks), 1)
        self.assertIn("&id=42", marks[0]["path"])
        reply = self.dump("reply.json")["notification"]
        self.assertEqual(nodes_of(reply, "FriendMessageReadDialog"), [])
        self.assertIn("Para:", texts(reply))
        self.assertEqual(self.writer_lines(self.dump("reply.json")), "")
        self.assertIn("bob", texts(reply))

        # Read now, here and at the service: opening it again sends nothing.
        self.run_script("again", "open messages\nwait 1\nsettle 20\nwait 1\ntap %s\nwait 1\nsettle 20\n"
                        "dump again.json\n" % bob)
        self.assertEqual(len(self.sent("PUT", "/es/api/messages/mark_read")), 1)
        self.assertEqual(self.inbox_rows(self.dump("again.json"))[0][:2], ("bob", True))

    def test_5_a_system_message_cannot_be_answered(self):
        self.run_script("rows2", "open messages\nwait 1\nsettle 20\nwait 1\ndump rows2.json\n")
        system = self.inbox_rows(self.dump("rows2.json"))[1]
        self.assertEqual(system[0], "Rirez Tarvelo")
        self.run_script("system", "open messages\nwait 1\nsettle 20\nwait 1\ntap %s\nwait 1\n"
                        "screenshot system.png\ndump system.json\n" % system[2])
        reader = self.dump("system.json")["notification"]
        self.assertEqual(len(nodes_of(reader, "FriendMessageReadDialog")), 1)
        self.assertIn("Rirez Tarvelo", texts(reader))
        self.assertIn("hola", texts(reader))
        self.assertNotIn("Responder", [n.get("text") for n in shown(reader)])


if __name__ == "__main__":
    unittest.main()
