#!/usr/bin/python3
"""Waits for a tool tip window (a mapped window of type _NET_WM_WINDOW_TYPE_TOOLTIP) on the display, or
for none.

usage: tooltip_shown.py SECONDS [gone]
exit code 0 as soon as one is mapped (with "gone": as soon as none is), 1 if that has not happened
within SECONDS.
"""
import sys
import time

from Xlib import X, display


def tooltip_mapped(d, root, tooltip_type, window_type):
    for window in root.query_tree().children:
        try:
            if window.get_attributes().map_state != X.IsViewable:
                continue
            types = window.get_full_property(window_type, X.AnyPropertyType)
        except Exception:  # the window went away while we looked
            continue
        if types is not None and tooltip_type in types.value:
            return True
    return False


def main():
    seconds = float(sys.argv[1])
    wanted = len(sys.argv) < 3 or sys.argv[2] != "gone"
    d = display.Display()
    root = d.screen().root
    tooltip_type = d.intern_atom("_NET_WM_WINDOW_TYPE_TOOLTIP")
    window_type = d.intern_atom("_NET_WM_WINDOW_TYPE")
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if tooltip_mapped(d, root, tooltip_type, window_type) == wanted:
            sys.exit(0)
        time.sleep(0.02)
    sys.exit(1)


if __name__ == "__main__":
    main()
