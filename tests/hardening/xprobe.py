#!/usr/bin/python3
"""Timing probes for the real-window tests, through Xlib and XTest in one
process so that no process start-up lands inside a measurement.

  xprobe.py autorepeat              turn the server's key auto-repeat on
  xprobe.py keymap TEXT             give every character of TEXT that the
                                    keymap lacks a spare key code of its own
  xprobe.py hold KEY SECONDS        hold a key down, as a stuck key would
  xprobe.py latency X Y W H KEY CAP press KEY and print the milliseconds until
                                    the region changes; fails after CAP seconds
  xprobe.py row CSV CODE PLACE      print the register row that the code box
                                    text in file CODE and the place box text
                                    in file PLACE both show; fails if none
"""
import csv
import sys
import time

from Xlib import X, XK, display
from Xlib.ext import xtest


def keycode(d, name):
    code = d.keysym_to_keycode(XK.string_to_keysym(name))
    if not code:
        sys.exit(f"no key for {name}")
    return code


def grab(root, x, y, w, h):
    return root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data


def shown_row(register, code_file, place_file):
    with open(register, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))[1:]
    code, place = (open(name, encoding="utf-8").read() for name in (code_file, place_file))
    # The typed part of a field may differ from the row in letter case only.
    for position, (row_code, row_place) in enumerate(rows):
        if code.lower() == row_code.lower() and place.lower() == row_place.lower():
            print(position)
            return
    sys.exit(f"the boxes show no one row: code box {code[:60]!r}, place box {place[:60]!r}")


def main():
    command = sys.argv[1]
    if command == "row":
        shown_row(*sys.argv[2:5])
        return
    d = display.Display()
    if command == "autorepeat":
        d.change_keyboard_control(auto_repeat_mode=X.AutoRepeatModeOn)
        d.sync()
        return
    if command == "keymap":
        # xdotool types a character outside the keymap by mapping a spare key code to it for the moment of
        # the press; a client that handles the press before the mapping change loses the character. Mapped
        # before the program starts, each has a key of its own and xdotool maps nothing.
        first, count = d.display.info.min_keycode, d.display.info.max_keycode - d.display.info.min_keycode + 1
        table = d.get_keyboard_mapping(first, count)
        spare = [first + i for i, syms in enumerate(table) if not any(syms)]
        wanted = [c for c in dict.fromkeys(sys.argv[2]) if not d.keysym_to_keycode(0x01000000 | ord(c))]
        if len(wanted) > len(spare):
            sys.exit(f"{len(wanted)} characters but {len(spare)} spare key codes")
        for code, char in zip(spare, wanted):
            keysym = 0x01000000 | ord(char)
            d.change_keyboard_mapping(code, [(keysym, keysym)])
        d.sync()
        return
    if command == "hold":
        code = keycode(d, sys.argv[2])
        xtest.fake_input(d, X.KeyPress, code)
        d.sync()
        time.sleep(float(sys.argv[3]))
        xtest.fake_input(d, X.KeyRelease, code)
        d.sync()
        return
    if command == "latency":
        x, y, w, h = (int(v) for v in sys.argv[2:6])
        code = keycode(d, sys.argv[6])
        cap = float(sys.argv[7])
        root = d.screen().root
        before = grab(root, x, y, w, h)
        start = time.monotonic()
        xtest.fake_input(d, X.KeyPress, code)
        xtest.fake_input(d, X.KeyRelease, code)
        d.sync()
        while time.monotonic() - start < cap:
            if grab(root, x, y, w, h) != before:
                print(round((time.monotonic() - start) * 1000))
                return
            time.sleep(0.002)
        sys.exit(f"the region did not change within {cap:g} s")
    sys.exit(__doc__)


main()
