#!/usr/bin/python3
"""The browser used with the keyboard alone, heard through the accessibility bus.

Starts kelidor (with the data.txt beside it) and walks through its features with real
key presses (xdotool), checking at each step what a screen reader is told has the keys:
the list and a row, the search box and a search, the search field's radio buttons, the
flexible search (Space keeps the choice in the settings file), all books, the save button, the menu bar by F10 with the font and background dialogs, and
the about box with its lines and its link. Run it with on-atspi-bus.sh. Without a
window manager there, the main window is activated again by hand after each dialog.

    keyboard_walk.py KELIDOR
"""
import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib


def main():
    program = sys.argv[1]
    # A settings folder of the walk's own: the reader's own choices are neither read nor
    # written.
    config = tempfile.mkdtemp(prefix="kelidor-walk-config-")
    env = dict(os.environ, WINEPREFIX=tempfile.mkdtemp(prefix="kelidor-walk-"), XDG_CONFIG_HOME=config)
    child = subprocess.Popen([program], env=env)
    heard = []
    tables = []

    def focused(event):
        try:
            if event.detail1 and event.host_application.get_process_id() == child.pid:
                heard.append((event.source.name, event.source.getRoleName()))
                if event.source.getRoleName() == "table":
                    tables.append(event.source)
        except Exception:  # an object gone while its event travelled
            pass

    pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")

    def pump(seconds):
        loop = GLib.MainLoop()
        GLib.timeout_add(int(seconds * 1000), loop.quit)
        loop.run()

    def window_id():
        out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(child.pid)],
                             capture_output=True, text=True, timeout=60).stdout.split()
        return out[0] if out else None

    main_window = window_id()
    failures = []

    def activate():
        # What a window manager does when a dialog closes: the main window is active again.
        subprocess.run(["xdotool", "windowfocus", "--sync", main_window], timeout=60)

    def step(keys, expect, what, seconds=8, after_dialog=False):
        """Presses keys (xdotool key names) and waits until a focused object's name and
        role satisfy expect."""
        heard.clear()
        if after_dialog:
            for key in keys:
                subprocess.run(["xdotool", "key", key], timeout=30)
            pump(0.5)
            activate()
            keys = []
        for key in keys:
            subprocess.run(["xdotool", "key", key], timeout=30)
            pump(0.15)
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if any(expect(name, role) for name, role in heard):
                print("ok   %-40s heard %s" % (what, [n for n, _ in heard][-3:]))
                return True
            pump(0.2)
        failures.append("%s: heard %r" % (what, heard))
        print("FAIL %-40s heard %r" % (what, heard))
        return False

    def rows():
        return tables[-1].queryTable().nRows if tables else -1

    activate()
    step([], lambda n, r: r == "table" and n == "רשימת הספרים", "the list at start", 30)
    every = rows()
    step(["Down"], lambda n, r: r == "table cell" and ", " in n, "Down: a row as title, author")
    step(["Tab"], lambda n, r: n == "חיפוש", "Tab: the search box")
    subprocess.run(["xdotool", "type", "Vol"], timeout=30)
    pump(0.5)
    if any(r == "table cell" for _, r in heard):
        failures.append("typing told of a row: %r" % heard)
    subprocess.run(["xdotool", "key", "Return"], timeout=30)
    pump(1)
    if not 0 < rows() < every:
        failures.append("a search for Vol left %d of %d rows" % (rows(), every))
    step(["Tab"], lambda n, r: n == "חפש", "Tab: the search button")
    step(["Tab"], lambda n, r: n == "חיפוש בספרים", "Tab: the search field")
    step(["Down"], lambda n, r: n == "חיפוש במחברים", "Down: search the authors")
    step(["Tab"], lambda n, r: n == "חיפוש גמיש" and r == "check box", "Tab: the flexible search")
    subprocess.run(["xdotool", "key", "space"], timeout=30)
    pump(0.5)
    settings = os.path.join(config, "kelidor", "kelidor.ini")
    if not (os.path.exists(settings) and "flexible=true" in open(settings, encoding="utf-8").read()):
        failures.append("Space on the flexible search did not keep the choice in %s" % settings)
    step(["Tab"], lambda n, r: n == "כל הספרים", "Tab: all books")
    subprocess.run(["xdotool", "key", "space"], timeout=30)
    pump(1)
    if rows() != every:
        failures.append("all books show %d of %d rows" % (rows(), every))
    step(["Tab"], lambda n, r: n == "הורדת ספר", "Tab: the save button")
    step(["F10"], lambda n, r: n == "תצוגה", "F10: the menu bar")
    step(["Down"], lambda n, r: n == "גופן", "Down: the font item")
    step(["Return"], lambda n, r: n != "גופן", "Enter: the font dialog")
    step(["Escape"], lambda n, r: n == "הורדת ספר", "Esc: back to the save button", after_dialog=True)
    step(["alt", "Down", "Down"], lambda n, r: n == "רקע", "Alt, Down, Down: the background item")
    step(["Return"], lambda n, r: n != "רקע", "Enter: the colour dialog")
    step(["Escape"], lambda n, r: n == "הורדת ספר", "Esc: back again", after_dialog=True)
    # The menu bar reads right to left: the next item is to the left. F10 gives the bar
    # the keys as Alt does.
    step(["F10", "Left"], lambda n, r: n == "אודות", "F10, Left: the about item")
    step(["Escape"], lambda n, r: n == "הורדת ספר", "Esc: back to the save button")
    step(["alt", "Left"], lambda n, r: n == "אודות", "Alt, Left: the about item")
    step(["Return"], lambda n, r: n == "פרטי התוכנה", "Enter: the about box's lines")
    step(["Tab"], lambda n, r: r == "link" and n == "www.kelidor.example/", "Tab: the about box's link")
    # The box closes; the keys are back where they were: Tab goes on from the save button
    # to the list.
    subprocess.run(["xdotool", "key", "Escape"], timeout=30)
    pump(0.5)
    activate()
    step(["Tab"], lambda n, r: n == "רשימת הספרים", "Esc, Tab: back in the window, on the list")
    child.terminate()
    child.wait(timeout=30)
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
