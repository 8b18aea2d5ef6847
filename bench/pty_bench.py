#!/usr/bin/env python3
"""Runs the program in a pseudo-terminal and prints figures (medians of several runs).

Figures, not pass/fail: start to first full screen, peak memory, CPU used while
idling, and the bytes the terminal receives for single steps of a session.
"""
import argparse
import fcntl
import os
import pty
import re
import select
import statistics
import struct
import termios
import time

ROWS, COLUMNS = 25, 80
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# Escape sequences, and the blanks a terminal update may skip over with moves.
NOT_TEXT = re.compile(rb"\x1b(\[[0-?]*[ -/]*[@-~]|[()][0-9A-Za-z]|[=>78])| ")


def shown_text(output):
    return NOT_TEXT.sub(b"", output)


class Session:
    def __init__(self, program, folder, term):
        self.start = time.monotonic()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.environ["TERM"] = term
            os.environ.setdefault("LANG", "C.UTF-8")
            os.execv(program, [program])
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        self.output = b""

    def read_for(self, seconds):
        deadline = time.monotonic() + seconds
        while (left := deadline - time.monotonic()) > 0:
            if not self._read_once(left):
                return

    def _read_once(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return True
        try:
            chunk = os.read(self.fd, 65536)
        except OSError:
            return False
        self.output += chunk
        return bool(chunk)

    def wait_for(self, text, seconds=10.0):
        """Reads until `text` has appeared after the current mark; returns the bytes read."""
        mark = len(self.output)
        deadline = time.monotonic() + seconds
        needle = shown_text(text.encode())
        while needle not in shown_text(self.output[mark:]):
            left = deadline - time.monotonic()
            if left <= 0 or not self._read_once(left):
                raise RuntimeError(f"timed out waiting for {text!r}")
        self.found_at = time.monotonic()
        self.read_for(0.05)  # the rest of the same screen update
        return len(self.output) - mark

    def step(self, keys, text):
        """Sends keys, waits for `text`; returns (bytes received, seconds taken)."""
        started = time.monotonic()
        os.write(self.fd, keys.encode())
        received = self.wait_for(text)
        return received, self.found_at - started

    def cpu_seconds(self):
        with open(f"/proc/{self.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS

    def peak_memory_kib(self):
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def idle_cpu(self, seconds):
        before = self.cpu_seconds()
        self.read_for(seconds)
        return self.cpu_seconds() - before

    def close(self):
        try:
            os.kill(self.pid, 15)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def one_run(args):
    figures = {}
    session = Session(args.program, args.data, args.term)
    try:
        session.wait_for("Press any key to continue")
        figures["start to first full screen (ms)"] = (session.found_at - session.start) * 1000
        session.step(" ", "chime")
        session.step(" ", "X to exit.")
        figures[f"CPU idling {args.idle:g} s in the main menu (s)"] = session.idle_cpu(args.idle)
        session.step("1", "desired - ")
        received, taken = session.step("at\r", "Enter search letter group")
        figures["bytes for an index page"] = received
        figures[f"CPU idling {args.idle:g} s in the browser's prompt (s)"] = session.idle_cpu(args.idle)
        received, taken = session.step("t\r", "Y/N")
        figures["bytes for a group page"] = received
        figures["time for a group page (ms)"] = taken * 1000
        session.step("n", "X to exit.")
        figures["peak memory (KiB)"] = session.peak_memory_kib()
    finally:
        session.close()
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("program")
    parser.add_argument("data")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle", type=float, default=3.0)
    parser.add_argument("--term", default="xterm-256color")
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    runs = [one_run(args) for _ in range(args.runs)]
    print(f"| figure (median of {args.runs} runs, TERM={args.term}) | value |")
    print("|---|---|")
    for name in runs[0]:
        value = statistics.median(run[name] for run in runs)
        print(f"| {name} | {value:g} |")


if __name__ == "__main__":
    main()
