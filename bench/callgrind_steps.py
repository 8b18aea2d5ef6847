#!/usr/bin/env python3
"""Counts the instructions of the session's steps under callgrind and prints them.

Figures, not pass or fail; instruction counts repeat from run to run where
times do not. The program runs under valgrind --tool=callgrind on bench/pty_time's
80 x 25 pty; before a step's keys are sent its counts are dumped (and so set to
zero), and again after the step's last byte has arrived, so that the second
dump holds the step alone. Each step's count is printed with the part of it
spent inside the screen writer (UpdateScreen, inclusive) and its scroll search.
"""
import os
import shutil
import subprocess
import tempfile

from pty_bench import DOWN, FIRST_SCREEN, PAGE_DOWN, environment, escaped, program_parser

# (name, or None for a step only passed through; keys; marker in the bytes).
STEPS = [
    (None, " ", "chime"),
    (None, " ", "X to exit."),
    (None, "1", "vowel sound desired -"),
    (None, "night", "night"),
    ("group page of a typed word (Enter after night)", "\r", "Y/N"),
    (None, "n", "X to exit."),
    (None, "h", "INSTRUCTIONS"),
    (None, "c", "HELP: CONTENTS"),
    (None, "W", "Word lists"),
    (None, "\r", "WHERE THE WORD LISTS COME FROM"),
    ("one-line scroll in the viewer (Down)", DOWN, "are kept."),
    ("page down to the topic's last page (PgDn)", PAGE_DOWN, "Press PgDn for the licences."),
    ("page down into the next topic (PgDn)", PAGE_DOWN, "LICENCES"),
]

# The functions whose inclusive counts are shown beside each step's.
PARTS = [("screen writer", "quol::UpdateScreen("), ("of it, the scroll search", "quol::FindScroll(")]


class Reader:
    """pty_time, fed one command at a time so that the dumps fall between them."""

    def __init__(self, args, command, folder):
        self.process = subprocess.Popen([args.pty_time, "-q", str(args.quiet_ms), *command], cwd=folder,
                                        env=environment(args), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)

    def ask(self, command, text=""):
        self.process.stdin.write(f"{command} {escaped(text)}\n")
        self.process.stdin.flush()
        return self.process.stdout.readline().split()

    def send(self, keys):
        self.process.stdin.write(f"send {escaped(keys)}\n")
        self.process.stdin.flush()

    def close(self):
        self.process.stdin.close()
        if self.process.wait() != 0:
            raise SystemExit("callgrind_steps: pty_time failed")


class Dumps:
    """callgrind_control's dumps of one run: callgrind numbers their files from 1 in order."""

    def __init__(self, out, pid):
        self.out, self.pid, self.count = out, pid, 0

    def dump(self):
        """Dumps the counts since the last dump (zeroing them); returns the dump's file."""
        subprocess.run(["callgrind_control", "--dump", str(self.pid)], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        self.count += 1
        return f"{self.out}.{self.count}"


def totals(path):
    with open(path) as file:
        for line in file:
            if line.startswith("totals:") or line.startswith("summary:"):
                return int(line.split()[1])
    raise SystemExit(f"callgrind_steps: no totals in {path}")


def inclusive(path, function):
    """The inclusive instructions of `function` in a dump, by callgrind_annotate."""
    report = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", path],
                            stdout=subprocess.PIPE, text=True, check=True).stdout
    for line in report.splitlines():
        if function in line:
            return int(line.split()[0].replace(",", ""))
    return 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = program_parser(__doc__, "pty_time")
    parser.add_argument("--quiet-ms", type=int, default=300, help="longer than the pty bench's: valgrind is slow")
    parser.add_argument("--term", default="xterm-256color")
    args = parser.parse_args()
    if not shutil.which("valgrind") or not shutil.which("callgrind_control"):
        print("callgrind_steps: valgrind is not installed; no instruction counts")
        return
    args.pty_time = os.path.join(os.path.abspath(args.tools or here), "pty_time")
    folder = tempfile.mkdtemp(prefix="quol-callgrind-")
    out = os.path.join(folder, "callgrind.out")
    command = [shutil.which("valgrind"), "--tool=callgrind", "-q", f"--callgrind-out-file={out}",
               os.path.abspath(args.program)]
    try:
        reader = Reader(args, command, os.path.abspath(args.data))
        reader.ask("wait", FIRST_SCREEN)
        dumps = Dumps(out, int(reader.ask("pid")[1]))
        measured = []
        for name, keys, marker in STEPS:
            if name:
                dumps.dump()
            reader.send(keys)
            reader.ask("wait", marker)
            if name:
                measured.append((name, dumps.dump()))
        reader.close()
        print()
        print(f"Instructions of the steps under callgrind, TERM={args.term}, in millions:")
        print()
        print("| step | instructions | " + " | ".join(part for part, _ in PARTS) + " |")
        print("|---|---:|" + "---:|" * len(PARTS))
        for name, path in measured:
            parts = " | ".join(f"{inclusive(path, function) / 1e6:.3f}" for _, function in PARTS)
            print(f"| {name} | {totals(path) / 1e6:.3f} | {parts} |")
        print()
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    main()
