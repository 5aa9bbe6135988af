#!/usr/bin/python3
"""The browser heard through the accessibility bus, as a screen reader hears it.

Starts kelidor on a made-up collection of 40000 books, in a folder of its own, and
listens on the bus to what the program says when its keyboard focus moves: at start the
list's current row, after Down the next row ("title, author"), and after Tab the search
box by its name, told before its caret. Every text question a screen reader asks of a
field (character, word, sentence, line; at, before and after the start, the middle and
the end) is answered within 100 ms, and one attribute run covers the text's last
character. A search says how many books it found; Shift+Tab back into the list tells its
current row. Run it with on-atspi-bus.sh (a private bus and display).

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


SEARCH_BOX = "\u05d7\u05d9\u05e4\u05d5\u05e9"  # "חיפוש"
FOLDER_FIELD = "\u05d4\u05e1\u05e4\u05e8\u05d9\u05dd \u05e0\u05de\u05e6\u05d0\u05d9\u05dd \u05d1\u05ea\u05d9\u05e7\u05d9\u05d4:"
FOUND = "\u05e0\u05de\u05e6\u05d0"  # "נמצא"
BOUNDARIES = [pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_WORD_END,
              pyatspi.TEXT_BOUNDARY_SENTENCE_START, pyatspi.TEXT_BOUNDARY_SENTENCE_END,
              pyatspi.TEXT_BOUNDARY_LINE_START, pyatspi.TEXT_BOUNDARY_LINE_END]


def ask_every_question(field, what, failures):
    """Asks a field every text question a screen reader asks, each within 100 ms, and
    checks that the attribute runs cover its last character."""
    text = field.queryText()
    length = text.characterCount
    slowest = 0.0
    for boundary in BOUNDARIES:
        for offset in sorted({0, length // 2, max(length - 1, 0), length}):
            for question in (text.getTextAtOffset, text.getTextBeforeOffset, text.getTextAfterOffset):
                asked = time.monotonic()
                try:
                    question(offset, boundary)
                except Exception as error:  # a program that hangs times the call out
                    failures.append("%s: %s(%d, %s) failed: %s" % (what, question.__name__, offset, boundary, error))
                    return
                took = time.monotonic() - asked
                slowest = max(slowest, took)
                if took > 0.1:
                    failures.append("%s: %s(%d, %s) took %.3f s" % (what, question.__name__, offset, boundary, took))
    _, start, end = text.getAttributeRun(max(length - 1, 0), False)
    if length and end < length:
        failures.append("%s: the attribute run at the last character ends at %d of %d" % (what, end, length))
    whole = text.getText(0, -1)
    print("%s: %r, %d characters, every question answered, the slowest in %.3f s; last run %d..%d"
          % (what, whole, length, slowest, start, end))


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

        # Every event in order, as (kind, name, role), and the notifications said.
        order = []

        def caret(event):
            try:
                if event.host_application.get_process_id() == child.pid:
                    order.append(("caret", event.source.name, event.source.getRoleName()))
            except Exception:  # an object gone while its event travelled
                pass

        def shown(event):
            try:
                if event.detail1 and event.host_application.get_process_id() == child.pid \
                        and event.source.getRoleName() == "notification":
                    order.append(("said", event.source.name, "notification"))
            except Exception:
                pass

        def focus_in_order(event):
            try:
                if event.detail1 and event.host_application.get_process_id() == child.pid:
                    order.append(("focus", event.source.name, event.source.getRoleName()))
            except Exception:
                pass

        pyatspi.Registry.registerEventListener(caret, "object:text-caret-moved")
        pyatspi.Registry.registerEventListener(shown, "object:state-changed:showing")
        pyatspi.Registry.registerEventListener(focus_in_order, "object:state-changed:focused")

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
        boxes = []

        def remember_box(event):
            if event.detail1 and event.source.name == SEARCH_BOX:
                boxes.append(event.source)

        pyatspi.Registry.registerEventListener(remember_box, "object:state-changed:focused")
        order.clear()
        key("Tab")
        if not wait_for(lambda: any(name == SEARCH_BOX for _, name, _ in heard), 10):
            failures.append("after Tab: the search box's name was not heard: %r" % heard)
        else:
            print("after Tab, heard %r" % [name for _, name, _ in heard])
            of_box = [kind for kind, name, _ in order if name == SEARCH_BOX]
            if of_box and of_box[0] != "focus":
                failures.append("after Tab: the search box told %r before its focus: %r" % (of_box[0], order))
        subprocess.run(["xdotool", "type", "--delay", "50", TITLE + " 0001"], timeout=30)
        pump(0.5)
        if boxes:
            ask_every_question(boxes[0], "the search box", failures)
            folder = pyatspi.findDescendant(boxes[0].getApplication(),
                                            lambda o: o.name == FOLDER_FIELD and o.getRoleName() == "text")
            if folder is None:
                failures.append("no books-folder field on the bus")
            else:
                ask_every_question(folder, "the books-folder field", failures)
        else:
            failures.append("the search box never had the focus")
        order.clear()
        key("Return")
        if not wait_for(lambda: any(kind == "said" and name.startswith(FOUND) for kind, name, _ in order), 10):
            failures.append("a search did not say its count: %r" % order)
        else:
            print("the search said %r" % [name for kind, name, _ in order if kind == "said"])
        heard.clear()
        key("shift+Tab")
        # A search makes its first row current.
        first_row = tables[-1].queryTable().getAccessibleAt(0, 0).name if tables else None
        if not wait_for(lambda: any(role == "table cell" for _, _, role in heard), 10):
            failures.append("Shift+Tab into the list did not tell its current row: %r" % heard)
        else:
            print("Shift+Tab into the list: heard %r" % [name for _, name, _ in heard])
            if not any(name == first_row for _, name, _ in heard):
                failures.append("the list's current row heard is not the first found: %r" % heard)
        child.terminate()
        child.wait(timeout=30)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
