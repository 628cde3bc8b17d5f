#!/usr/bin/env python3
"""The floors check itself: it must find what it is there to find, on small trees of its own."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_floors  # noqa: E402


class CheckFloors(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.src = os.path.join(self.dir.name, "src")
        self.write("platform/Clock.h", "#pragma once\n")
        self.write("support/Paths.h", '#pragma once\n#include "platform/Clock.h"\n')
        self.write("accounting/Money.h", '#pragma once\n#include "support/Paths.h"\n')
        self.write("monitor/MainView.h", '#pragma once\n#include "accounting/Money.h"\n')
        self.write("ui/MainWindow.h", '#pragma once\n#include "monitor/MainView.h"\n')
        self.write("platform/linux/HiveRegistry.h", '#include "support/Paths.h"\n')
        self.write("platform/scripted/ScriptedPlatform.h",
                   '#include "platform/linux/HiveRegistry.h"\n#include "monitor/MainView.h"\n')
        self.write("app/main.cpp", '#include "ui/MainWindow.h"\n'
                   '#include "platform/linux/HiveRegistry.h"\n#include <QString>\n')

    def tearDown(self):
        self.dir.cleanup()

    def write(self, path, text):
        full = os.path.join(self.src, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def known(self, text):
        path = os.path.join(self.dir.name, "known.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def test_floors_in_order_pass(self):
        self.assertEqual(check_floors.check(self.src), [])

    def test_upward_includes_are_named_by_file_and_line(self):
        cases = [
            ("accounting/Money.cpp", '#include "accounting/Money.h"\n#include "monitor/MainView.h"\n',
             "src/accounting/Money.cpp:2: accounting/ includes monitor/MainView.h"),
            # One floor up is as wrong as many.
            ("history/HistoryHook.cpp", '#include "monitor/MainView.h"\n',
             "src/history/HistoryHook.cpp:1: history/ includes monitor/MainView.h"),
            ("platform/Tray.h", '#include "ui/MainWindow.h"\n',
             "src/platform/Tray.h:1: platform/ includes ui/MainWindow.h"),
            ("monitor/Tick.cpp", '  #  include "app/main.cpp"\n',
             "src/monitor/Tick.cpp:1: monitor/ includes app/main.cpp"),
            # Only app/ builds the backends.
            ("ui/Tray.cpp", '#include "platform/linux/HiveRegistry.h"\n',
             "src/ui/Tray.cpp:1: ui/ includes platform/linux/HiveRegistry.h"),
            ("platform/Dialogs.h", '#include "platform/scripted/ScriptedPlatform.h"\n',
             "src/platform/Dialogs.h:1: platform/ includes platform/scripted/ScriptedPlatform.h"),
            # A backend lies below the window.
            ("platform/linux/QtTray.cpp", '#include "ui/MainWindow.h"\n',
             "src/platform/linux/QtTray.cpp:1: platform/linux/ includes ui/MainWindow.h"),
            ("platform/linux/soundmodule/QtSound.cpp", '\n#include "app/main.cpp"\n',
             "src/platform/linux/soundmodule/QtSound.cpp:2: platform/linux/ includes app/main.cpp"),
        ]
        for path, text, fault in cases:
            with self.subTest(path=path):
                self.write(path, text)
                faults = check_floors.check(self.src)
                self.assertTrue(any(f.startswith(fault) for f in faults), faults)
                os.remove(os.path.join(self.src, path))

    def test_include_beside_the_file_counts_as_its_folder(self):
        self.write("support/Beside.h", '#include "Paths.h"\n')
        self.assertEqual(check_floors.check(self.src), [])
        self.write("support/Up.h", '#include "../monitor/MainView.h"\n')
        faults = check_floors.check(self.src)
        self.assertTrue(any(f.startswith("src/support/Up.h:1: support/ includes monitor/MainView.h")
                            for f in faults), faults)

    def test_folder_without_a_floor_fails(self):
        self.write("pricing/Rule.h", '#include "accounting/Money.h"\n')
        faults = check_floors.check(self.src)
        self.assertTrue(any("folder 'pricing' has no floor" in f for f in faults), faults)

    def test_known_upward_include_passes_and_a_stale_one_fails(self):
        self.write("accounting/Figures.cpp", '#include "monitor/MainView.h"\n')
        known = self.known("# still being taken out\naccounting/Figures.cpp monitor/MainView.h\n")
        self.assertEqual(check_floors.check(self.src, known), [])

        self.write("accounting/Figures.cpp", '#include "accounting/Money.h"\n')
        faults = check_floors.check(self.src, known)
        self.assertEqual(len(faults), 1, faults)
        self.assertIn(":2: src/accounting/Figures.cpp no longer includes monitor/MainView.h", faults[0])

    def test_known_include_that_is_not_upward_fails(self):
        known = self.known("monitor/MainView.h accounting/Money.h\n")
        faults = check_floors.check(self.src, known)
        self.assertEqual(len(faults), 1, faults)
        self.assertIn("is no longer upward", faults[0])

    def test_circle_of_folders_fails(self):
        # Backends may build on each other, but not both ways.
        self.write("platform/linux/Hive.cpp", '#include "platform/scripted/ScriptedPlatform.h"\n')
        faults = check_floors.check(self.src)
        self.assertEqual(len(faults), 1, faults)
        self.assertIn("in a circle: platform/linux -> platform/scripted (src/platform/linux/Hive.cpp:1)",
                      faults[0])
        self.assertEqual(check_floors.find_cycle({"a": {"b"}, "b": {"c"}, "c": {"a"}}),
                         ["a", "b", "c", "a"])
        self.assertIsNone(check_floors.find_cycle({"a": {"b"}, "b": {"c"}, "d": {"a"}}))

if __name__ == "__main__":
    unittest.main()
