"""The child's comics gallery: a comic made from the wall, seen on it, shared, reopened as it was and
deleted. The desktop runner, headless, against the service stand-in."""

import json
import os
import sqlite3
import subprocess
import sys
import unittest

RUNNER = os.environ["TARVELO_RUNNER"]
SOURCE_DIR = os.environ["TARVELO_SOURCE_DIR"]

# Window pixels (1365 x 768, origin top left).
NEW_COMIC = "683 725"
TWO_BY_TWO = "430 393"
PANEL_TAB = "5 55"
SAVE = "1300 85"
FIRST_ON_WALL = "400 300"
SHARE, DELETE, EDIT = "450 718", "700 718", "930 718"

MAKE_SHARE_REOPEN_DELETE = (
    "open comics-gallery\nwait 2\nscreenshot 1_empty_wall.png\n"
    "tap %s\nwait 1.5\ntap %s\nwait 1.5\ntap %s\nwait 1.5\n" % (NEW_COMIC, TWO_BY_TWO, PANEL_TAB) +
    # Tarvelo pulled out of the strip into the bottom-left panel, then spread and turned by two fingers.
    "down 275 105\nmove 275 160\nmove 275 560\nup 275 560\nwait 1.5\n"
    "touch down 0 235 560\ntouch down 1 315 560\ntouch move 0 230 565\ntouch move 1 320 555\n"
    "touch move 0 200 590\ntouch move 1 350 530\ntouch up 0 200 590\ntouch up 1 350 530\nwait 1\n"
    "tap 900 600\nwait 0.5\ndump 2_made.json\nscreenshot 2_made.png\n"
    "tap %s\nwait 1.5\ntap %s\nwait 2.5\nscreenshot 3_on_the_wall.png\ndump 3_wall.json\n" % (PANEL_TAB, SAVE) +
    "tap %s\nwait 1.5\nscreenshot 4_dialog.png\n" % FIRST_ON_WALL +
    "tap %s\nwait 1\n" % SHARE +
    "tap %s\nwait 2.5\ndump 5_reopened.json\nscreenshot 5_reopened.png\n" % EDIT +
    "key back\nwait 2.5\n"
    "tap %s\nwait 1.5\ntap %s\nwait 2\nscreenshot 6_deleted.png\ndump 6_wall.json\n" % (FIRST_ON_WALL, DELETE))

ASSET_CLASSES = {"BackgroundAsset", "CharacterAsset", "ObjectAsset", "DialogAsset"}


def page(dump):
    """The assets on the page: kind and place on screen, in page order."""
    return [(n["class"], n["bounds"]) for n in nodes_of(dump["scene"], ASSET_CLASSES)]


# The home's sign and the login dialog (see the home's scenarios), then the wall's comic-making steps.
LOADED = "wait 12\n"
LOGIN = (LOADED + "tap 1000 680\nwait 1\ntap 490 245\ntext \"ana\"\ndone\ntap 490 380\ntext \"pw1\"\ndone\n"
         "tap 490 500\nsettle 20\nwait 2\nsettle 20\nwait 1\n")
RESTART = LOADED + "settle 20\nwait 2\nsettle 20\nwait 1\n"
MAKE_ONE = ("open comics-gallery\nwait 2\n"
            "tap %s\nwait 1.5\ntap %s\nwait 1.5\ntap %s\nwait 1.5\n" % (NEW_COMIC, TWO_BY_TWO, PANEL_TAB) +
            "down 275 105\nmove 275 160\nmove 275 560\nup 275 560\nwait 1.5\n"
            "tap %s\nwait 1.5\ntap %s\nwait 2.5\n" % (PANEL_TAB, SAVE))


sys.path.insert(0, os.path.join(os.environ["TARVELO_SOURCE_DIR"], "tests", "support"))
from scenario_case import ScenarioCase  # noqa: E402
from scene_dump import nodes_of  # noqa: E402


class GalleryScenarioTest(ScenarioCase):
    SCREENSHOT_PREFIX = ""
    SCREENSHOTS_ENV = "GALLERY_SCREENSHOTS"

    def dump(self, name):
        with open(os.path.join(self.folder, name), encoding="utf-8") as f:
            return json.load(f)

    def test_a_comic_made_from_the_wall_is_shown_shared_reopened_as_it_was_and_deleted(self):
        script = os.path.join(self.folder, "gallery.scn")
        with open(script, "w", encoding="utf-8") as f:
            f.write(MAKE_SHARE_REOPEN_DELETE)
        data = os.path.join(self.folder, "data")
        result = subprocess.run([RUNNER, "--headless", "--data", data, "--settings", self.standin.settings,
                                 "--script", script], cwd=self.folder, capture_output=True, text=True, timeout=180)
        self.assertEqual(result.returncode, 0, result.stderr)

        made = page(self.dump("2_made.json"))
        self.assertEqual([kind for kind, _ in made], ["CharacterAsset"])
        wall = nodes_of(self.dump("3_wall.json")["scene"], {"GalleryUserComic"})
        self.assertEqual(len(wall), 1, "the saved comic is on the wall")
        self.assertTrue(os.path.isfile(os.path.join(data, "shared_1.png")), "the host got the shared picture")
        self.assertEqual(page(self.dump("5_reopened.json")), made, "reopened with every asset where it was")
        self.assertEqual(nodes_of(self.dump("6_wall.json")["scene"], {"GalleryUserComic"}), [])
        db = sqlite3.connect(os.path.join(data, "__anonymous_user___data"))
        try:
            self.assertEqual(db.execute("SELECT count(*) FROM user_comics").fetchone()[0], 0)
        finally:
            db.close()
        for shot in ("1_empty_wall", "2_made", "3_on_the_wall", "4_dialog", "5_reopened", "6_deleted"):
            self.assertGreater(os.path.getsize(os.path.join(self.folder, shot + ".png")), 0, shot)


    def test_the_homes_floating_comics_sign_scrolls_with_the_world_and_opens_the_gallery(self):
        # A slow drag: the world glides on by itself, the sign with it.
        loaded = "wait 12\n"
        scroll = "drag 1000 300 400 300 1.5\nwait 2\n"
        data = os.path.join(self.folder, "data")

        def run(name, script):
            path = os.path.join(self.folder, name + ".scn")
            with open(path, "w", encoding="utf-8") as f:
                f.write(script)
            result = subprocess.run([RUNNER, "--headless", "--data", data, "--settings", self.standin.settings,
                                     "--script", path], cwd=self.folder, capture_output=True, text=True,
                                    timeout=180)
            self.assertEqual(result.returncode, 0, result.stderr)

        def sign(dump):
            found = []

            def walk(node):
                if node.get("name") == "fg4_2":
                    found.append(node["bounds"])
                for child in node.get("children", []):
                    walk(child)
            walk(dump["scene"])
            self.assertEqual(len(found), 1)
            return found[0]

        run("look", loaded + "dump before.json\n" + scroll + "dump scrolled.json\n")
        before, after = sign(self.dump("before.json")), sign(self.dump("scrolled.json"))
        self.assertLess(after["x"], before["x"] - 500, "the sign moved with its layer")
        x = min(max(after["x"] + after["w"] / 2, 20), 1345)
        y = after["y"] + after["h"] / 2  # dump bounds are window pixels from the top left
        self.assertTrue(0 < x < 1365 and 0 < y < 768, after)
        run("tap", loaded + scroll + "tap %d %d\nwait 2\nscreenshot 0_gallery_from_the_home.png\ndump opened.json\n"
            % (x, y))
        self.assertEqual(len(nodes_of(self.dump("opened.json")["scene"], {"ComicsGalleryScene"})), 1)


    def test_a_logged_in_childs_comic_reaches_the_cloud_and_leaves_it_after_its_deletion(self):
        data = os.path.join(self.folder, "data")

        def run(name, script):
            path = os.path.join(self.folder, name + ".scn")
            with open(path, "w", encoding="utf-8") as f:
                f.write(script)
            result = subprocess.run([RUNNER, "--headless", "--data", data, "--settings", self.standin.settings,
                                     "--script", path], cwd=self.folder, capture_output=True, text=True,
                                    timeout=180)
            self.assertEqual(result.returncode, 0, result.stderr)

        def cloud_calls(method, since):
            return [r["path"] for r in self.standin.requests()[since:]
                    if r["method"] == method and "usercomic_" in r["path"]]

        run("make", LOGIN + MAKE_ONE)
        db = sqlite3.connect(os.path.join(data, "ana_data"))
        try:
            created = db.execute("SELECT created FROM user_comics").fetchone()[0]
        finally:
            db.close()
        name = "usercomic_%d" % created

        # The next start logs in again and synchronises: the comic goes up.
        before = len(self.standin.requests())
        run("upload", RESTART + "open comics-gallery\nwait 2\ntap %s\nwait 1.5\ntap %s\nwait 2\n"
            "screenshot 7_deleted_logged_in.png\n" % (FIRST_ON_WALL, DELETE))
        self.assertTrue(any(p.endswith(name) for p in cloud_calls("PUT", before)), self.standin.requests()[before:])

        # Deleted on the wall: the next synchronisation removes it from the cloud folder.
        before = len(self.standin.requests())
        run("again", RESTART)
        self.assertTrue(any(p.endswith(name) for p in cloud_calls("DELETE", before)),
                        self.standin.requests()[before:])


if __name__ == "__main__":
    unittest.main()
