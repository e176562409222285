#!/usr/bin/python3
"""The quiz read through the accessibility bus while it is played with real keys.

Runs after map_heard.py: opens the quiz from the search window's Extras
menu, starts a round with Enter, and checks that a screen reader is told each question (the answer field,
which has the focus, is described by it, and the change is announced), the verdict of a wrong answer (the
button that takes the focus carries it) and the next question after Enter.
"""
import subprocess
import sys

import pyatspi

from map_heard import active_window, open_search
from read_boxes import find_all, find_application, pump, wait_for

described = []


def on_description_changed(event):
    try:
        described.append(event.source.description)
    except Exception:  # an object gone meanwhile is no fault of the program's
        pass


def focused(application):
    """The object that has the keyboard focus, in any of the program's windows."""
    pending = [application.getChildAtIndex(i) for i in range(application.childCount)]
    while pending:
        node = pending.pop()
        if node is None:
            continue
        try:
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                return node
            if node.getRoleName() not in ("list", "table", "tree table"):
                pending.extend(node.getChildAtIndex(i) for i in range(node.childCount))
        except Exception:
            continue
    return None


def showing_item(application, word):
    """A menu entry with `word` in its name that is on the screen."""
    found = find_all(application, lambda n: n.getRoleName() == "menu item" and word in n.name
                     and n.getState().contains(pyatspi.STATE_SHOWING))
    return found[0] if found else None


def heard(prefix):
    """A description that begins with `prefix` was announced."""
    def probe():
        pump()
        return next((text for text in described if text.startswith(prefix)), None)
    return probe


def main():
    application = find_application("Tafelweiser")
    pyatspi.Registry.registerEventListener(on_description_changed,
                                           "object:property-change:accessible-description")
    open_search(application)
    # Extras, Quiz ...: Alt+X opens the menu, Q takes its entry.
    subprocess.run(["xdotool", "key", "alt+x"], check=True)
    wait_for("the Extras menu did not open", lambda: showing_item(application, "Quiz"))
    subprocess.run(["xdotool", "key", "q"], check=True)
    wait_for("the quiz window did not open and become active",
             lambda: active_window(application, "Kennzeichen-Quiz"))

    subprocess.run(["xdotool", "key", "Return"], check=True)
    first = wait_for("the first question was not announced", heard("Frage 1 von 10: "))
    field = wait_for("the answer field did not take the focus",
                     lambda: (lambda node: node if node is not None and node.getRoleName() == "text" else None)(
                         focused(application)))
    if field.description != first:
        sys.exit(f"FAILED: the focused field is described as {field.description!r}, not by the question {first!r}")

    subprocess.run(["xdotool", "type", "--delay", "40", "Nirgendwo"], check=True)
    subprocess.run(["xdotool", "key", "Return"], check=True)
    verdict = wait_for("the verdict was not announced", heard("Leider falsch: Nirgendwo."))
    button = wait_for("the focus did not go to the button that goes on",
                      lambda: (lambda node: node if node is not None and node.getRoleName() == "push button"
                               else None)(focused(application)))
    if button.description != verdict:
        sys.exit(f"FAILED: the focused button says {button.description!r}, the verdict was {verdict!r}")

    subprocess.run(["xdotool", "key", "Return"], check=True)
    second = wait_for("the second question was not announced", heard("Frage 2 von 10: "))
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    print(f"heard the quiz: {first!r}, then {verdict!r}, then {second!r}")


if __name__ == "__main__":
    main()
