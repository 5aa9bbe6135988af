#!/usr/bin/python3
"""The browser heard through the accessibility bus, as a screen reader hears it.

Starts kelidor on a made-up collection of 40000 books, in a folder of its own, and
listens on the bus to what the program says when its keyboard focus moves: at start the
list's current row, after Down the next row ("title, author"), and after Tab the search
box by its name. Run it with on-atspi-bus.sh (a private bus and display).

    atspi_browser.py KELIDOR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

BOOKS = 40000
TITLE = "\u05e1\u05e4\u05e8"     # "ספר"
AUTHOR = "\u05de\u05d7\u05d1\u05e8"  # "מחבר"


def collection(folder):
    lines = ["C:\\books\\"]
    for k in range(BOOKS):
        lines.append("%d\t%s %05d\ts\t%s %d" % (100000 + k, TITLE, k, AUTHOR, k % 7))
    with open(os.path.join(folder, "data.txt"), "wb") as data:
        data.write(("\r\n".join(lines) + "\r\n").encode("cp1255"))


def main():
    program = sys.argv[1]
    work = tempfile.mkdtemp(prefix="kelidor-atspi-")
    heard = []
    failures = []
    try:
        shutil.copy(program, os.path.join(work, "kelidor"))
        collection(work)
        env = dict(os.environ, WINEPREFIX=os.path.join(work, "prefix"), XDG_CONFIG_HOME=os.path.join(work, "config"))
        child = subprocess.Popen([os.path.join(work, "kelidor")], env=env)

        tables = []

        def focused(event):
            if event.detail1 and event.host_application.get_process_id() == child.pid:
                heard.append((time.monotonic(), event.source.name, event.source.getRoleName()))
                if event.source.getRoleName() == "table":
                    tables.append(event.source)

        pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")

        def pump(seconds):
            # The bus's events reach the listener only while its loop runs.
            loop = GLib.MainLoop()
            GLib.timeout_add(int(seconds * 1000), loop.quit)
            loop.run()

        def wait_for(test, seconds):
            end = time.monotonic() + seconds
            while time.monotonic() < end:
                pump(0.2)
                if test():
                    return True
            return False

        def window_id():
            out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(child.pid)],
                                 capture_output=True, text=True, timeout=60).stdout.split()
            return out[-1] if out else None

        def focus_window():
            subprocess.run(["xdotool", "windowfocus", "--sync", window_id()], timeout=60)

        def key(name):
            focus_window()
            subprocess.run(["xdotool", "key", name], timeout=30)

        # At start the keys are in the list: it is heard by its name, and answers a
        # reader's question for its rows at once. (Without a window manager the window
        # is activated by hand.)
        focus_window()
        if not wait_for(lambda: tables, 60):
            failures.append("the list was not heard at start: %r" % heard)
        else:
            asked = time.monotonic()
            rows = tables[0].queryTable().nRows
            print("list heard as %r; %d rows answered in %.3f s" % (tables[0].name, rows, time.monotonic() - asked))
            if rows != BOOKS:
                failures.append("the list has %d rows" % rows)
        heard.clear()
        pressed = time.monotonic()
        key("Down")
        expected_row = "%s %05d, %s %d" % (TITLE, 1, AUTHOR, 1)
        if not wait_for(lambda: any(name == expected_row for _, name, _ in heard), 10):
            failures.append("after Down: expected %r, heard %r" % (expected_row, heard))
        else:
            at = next(t for t, name, _ in heard if name == expected_row)
            print("after Down, heard %r after %.3f s" % (expected_row, at - pressed))
        heard.clear()
        key("Tab")
        if not wait_for(lambda: any(name == "\u05d7\u05d9\u05e4\u05d5\u05e9" for _, name, _ in heard), 10):
            failures.append("after Tab: the search box's name was not heard: %r" % heard)
        else:
            print("after Tab, heard %r" % [name for _, name, _ in heard])
        child.terminate()
        child.wait(timeout=30)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
