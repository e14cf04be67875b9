"""Tests of the resource pack: the checker, the catalogues and the generator's source parsing."""

import gettext
import os
import plistlib
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

PACK = os.environ.get("TARVELO_PACK_DIR", "")
TOOLS = os.environ.get("TARVELO_PACK_TOOLS", os.path.join(os.path.dirname(__file__), "../../resources/tools"))
REQUIRED = os.path.join(TOOLS, "..", "required")
sys.path.insert(0, TOOLS)

from packlib.common import PackError, evaluate, expand_braces  # noqa: E402
from packlib.scenes import parse_scene  # noqa: E402
from packlib.sheets import parse_art  # noqa: E402
from packlib import sounds  # noqa: E402


def run_checker(pack, *required):
    proc = subprocess.run([sys.executable, os.path.join(TOOLS, "check_pack.py"), "--pack", pack, *required],
                          capture_output=True, text=True)
    return proc.returncode, proc.stderr


@unittest.skipUnless(os.path.isdir(PACK), "the pack is not built")
class CheckerTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="packtest_")

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def write(self, name, text):
        path = os.path.join(self.tmp, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def copy_pack(self):
        copy = os.path.join(self.tmp, "pack")
        shutil.copytree(PACK, copy)
        return copy

    def test_missing_name_fails_with_name_and_place(self):
        req = self.write("extra.req",
                         "sprite ui.pshs assets boton_generico_1_A no_such_button @ deliberately missing\n"
                         "node levels/none.plhs some_placeholder @ a screen nobody drew\n"
                         "key \"Texto que nadie tradujo\" @ untranslated\n"
                         "unique-frame contenedor_texto ph @ frame cache\n")
        code, err = run_checker(PACK, req)
        self.assertEqual(code, 1)
        self.assertIn("missing sprite no_such_button in ui.pshs sheet assets (required at", err)
        self.assertIn("extra.req:1 (deliberately missing)", err)
        self.assertIn("missing document levels/none.plhs", err)
        self.assertIn("'Texto que nadie tradujo' in strings/pt.mo", err)
        self.assertIn("frame ph is in", err)
        self.assertNotIn("contenedor_texto", err)
        self.assertNotIn("boton_generico_1_A", err)

    def test_pack_with_removed_sprite_and_file_fails(self):
        pack = self.copy_pack()
        doc = os.path.join(pack, "spritehelper", "ui.pshs")
        with open(doc, "rb") as f:
            ui = plistlib.load(f)
        del ui["SHEETS_INFO"][0]["Sheet_Sprites_Info"]["boton_cerrar_1"]
        with open(doc, "wb") as f:
            plistlib.dump(ui, f)
        os.remove(os.path.join(pack, "fonts", "Huggable.ttf"))
        code, err = run_checker(pack, os.path.join(REQUIRED, "frame.req"))
        self.assertEqual(code, 1)
        self.assertIn("missing sprite boton_cerrar_1 in ui.pshs sheet assets", err)
        self.assertIn("missing file fonts/Huggable.ttf", err)
        self.assertIn("frame.req:", err)

    def test_inconsistent_document_fails(self):
        pack = self.copy_pack()
        with open(os.path.join(pack, "spritehelper", "ui.pshs"), "rb") as f:
            ui = plistlib.load(f)
        assets = ui["SHEETS_INFO"][0]
        frame = lambda n: assets["Sheet_Sprites_Info"][n]["TextureProperties"]["Frame"]  # noqa: E731

        def sprite(name, sprite_name, sheet="assets", doc="ui.pshs"):
            return {"NodeType": "LHSprite", "UniqueName": name, "SHSceneName": doc, "SHSheetName": sheet,
                    "SHSpriteName": sprite_name, "TextureProperties": {"Frame": frame("ph")}, "Children": []}

        opaque = sprite("title_placeholder", "gema_grande")
        opaque["TextureProperties"]["Frame"] = frame("gema_grande")
        batch = {"NodeType": "LHBatch", "UniqueName": "b", "SHScene": "ui.pshs", "SheetName": "assets",
                 "SheetImage": assets["SheetImage"],
                 "Children": [opaque, sprite("ghost", "no_such_frame"), sprite("stray", "ph", "popups"),
                              sprite("twice", "ph"), sprite("twice", "ph")]}
        level = {"NODES_INFO": [{"NodeType": "LHLayer", "UniqueName": "MAIN_LAYER", "Children": [batch]}]}
        with open(os.path.join(pack, "levels", "broken.plhs"), "wb") as f:
            plistlib.dump(level, f)
        code, err = run_checker(pack, self.write("none.req", "# nothing required\n"))
        self.assertEqual(code, 1)
        for expected in ("placeholder title_placeholder must show a fully transparent frame",
                         "no sprite no_such_frame in ui.pshs sheet assets",
                         "sprite stray does not come from the sheet of its batch b",
                         "name twice is used twice"):
            self.assertIn(expected, err)

    def test_geometry_rules_catch_broken_layouts(self):
        def node(doc, name):
            for batch in doc["NODES_INFO"][0]["Children"]:
                for sprite in batch["Children"]:
                    if sprite["UniqueName"] == name:
                        return sprite, batch
            raise KeyError(name)

        def move(name, x, y):
            return lambda doc: node(doc, name)[0]["TextureProperties"].update(Position="{%d, %d}" % (x, y))

        def drop(name):
            return lambda doc: node(doc, name)[1]["Children"].remove(node(doc, name)[0])

        def swap_frame(name, other):
            def change(doc):
                target, source = node(doc, name)[0], node(doc, other)[0]
                target["TextureProperties"]["Frame"] = source["TextureProperties"]["Frame"]
                target["SHSpriteName"] = source["SHSpriteName"]
            return change

        cases = [
            ("main_lite", move("radio", 4600, 430), "zone radio travels to"),
            ("main_lite", drop("ground_front_5"), "depth layer 3 covers x up to"),
            ("main_lite", swap_frame("home_access", "news_placeholder"), "sprite home_access is not opaque at its centre"),
            ("user_login", move("pass_placeholder", 660, 30), "placeholder pass_placeholder reaches into the top-right"),
            ("user_select", move("users_placeholder", 450, 400), "users_placeholder reaches below the top of"),
        ]
        for level, change, message in cases:
            with self.subTest(message=message):
                pack = tempfile.mkdtemp(dir=self.tmp) + "/pack"
                shutil.copytree(PACK, pack)
                path = os.path.join(pack, "levels", level + ".plhs")
                with open(path, "rb") as f:
                    doc = plistlib.load(f)
                change(doc)
                with open(path, "wb") as f:
                    plistlib.dump(doc, f)
                code, err = run_checker(pack, *[os.path.join(REQUIRED, r) for r in ("home.req", "login.req")])
                self.assertEqual(code, 1)
                self.assertIn(message, err)

    def test_texts_localized_in_code_need_catalogue_entries(self):
        src = os.path.join(self.tmp, "src")
        os.makedirs(src)
        self.write("src/Screen.cpp", 'auto a = l10n->getLocalizedText("Contraseña");\n'
                                     'auto b = l10n->getLocalizedText("Iniciar\\nsesión");\n'
                                     'auto c = l10n->getLocalizedText( "Texto \\"nuevo\\"" );\n')
        code, err = run_checker(PACK, "--sources", src, self.write("none.req", "\n"))
        self.assertEqual(code, 1)
        self.assertIn("'Texto \"nuevo\"' in strings/pt.mo (required at", err)
        self.assertIn("Screen.cpp:3", err)
        self.assertNotIn("Contraseña", err)
        self.assertNotIn("sesión", err)

    def test_unreadable_document_is_a_problem_not_a_crash(self):
        pack = self.copy_pack()
        with open(os.path.join(pack, "levels", "junk.plhs"), "wb") as f:
            f.write(b"\x00not a plist")
        code, err = run_checker(pack, self.write("none.req", "\n"))
        self.assertEqual(code, 1)
        self.assertIn("levels/junk.plhs: unreadable property list", err)
        self.assertNotIn("Traceback", err)


@unittest.skipUnless(os.path.isdir(PACK), "the pack is not built")
class CatalogueTest(unittest.TestCase):
    SAMPLE = [
        ("pt", "Contraseña", "Senha"),
        ("pt", "Iniciar\nsesión", "Fazer\nlogin"),
        ("pt", "¿Olvidaste tu contraseña?", "Esqueceu a sua senha?"),
        ("pt", "Escribe tu nota: ", "Escreva a sua nota: "),
        ("pt", "Historieta del dia", "Quadrinho do dia"),
        ("en", "Elige tu Usuario", "Choose your User"),
        ("en", "Crear\nTarvelo", "Create\nTarvelo"),
        ("en", "Sí", "Yes"),
    ]

    def catalogue(self, lang):
        with open(os.path.join(PACK, "strings", lang + ".mo"), "rb") as f:
            return gettext.GNUTranslations(f)

    def test_sample_keys_translate(self):
        for lang, key, text in self.SAMPLE:
            with self.subTest(lang=lang, key=key):
                self.assertEqual(self.catalogue(lang).gettext(key), text)

    def test_day_letters_keep_seven_parts_sunday_first(self):
        for lang, sunday in (("pt", "D"), ("en", "S")):
            parts = self.catalogue(lang).gettext("D,L,M,M,J,V,S").split(",")
            self.assertEqual(len(parts), 7)
            self.assertEqual(parts[0], sunday)

    def test_layout_is_what_the_reader_expects(self):
        # The app's reader takes the tables at fixed places: sources at 28, translations at 28 + 8N.
        for lang in ("pt", "en"):
            with open(os.path.join(PACK, "strings", lang + ".mo"), "rb") as f:
                magic, revision, count, sources, translations = struct.unpack("<5I", f.read(20))
            self.assertEqual((magic, revision), (0x950412DE, 0))
            self.assertEqual((sources, translations), (28, 28 + 8 * count))


class GeneratorTest(unittest.TestCase):
    def test_refuses_to_wipe_a_folder_it_did_not_make(self):
        with tempfile.TemporaryDirectory() as tmp:
            keep = os.path.join(tmp, "notes.txt")
            with open(keep, "w") as f:
                f.write("precious")
            proc = subprocess.run([sys.executable, os.path.join(TOOLS, "build_pack.py"), "--out", tmp,
                                   "--node-modules", os.path.join(tmp, "none")], capture_output=True, text=True)
            self.assertEqual(proc.returncode, 1)
            self.assertIn("was not made by this generator", proc.stderr)
            self.assertTrue(os.path.isfile(keep))


class SourceTest(unittest.TestCase):
    def parse(self, text):
        with tempfile.NamedTemporaryFile("w", suffix=".scene", delete=False, encoding="utf-8") as f:
            f.write(text)
        try:
            return parse_scene(f.name)
        finally:
            os.remove(f.name)

    def test_bad_scene_sources_fail_with_file_and_line(self):
        head = "document a.plhs\nworld 1024 768\nbatch b ui.pshs assets\n"
        cases = [
            (head + "  wobble x\n", ":4: unknown line 'wobble'"),
            ("document a.plhs\nworld 1024 768\n  sprite s ph 1 2\n", ":3: sprite must be indented under a batch"),
            (head + "  ph p 10 10 8x8\n  ph p 20 20 8x8\n", ":5: name p is already used at"),
            (head + "  ph p 10 10 eightxeight\n", ":4: 'eightxeight' is not a size WxH"),
            (head + "  sprite s ph 10 ten\n", ":4: 'ten' is not a number"),
            ("document a.plhs\nbatch b ui.pshs assets\n", "the scene has no 'world W H' line"),
            ("world 1 1\n", ":1: the file must start with 'document NAME.plhs'"),
        ]
        for text, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(PackError) as e:
                    self.parse(text)
                self.assertIn(message, str(e.exception))

    def test_template_expressions_are_arithmetic_only(self):
        self.assertEqual(evaluate("min(W, H) * 0.5 - -2", {"W": 300, "H": 100}, "t"), 52)
        for bad in ("__import__('os')", "W.real", "open", "[1][0]"):
            with self.subTest(expression=bad):
                with self.assertRaises(PackError):
                    evaluate(bad, {"W": 1}, "t")

    def test_brace_expansion(self):
        self.assertEqual(expand_braces("b_{1..2}_{A,B}"), ["b_1_A", "b_1_B", "b_2_A", "b_2_B"])
        self.assertEqual(expand_braces("plain"), ["plain"])

    def test_plain_images_expand_braces_with_the_expanded_part_as_n(self):
        with tempfile.NamedTemporaryFile("w", suffix=".art", delete=False, encoding="utf-8") as f:
            f.write("image toys/ball_{1..3}.png 10x10 toy hue=$n*20\n")
        try:
            documents, images = {}, {}
            parse_art(f.name, documents, images)
        finally:
            os.remove(f.name)
        self.assertEqual(sorted(images), ["toys/ball_1.png", "toys/ball_2.png", "toys/ball_3.png"])
        self.assertEqual(images["toys/ball_3.png"].job.options["hue"], "3*20")


class SoundTest(unittest.TestCase):
    def build(self, text):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        source = os.path.join(folder, "a.sounds")
        with open(source, "w", encoding="utf-8") as f:
            f.write(text)
        return folder, sounds.build(source, os.path.join(folder, "pack"))

    def test_sounds_are_mono_wav_whatever_their_extension_and_tunes_last_their_beats(self):
        folder, count = self.build("g/x/music.wav tune notes=C5,-,F#4,Bb3 beat=0.25\ng/x/a.mp3 pop seconds=0.1\n")
        self.assertEqual(count, 2)
        with wave.open(os.path.join(folder, "pack", "g/x/music.wav")) as w:
            self.assertEqual((w.getnchannels(), w.getsampwidth(), w.getframerate()), (1, 2, sounds.RATE))
            self.assertEqual(w.getnframes(), 4 * int(sounds.RATE * 0.25))
        with open(os.path.join(folder, "pack", "g/x/a.mp3"), "rb") as f:
            self.assertEqual(f.read(4), b"RIFF")

    def test_bad_sound_sources_fail_with_file_and_line(self):
        cases = [
            ("g/a.wav hum\n", ":1: unknown sound kind 'hum'"),
            ("g/a.wav tune notes=H5\n", ":1: note 'H5' is not like C5 or F#4"),
            ("g/a.wav tune\n", ":1: tune needs notes="),
            ("g/a.wav blip\ng/a.wav pop\n", ":2: 'g/a.wav' is repeated or leaves the pack"),
            ("../a.wav pop\n", ":1: '../a.wav' is repeated or leaves the pack"),
            ("g/a.wav\n", ":1: a sound is PATH KIND"),
        ]
        for text, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(PackError) as e:
                    self.build(text)
                self.assertIn(message, str(e.exception))


if __name__ == "__main__":
    unittest.main()
