"""What the hub's scenario tests share: the stand-in, the headless runner, the dumps."""

import os
import sqlite3
import sys

RUNNER = os.environ["TARVELO_RUNNER"]
SOURCE_DIR = os.environ["TARVELO_SOURCE_DIR"]

# Window pixels (1365 x 768, origin top left) of the home's sign and of the login dialog's parts.
SIGN = "1000 680"
USERNAME_BOX = "490 245"
PASSWORD_BOX = "490 380"
LOGIN_BUTTON = "490 500"
LOADED = "wait 12\n"  # the loading screen has risen away and the world takes touches


sys.path.insert(0, os.path.join(os.environ["TARVELO_SOURCE_DIR"], "tests", "support"))
import scenario_case  # noqa: E402
from standin_process import StandIn  # noqa: E402
from scene_dump import nodes_of, nodes_of_name, texts  # noqa: E402


def edit_note_here(user_database, created, text):
    """What the notes screen does on saving a note: the text, and the item marked as changed."""
    with sqlite3.connect(user_database) as db:
        db.execute("UPDATE user_notes SET data = ? WHERE created = ?", (text, created))
        db.execute("UPDATE synchronization_info SET syncDate = syncDate + 1 WHERE syncName = ?",
                   ("usernote_%d" % created,))


def delete_note_here(user_database, created):
    """What the notes screen does on deleting a note: gone here, marked for deletion."""
    with sqlite3.connect(user_database) as db:
        db.execute("DELETE FROM user_notes WHERE created = ?", (created,))
        db.execute("UPDATE synchronization_info SET deleteFlag = 1 WHERE syncName = ?", ("usernote_%d" % created,))


class ScenarioCase(scenario_case.ScenarioCase):
    """The hub's scenarios: a log-in from the sign and the session label on top of the shared case."""

    # A log-in from the sign opens the profile once it succeeds; BACK_TO_HUB comes back to the hub.
    BACK_TO_HUB = "key back\nwait 1\n"

    def login_script(self, password, after_login=""):
        return (LOADED + "tap %s\nwait 1\ndump dialog.json\n" % SIGN +
                "tap %s\ntext \"ana\"\ndone\ntap %s\ntext \"%s\"\ndone\n" % (USERNAME_BOX, PASSWORD_BOX, password) +
                "tap %s\nsettle 20\nwait 2\nsettle 20\nwait 1\n" % LOGIN_BUTTON + after_login +
                "dump after.json\nscreenshot after.png\n")

    def session_label(self, dump):
        labels = nodes_of(dump["scene"], "ParallaxSessionLabel")
        self.assertEqual(len(labels), 1)
        return labels[0]["text"]
