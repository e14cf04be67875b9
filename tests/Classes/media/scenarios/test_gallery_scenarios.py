"""The wallpapers gallery, the picture gallery and the e-books page: locked and owned wallpapers, one
refused with too few gems, bought for 500 and set on the device, and owned again on a second device
after a synchronisation. The desktop runner, headless, against the service stand-in."""

import base64
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.environ["TARVELO_SOURCE_DIR"], "tests", "support"))
from scenario_case import ScenarioCase  # noqa: E402
from scene_dump import nodes_of  # noqa: E402

# Window pixels (1365 x 768, origin top left): the wall's first picture, the dialog's one button.
FIRST_WALLPAPER = "465 280"
DIALOG_BUTTON = "683 710"
LOADED = "wait 12\n"
LOGIN = (LOADED + "tap 1000 680\nwait 1\ntap 490 245\ntext \"ana\"\ndone\ntap 490 380\ntext \"pw1\"\ndone\n"
         "tap 490 500\nsettle 20\nwait 2\nsettle 20\nwait 1\n")
RESTART = LOADED + "settle 20\nwait 2\nsettle 20\nwait 1\n"
# From the profile a log-in opens, back to the hub.
TO_HUB = "key back\nwait 1\n"
ANA = 1001


class GalleryScenarioTest(ScenarioCase):
    SCREENSHOT_PREFIX = "gallery_"
    RUNNER_TIMEOUT = 180

    def dump(self, name):
        with open(os.path.join(self.folder, name), encoding="utf-8") as f:
            return json.load(f)["scene"]

    def wallpapers(self, name):
        """The wall's pictures in order: faded (locked) or not."""
        return ["locked" if n["opacity"] < 255 else "owned" for n in nodes_of(self.dump(name), "GalleryPicture")]

    def test_a_wallpaper_refused_with_too_few_gems_then_bought_set_and_owned_on_a_second_device(self):
        # Without a log-in every wallpaper is locked.
        self.run_scenario("anonymous", LOADED + "open wallpapers\nwait 2\nscreenshot 1_locked.png\ndump 1_wall.json\n")
        self.assertEqual(self.wallpapers("1_wall.json"), ["locked"] * 6)

        # Ana has 35 gems: the purchase is refused with the insufficient-gems message.
        self.run_scenario("refused", LOGIN + TO_HUB + "open wallpapers\nwait 2\ntap %s\nwait 1.5\n"
                          "screenshot 2_buy_dialog.png\ntap %s\nwait 1.5\nscreenshot 3_too_few_gems.png\n"
                          "dump 3_refused.json\n" % (FIRST_WALLPAPER, DIALOG_BUTTON))
        self.assertEqual(len(nodes_of(self.dump("3_refused.json"), "InsufficientGemsDialog")), 1)
        self.assertEqual(self.wallpapers("3_refused.json"), ["locked"] * 6)

        # With 600 gems on the service the next start's log-in brings them; the first one is bought and set.
        self.standin.control("gems/%d" % ANA, {"gems": 600})
        self.run_scenario("bought", RESTART + "open wallpapers\nwait 2\ntap %s\nwait 1.5\ntap %s\nwait 2\n"
                          "screenshot 4_bought.png\ndump 4_wall.json\ntap %s\nwait 1.5\nscreenshot 5_apply.png\n"
                          "tap %s\nwait 1.5\n" % (FIRST_WALLPAPER, DIALOG_BUTTON, FIRST_WALLPAPER, DIALOG_BUTTON))
        self.assertEqual(self.wallpapers("4_wall.json"), ["owned"] + ["locked"] * 5)
        host_picture = os.path.join(self.folder, "data", "wallpaper.png")
        self.assertTrue(os.path.isfile(host_picture), "the host wrote the wallpaper")
        with open(host_picture, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")

        # The next start synchronises: the owned wallpaper goes up as an empty file, the gems are reported.
        before = len(self.standin.requests())
        self.run_scenario("synchronised", RESTART)
        puts = [r for r in self.standin.requests()[before:]
                if r["method"] == "PUT" and r["path"].endswith("/wallpaper_01_prado.png")]
        self.assertEqual(len(puts), 1, [r["path"] for r in self.standin.requests()[before:]])
        self.assertEqual(base64.b64decode(puts[0]["body"]), b"")

        # A second device: the log-in's synchronisation brings the wallpaper in as owned.
        self.run_scenario("second_device", LOGIN + TO_HUB + "open wallpapers\nwait 2\n"
                          "screenshot 6_second_device.png\ndump 6_wall.json\n", data="data2")
        self.assertEqual(self.wallpapers("6_wall.json"), ["owned"] + ["locked"] * 5)

    def test_the_picture_gallery_and_the_ebooks_page(self):
        self.run_scenario("pictures", LOADED + "open pictures\nwait 2\nscreenshot 7_pictures.png\n"
                          "dump 7_pictures.json\ntap %s\nwait 1.5\nscreenshot 8_postcard.png\ndump 8_postcard.json\n"
                          "key back\nwait 1\nkey back\nwait 1\nopen ebooks\nwait 1.5\nscreenshot 9_ebooks.png\n"
                          "dump 9_ebooks.json\n" % FIRST_WALLPAPER)
        self.assertEqual(len(nodes_of(self.dump("7_pictures.json"), "GalleryPicture")), 4)
        self.assertEqual(len(nodes_of(self.dump("8_postcard.json"), "ImageDialog")), 1)
        page = self.dump("9_ebooks.json")
        self.assertEqual(len(nodes_of(page, "EBooksDialog")), 1)
        self.assertIn("E-Books", [n.get("text") for n in nodes_of(page, "StrokeTextNode")])


if __name__ == "__main__":
    unittest.main()
