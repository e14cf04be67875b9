"""Tests of the platform include check on small trees of its own."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_platform_includes.py")


class PlatformIncludeCheckTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="platform_includes_")
        for name in ("platform/host/HostValue.h", "platform/host/HostObject.h", "Classes/host/HostObject.h",
                     "Classes/host/HostBridge.h", "platform/host/desktop/Local.h"):
            self.write(name, "#pragma once\n")

    def tearDown(self):
        shutil.rmtree(self.root)

    def write(self, name, text):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def check(self):
        proc = subprocess.run([sys.executable, CHECK, "--root", self.root], capture_output=True, text=True)
        return proc.returncode, proc.stderr

    def test_includes_are_resolved_as_a_platform_library_sees_them(self):
        cases = [
            # (include, reported)
            ('"host/HostValue.h"', False),
            ('"Local.h"', False),  # beside the including file
            ('"host/HostObject.h"', False),  # platform/ comes before Classes/
            ("<vector>", False),
            ('"json/value.h"', False),  # not in the tree: the system's
            ('"host/HostBridge.h"', True),  # only below Classes/
            ('"../../../Classes/host/HostBridge.h"', True),  # reaches up by a relative path
            ('  #  include "host/HostBridge.h"  // spaced', True),
        ]
        for include, reported in cases:
            with self.subTest(include=include):
                line = include if "include" in include else f"#include {include}"
                self.write("platform/host/desktop/DesktopHost.cpp", f"// first\n\n{line}\n")
                code, errors = self.check()
                self.assertEqual(code, 1 if reported else 0, errors)
                if reported:
                    self.assertIn("platform/host/desktop/DesktopHost.cpp:3:", errors)
                    self.assertIn("Classes/host/HostBridge.h", errors)

    def test_a_tree_without_platform_files_fails(self):
        shutil.rmtree(os.path.join(self.root, "platform"))
        code, errors = self.check()
        self.assertEqual(code, 1)
        self.assertIn("no files under", errors)


if __name__ == "__main__":
    unittest.main()
