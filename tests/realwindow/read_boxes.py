#!/usr/bin/python3
"""Reads the running program through the accessibility bus, as a screen reader would.

Finds both selection boxes by their accessible names, types a code into the code
box with real key events, and checks what a screen reader gets from the other box
and from the code box's description; then the search window after a code and
after "Bayern" (the count, the hint, the details line, the list's date, the map's
sources, the clear button, the letters' origin), the roles of the windows, and the
info box's logo and links.
"""
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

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


# The names labels announced as changed, as a screen reader is told of them.
name_changes = []


def on_name_changed(event):
    try:
        if event.source.getRoleName() == "label":
            name_changes.append(event.source.name)
    except Exception:  # an object gone meanwhile is no fault of the program's
        pass


def pump():
    """Hands the events that arrived so far to the listeners."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def window_role(application, name):
    windows = (application.getChildAtIndex(i) for i in range(application.childCount))
    window = next((w for w in windows if w is not None and w.name == name), None)
    return None if window is None else window.getRoleName()


def main():
    # Registered first, so that the program knows of the listener long before the search window opens.
    pyatspi.Registry.registerEventListener(on_name_changed, "object:property-change:accessible-name")
    application = find_application("Tafelweiser")
    role = window_role(application, "Tafelweiser")
    if role != "frame":
        sys.exit(f"FAILED: the main window has the role {role!r}, expected 'frame'")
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
    read_info_box(application)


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
        # A top-level window is a child of the application.
        windows = (application.getChildAtIndex(i) for i in range(application.childCount))
        return next((w for w in windows if w is not None and w.name == "Suche"), None)

    search = wait_for("F3 opened no search window", search_window)
    if search.getRoleName() != "frame":
        sys.exit(f"FAILED: the search window has the role {search.getRoleName()!r}, expected 'frame'")
    subprocess.run(["xdotool", "type", "--delay", "60", "ang"], check=True)

    def label(predicate):
        return next(iter(find_all(search, lambda n: n.getRoleName() == "label" and predicate(n))), None)

    wait_for("the pane shows no code ANG", lambda: label(lambda n: n.name == "ANG"))
    note = wait_for("the pane reads no note", lambda: label(lambda n: n.name.startswith("Kennzeichen seit")))
    if note.name != "Kennzeichen seit 1991\nsiehe auch: UM":
        sys.exit(f"FAILED: the note reads {note.name!r}")
    for words in ("Angermünde", "Landkreis Uckermark (Brandenburg), wieder ausgegeben seit 2014"):
        wait_for(f"no label of the pane begins {words!r}", lambda: label(lambda n: n.name.startswith(words)))
    origin = wait_for("the letters' origin does not say what it is",
                      lambda: label(lambda n: n.name == "Buchstaben: A, N und G aus Angermünde"))
    maps = find_all(search, lambda n: n.name == "Karte")
    if not maps:
        sys.exit("FAILED: no map named 'Karte'")
    if maps[0].description != "Angermünde und Prenzlau in Brandenburg":
        sys.exit(f"FAILED: the map describes itself as {maps[0].description!r}")
    print(f"read the pane: 'ANG', {note.name!r}, today's issuer, {origin.name!r}; "
          f"the map: {maps[0].description!r}")
    read_search_lines(search, label)


def retype(text):
    subprocess.run(["xdotool", "key", "ctrl+a"], check=True)
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)


def read_search_lines(search, label):
    """"Bayern" and the lines around the results: each label's name is what it shows."""
    field = find(search, "text", "Suche")
    name_changes.clear()
    retype("Bayern")

    def count_heard():
        pump()
        return next((n for n in name_changes if re.fullmatch(r"[0-9]+ Treffer", n) and n != "1 Treffer"), None)

    heard = wait_for(f"no count was announced after 'Bayern' (names announced: {name_changes})", count_heard)
    count = wait_for("no label reads the count", lambda: label(lambda n: re.fullmatch(r"[0-9]+ Treffer", n.name)))
    wait_for(f"the count reads {count.name!r}, not the announced {heard!r}", lambda: count.name == heard or None)
    if field.description != count.name:
        sys.exit(f"FAILED: the search field's description is {field.description!r}, not the count {count.name!r}")
    bayern = count.name
    stand = wait_for("no label reads the list's date", lambda: label(lambda n: n.name.startswith("Stand: ")))
    if "zuletzt geändert im" not in stand.name:
        sys.exit(f"FAILED: the list's date reads {stand.name!r}")
    sources = wait_for("no label reads the map's sources", lambda: label(lambda n: n.name.startswith("Karte: ")))
    for name in ("Suchergebnis", "Einzelheiten", "Stand der heutigen Liste", "Quellen der Karte"):
        if find_all(search, lambda n: n.name == name):
            sys.exit(f"FAILED: an object is named {name!r} in place of what it shows")
    clear = find(search, "push button", "Suchfeld leeren")

    retype("LRQ")
    wait_for("'Meinten Sie ...?' is not heard", lambda: label(lambda n: n.name == "Meinten Sie ...?"))
    wait_for("the search field does not describe itself with the hint",
             lambda: field.description == "Meinten Sie ...?" or None)

    retype("LRO")
    wait_for("LRO found nothing", lambda: label(lambda n: n.name == "1 Treffer"))
    subprocess.run(["xdotool", "key", "Return"], check=True)
    details = wait_for("the details line is not heard", lambda: label(lambda n: n.name.startswith("LRO: ")))
    print(f"read the search lines: {bayern!r} for 'Bayern' (announced, and the field's description), 'Meinten Sie ...?', "
          f"{details.name!r}, {stand.name!r}, {sources.name!r}; the clear button {clear.name!r}")
    subprocess.run(["xdotool", "key", "Escape"], check=True)


def read_info_box(application):
    """The info button pressed as a screen reader presses it: a dialog with a named logo and two links."""
    info_button = find(application, "push button", "Info")
    action = info_button.queryAction()
    action.doAction(next(i for i in range(action.nActions) if action.getName(i).lower() == "press"))
    box = wait_for("the info button opened no info box", lambda: next(
        (w for w in (application.getChildAtIndex(i) for i in range(application.childCount))
         if w is not None and w.name == "Info" and w.getRoleName() != "push button"), None))
    if box.getRoleName() != "dialog":
        sys.exit(f"FAILED: the info box has the role {box.getRoleName()!r}, expected 'dialog'")
    find(box, "image", "Tafelweiser-Logo")
    links = find_all(box, lambda n: n.getRoleName() == "link")
    names = [link.name for link in links]
    if len(links) != 2 or not all(names) or not any("@" in name for name in names):
        sys.exit(f"FAILED: the info box's links read {names!r}, expected the web host and the mail address")
    if find_all(box, lambda n: n.getRoleName() == "label" and n.name in names):
        sys.exit("FAILED: a link is still a label as well")
    ok = find(box, "push button", "OK")
    ok_action = ok.queryAction()
    ok_action.doAction(next(i for i in range(ok_action.nActions) if ok_action.getName(i).lower() == "press"))
    print(f"read the windows' roles (frame, frame, dialog), the logo and the links {names!r}")


if __name__ == "__main__":
    main()
