#!/usr/bin/env python3
"""Reads one pane row as `tmux capture-pane -e` gives it; prints its cells' colours.

Two lines, one character per cell: the foreground, then the background, each as
the PC colour digit 0-F (blue 1, red 4, grey 7, bright white F). Blanks get '.'
for a foreground: tmux keeps none for cells the terminal erased. Cells after the
last one tmux reports are left out.
"""
import re
import sys

# ANSI colour order to PC colour order (the map is its own inverse).
PC_COLOUR = [0, 4, 2, 6, 1, 5, 3, 7]
DEFAULT_FG, DEFAULT_BG = 7, 0
SGR = re.compile(r"\x1b\[([0-9;]*)m")
# Shift-out and shift-in: tmux marks line-drawing cells with them.
CHARACTER_SET_SHIFTS = "\x0e\x0f"


class Pen:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg, self.bg, self.bold = DEFAULT_FG, DEFAULT_BG, False

    def apply(self, parameters):
        codes = [int(code) if code else 0 for code in parameters.split(";")]
        while codes:
            code = codes.pop(0)
            if code in (38, 48) and len(codes) >= 2 and codes[0] == 5:
                colour = codes[1]
                codes = codes[2:]
                self._set(code == 38, colour)
            else:
                self._apply_one(code)

    def _apply_one(self, code):
        if code == 0:
            self.reset()
        elif code == 1:
            self.bold = True
        elif code == 22:
            self.bold = False
        elif 30 <= code <= 37 or 40 <= code <= 47:
            self._set(code < 40, code % 10)
        elif 90 <= code <= 97 or 100 <= code <= 107:
            self._set(code < 100, code % 10 + 8)
        elif code == 39:
            self.fg = DEFAULT_FG
        elif code == 49:
            self.bg = DEFAULT_BG

    def _set(self, foreground, ansi):
        pc = PC_COLOUR[ansi % 8] + (8 if ansi >= 8 else 0)
        if foreground:
            self.fg = pc
        else:
            self.bg = pc

    def foreground(self):
        # Terminals with eight colours show the bright ones as bold.
        return self.fg + 8 if self.bold and self.fg < 8 else self.fg


def colour_rows(captured):
    pen = Pen()
    fg, bg = [], []
    # re.split with a group: text, SGR parameters, text, SGR parameters, ...
    for index, part in enumerate(SGR.split(captured)):
        if index % 2:
            pen.apply(part)
            continue
        for character in part:
            if character in CHARACTER_SET_SHIFTS:
                continue
            fg.append("." if character == " " else f"{pen.foreground():X}")
            bg.append(f"{pen.bg:X}")
    return "".join(fg), "".join(bg)


def main():
    captured = sys.stdin.buffer.read().decode("utf-8", "replace").rstrip("\n")
    for row in colour_rows(captured):
        print(row)


if __name__ == "__main__":
    main()
