#!/usr/bin/python3
"""The search window's map read through the accessibility bus while the keyboard moves over it.

Runs after read_boxes.py, with the search window open or opened by F3: gives the map the focus, moves with the arrow keys
(real key events) and checks that a screen reader is told of each state the keys reach: the map's
description begins with it, and a description-change event comes for each step.
"""
import subprocess
import sys
import threading
import time

import pyatspi

from read_boxes import WAIT_CAP, find_all, find_application, wait_for


def active_window(application, name):
    for index in range(application.childCount):
        window = application.getChildAtIndex(index)
        if window is not None and window.name == name and window.getState().contains(pyatspi.STATE_ACTIVE):
            return window
    return None


def open_search(application):
    """The search window, active; F3 in the main window opens it when the last step closed it."""
    if active_window(application, "Suche") is None:
        wait_for("the main window is not active", lambda: active_window(application, "Tafelweiser"))
        subprocess.run(["xdotool", "key", "F3"], check=True)
    return wait_for("the search window did not open", lambda: active_window(application, "Suche"))


def main():
    application = find_application("Tafelweiser")
    search = open_search(application)
    maps = find_all(search, lambda n: n.name == "Karte")
    if not maps:
        sys.exit("FAILED: no map named 'Karte'")
    card = maps[0]

    heard = []

    def listener(event):
        if event.source is not None and event.source.name == "Karte":
            heard.append(event.source.description)

    outcome = []
    failed = []

    def steps():
        try:
            card.queryComponent().grabFocus()
            first = wait_for("the focused map does not name a state",
                             lambda: card.description if card.description.startswith("Bundesland ") else None)
            subprocess.run(["xdotool", "key", "Left"], check=True)
            second = wait_for("the map's description stays on one state after Left",
                              lambda: card.description if card.description != first else None)
            wait_for("no description change was announced for the step",
                     lambda: True if second in heard else None)
            outcome.append((first, second))
        except SystemExit as failure:  # wait_for gives up by exiting; here that ends only this thread
            failed.append(str(failure.code))
        finally:
            pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(listener, "object:property-change:accessible-description")
    worker = threading.Thread(target=steps)
    worker.start()
    pyatspi.Registry.start()
    worker.join(WAIT_CAP)
    if failed:
        sys.exit(failed[0])
    if not outcome:
        sys.exit("FAILED: the map's steps were not heard")
    first, second = outcome[0]
    if not second.startswith("Bundesland "):
        sys.exit(f"FAILED: after Left the map describes itself as {second!r}")
    print(f"heard the map: {first!r}, then after Left {second!r}")


if __name__ == "__main__":
    main()
