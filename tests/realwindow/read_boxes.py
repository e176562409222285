#!/usr/bin/python3
"""Reads the running program through the accessibility bus, as a screen reader would.

Finds both selection boxes by their accessible names, types a code into the code
box with real key events, and checks what a screen reader gets from the other box
and from the code box's description.
"""
import os
import subprocess
import sys
import time

import pyatspi

# How long to wait for anything before calling it a fault: far above what any step needs, also on a busy
# machine; the shell tests' cap (tests/lib/common.sh) is handed down.
WAIT_CAP = float(os.environ.get("TAFELWEISER_WAIT_CAP", "180"))


def find_application(name, timeout=WAIT_CAP):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is not None and application.name == name:
                return application
        time.sleep(0.1)
    sys.exit(f"FAILED: no application {name!r} on the accessibility bus")


def find(root, role, name):
    """The first descendant with this role and name; list items are not searched."""
    pending = [root]
    while pending:
        node = pending.pop(0)
        if node.getRoleName() == role and node.name == name:
            return node
        if node.getRoleName() != "list":
            pending.extend(node.getChildAtIndex(i) for i in range(node.childCount))
    sys.exit(f"FAILED: no {role} named {name!r}")


def shown_text(box):
    """What the box's field shows: its editable text child, as a screen reader reads it."""
    for index in range(box.childCount):
        child = box.getChildAtIndex(index)
        if child.getRoleName() in ("text", "entry"):
            text = child.queryText()
            return text.getText(0, text.characterCount)
    sys.exit(f"FAILED: box {box.name!r} exposes no text")


def main():
    application = find_application("Tafelweiser")
    code_box = find(application, "combo box", "Kennzeichen")
    place_box = find(application, "combo box", "Ort")
    for button in ("Beenden", "Info"):
        find(application, "push button", button)
    if code_box.description != "Ort":
        sys.exit(f"FAILED: the code box describes itself as {code_box.description!r}, expected the place box's 'Ort'")

    code_box.queryComponent().grabFocus()
    subprocess.run(["xdotool", "key", "--delay", "60", "a", "b"], check=True)
    deadline = time.monotonic() + WAIT_CAP
    while time.monotonic() < deadline and shown_text(place_box) != "Aschaffenburg ":
        time.sleep(0.05)
    place = shown_text(place_box)
    if place != "Aschaffenburg ":
        sys.exit(f"FAILED: after typing 'ab' the place box reads {place!r}")
    if code_box.description != "Aschaffenburg ":
        sys.exit(f"FAILED: the code box's description is {code_box.description!r}, expected 'Aschaffenburg '")
    # The names stay what the boxes are, whatever they show; the text is the field's.
    for box, name in ((code_box, "Kennzeichen"), (place_box, "Ort")):
        if box.name != name:
            sys.exit(f"FAILED: showing a row, the box named {name!r} is named {box.name!r}")
        if box.getRoleName() != "combo box":
            sys.exit(f"FAILED: the box {name!r} has the role {box.getRoleName()!r}")
    if shown_text(code_box) != "ab":
        sys.exit(f"FAILED: the code box's field reads {shown_text(code_box)!r}, expected 'ab'")
    print("read both boxes by name, also while they show a row; the place box and the code box's description"
          " say 'Aschaffenburg '")
    read_answer_pane(application)


def wait_for(what, probe, timeout=WAIT_CAP):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = probe()
        if found is not None:
            return found
        time.sleep(0.05)
    sys.exit(f"FAILED: {what}")


def find_all(root, predicate):
    """Every descendant the predicate accepts; list and table items are not searched."""
    found, pending = [], [root]
    while pending:
        node = pending.pop(0)
        if node is None:
            continue
        if predicate(node):
            found.append(node)
        if node.getRoleName() not in ("list", "table", "tree table"):
            pending.extend(node.getChildAtIndex(i) for i in range(node.childCount))
    return found


def read_answer_pane(application):
    """F3, a code typed into the search field: the pane's words and the map's description, as a screen
    reader gets them."""
    subprocess.run(["xdotool", "key", "F3"], check=True)

    def search_window():
        # A top-level window is a child of the application (a plain widget window reads as a "filler").
        windows = (application.getChildAtIndex(i) for i in range(application.childCount))
        return next((w for w in windows if w is not None and w.name == "Suche"), None)

    search = wait_for("F3 opened no search window", search_window)
    subprocess.run(["xdotool", "type", "--delay", "60", "ang"], check=True)

    def label(predicate):
        return next(iter(find_all(search, lambda n: n.getRoleName() == "label" and predicate(n))), None)

    wait_for("the pane shows no code ANG", lambda: label(lambda n: n.name == "ANG"))
    note = wait_for("the pane reads no note", lambda: label(lambda n: n.name.startswith("Kennzeichen seit")))
    if note.name != "Kennzeichen seit 1991\nsiehe auch: UM":
        sys.exit(f"FAILED: the note reads {note.name!r}")
    for words in ("Angermünde", "Landkreis Uckermark (Brandenburg), wieder ausgegeben seit 2014"):
        wait_for(f"no label of the pane begins {words!r}", lambda: label(lambda n: n.name.startswith(words)))
    origin = wait_for("the letters' origin has no description",
                      lambda: label(lambda n: n.description == "A, N und G aus Angermünde"))
    maps = find_all(search, lambda n: n.name == "Karte")
    if not maps:
        sys.exit("FAILED: no map named 'Karte'")
    if maps[0].description != "Angermünde und Prenzlau in Brandenburg":
        sys.exit(f"FAILED: the map describes itself as {maps[0].description!r}")
    print(f"read the pane: 'ANG', {note.name!r}, today's issuer, {origin.description!r}; "
          f"the map: {maps[0].description!r}")


if __name__ == "__main__":
    main()
