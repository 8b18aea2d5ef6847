#!/usr/bin/env python3
"""Times the program on an 80 x 25 pty from outside and prints figures.

Figures, not pass or fail. The timing is bench/pty_time's (C: forkpty, exec,
raw reads; a marker, then a quiet period, ends each wait), and every time is
set beside a peer run by turns with it, in an order shuffled each round:
- start to the last byte of the first screen, beside the pager `less` on a
  text file that fills the screen and beside start_limit (setupterm, raw mode,
  one write of the same first-screen bytes): the ratios of each round, their
  median and interquartile range;
- the steps of a session, each from its keys to its last byte, beside less
  paging down in the same round;
- private dirty memory at the first screen, beside less's, and once the word
  lists are read and a word looked up, beside less's first screen; peak memory;
  CPU used idling (first round).
The bytes of each step are replayed through a screen model afterwards to count
the cells they change and to set them beside a lower bound (byte_bound.py); a
step that shows several screens a tick apart (FRAMES) beside the sum of each
update's, the updates parted by the times of pty_time's reads.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import tempfile

import byte_bound
from screen_model import COLUMNS, ROWS, ScreenModel, changed_cells

DOWN, PAGE_DOWN, ESCAPE = "\x1b[B", "\x1b[6~", "\x1b"
FIRST_SCREEN = "Press any key to continue"

# The pager's file: eight screens of lines as wide as the screen.
PAGER_LINES = [f"line {row:3d} " + "pager text " * 7 for row in range(1, 8 * ROWS + 1)]
# No input preprocessor, no history file: the pager starts nothing and writes nothing.
PAGER_ENVIRONMENT = {"LESSOPEN": "", "LESSCLOSE": "", "LESS": "", "LESSHISTFILE": "-"}
# The last line of the pager's first screen and of its second (a page is the rows but the prompt's).
PAGER_FIRST, PAGER_SECOND = PAGER_LINES[ROWS - 2][:20], PAGER_LINES[2 * (ROWS - 1) - 1][:20]


def escaped(text):
    return text.replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n").replace("\x1b", "\\e")


class Contender:
    """A program the harness starts: where, with what, and the marker of its first screen."""

    def __init__(self, program, arguments, folder, environment, marker):
        self.program, self.arguments, self.folder = program, arguments, folder
        self.environment, self.marker = environment, marker

    def run(self, args, commands, dump=None):
        """Runs pty_time with the script's commands; returns its result lines, split."""
        script = "".join(f"{command} {escaped(text)}\n" for command, text in commands)
        options = ["-q", str(args.quiet_ms)] + (["-d", dump, "-r", reads_file(dump)] if dump else [])
        result = subprocess.run([args.pty_time, *options, self.program, *self.arguments], input=script.encode(),
                                cwd=self.folder, env=self.environment, stdout=subprocess.PIPE, check=True)
        return [line.split() for line in result.stdout.decode().splitlines()]


def reads_file(dump):
    """Where pty_time lists the reads of the bytes dumped in `dump`."""
    return dump + ".reads"


def environment(args, extra=None):
    env = dict(os.environ, TERM=args.term, **(extra or {}))
    env.setdefault("LANG", "C.UTF-8")
    return env


# The session's steps: (name, or None for one only passed through; keys; marker in the bytes).
STEPS = [
    (None, " ", "chime"),
    (None, " ", "X to exit."),
    ("idle", "main menu", None),
    (None, "1", "vowel sound desired -"),
    ("index page (1, at, Enter)", "at\r", "Enter search letter group"),
    ("idle", "browser's prompt", None),
    ("group page of a lookup (t, Enter)", "t\r", "Y/N"),
    ("group page to the main menu (n)", "n", "X to exit."),
    (None, "1", "vowel sound desired -"),
    ("group page of a typed word (1, night, Enter)", "night\r", "Y/N"),
    ("memory", "once the lists are read and a word looked up", None),
    ("near-rhyme page, key to last byte (night, r)", "r", "Near rhymes of night"),
    (None, "n", "X to exit."),
    (None, "1", "vowel sound desired -"),
    (None, "celebrate\r", "(1 of 3)"),
    ("next part of a split group (celebrate, PgDn)", PAGE_DOWN, "(2 of 3)"),
    (None, "n", "X to exit."),
    ("instructions page (h)", "h", "INSTRUCTIONS"),
    ("help opened (c)", "c", "HELP: CONTENTS"),
    ("idle", "help viewer", None),
    (None, "W", "Word lists"),
    ("link followed, with its 4-tick flash (Enter)", "\r", "WHERE THE WORD LISTS COME FROM"),
    ("one-line scroll in the viewer (Down)", DOWN, "are kept."),
    # The topic is three lines longer than the window: PgDn moves to its last
    # page, and from there into the topic it continues in.
    ("page down to the topic's last page (PgDn, 2 lines on)", PAGE_DOWN, "Press PgDn for the licences."),
    ("page down into the next topic (PgDn)", PAGE_DOWN, "LICENCES"),
    ("help closed (Esc)", ESCAPE, "X to exit."),
]
# The steps that show more than one screen, a tick or more apart, and how many:
# each is priced from the one before (the link's four frames, then the topic).
FRAMES = {"link followed, with its 4-tick flash (Enter)": 5}


def session_commands(marker, idle_seconds):
    commands = [("wait", marker)]
    for name, keys, step_marker in STEPS:
        if name == "idle":
            if idle_seconds:
                commands.append(("idle", str(idle_seconds)))
            continue
        if name == "memory":
            commands.append(("memory", "smaps_rollup Private_Dirty"))
            continue
        commands += [("send", keys), ("wait", step_marker)]
    return commands + [("memory", "status VmHWM")]


def start_round(args, contenders, times, memory):
    order = list(contenders)
    random.shuffle(order)
    for name in order:
        contender = contenders[name]
        lines = contender.run(args, [("wait", contender.marker), ("memory", "smaps_rollup Private_Dirty")])
        times[name].append(float(lines[0][2]) / 1000)
        memory[name].append(int(lines[1][1]))


def step_round(args, ours, pager, dump, idle_seconds):
    """One session of ours and one page down of the pager, in a shuffled order."""
    results = {}
    runs = [("ours", lambda: ours.run(args, session_commands(ours.marker, idle_seconds), dump)),
            ("pager", lambda: pager.run(args, [("wait", PAGER_FIRST), ("send", " "), ("wait", PAGER_SECOND)]))]
    random.shuffle(runs)
    for name, run in runs:
        results[name] = run()
    return results


def spread(values):
    """The median and the interquartile range, as text."""
    if len(values) < 4:
        return f"{statistics.median(values):.3g}"
    low, _, high = statistics.quantiles(values, n=4)
    return f"{statistics.median(values):.3g} (IQR {low:.3g}-{high:.3g})"


def ratios(ours, peer):
    return [a / b for a, b in zip(ours, peer)]


def replay(dump, ends):
    """The screens (cells, cursor, pen) at each offset of `ends`, from the dumped bytes."""
    with open(dump, "rb") as file:
        data = file.read()
    model, shown, position = ScreenModel(), [], 0
    for end in ends:
        model.feed(data[position:end])
        position = end
        shown.append(model.shown())
    return shown


def frame_ends(dump, start, end, frames):
    """Where the step's bytes from `start` to `end` split into `frames` updates:
    before the reads that follow the longest silences, as a tick's wait lies
    between two updates and the reads of one update follow each other at once.
    Updates read together stay one, which only lowers the bound."""
    with open(reads_file(dump)) as lines:
        reads = [(int(offset), float(time)) for offset, time in (line.split() for line in lines)]
    gaps = [(time - reads[index - 1][1], reads[index - 1][0]) for index, (offset, time) in enumerate(reads)
            if index and start < reads[index - 1][0] < offset <= end]
    return sorted(offset for _, offset in sorted(gaps, reverse=True)[:frames - 1]) + [end]


def update_bounds(entry, dump, before, start, end, frames):
    """Each update's bytes and lower bound, from the screen before it: their
    bounds' sum is the step's."""
    ends = frame_ends(dump, start, end, frames)
    screens = [before] + replay(dump, ends)
    bounds = [byte_bound.lower_bound(entry, a, b) for a, b in zip(screens, screens[1:])]
    sizes = [b - a for a, b in zip([start] + ends, ends)]
    return list(zip(sizes, bounds))


def print_start(args, times, memory):
    print(f"Start to the last byte of the first screen, {args.start_rounds} rounds by turns in a shuffled order,"
          f" TERM={args.term}, {ROWS}x{COLUMNS} pty, quiet {args.quiet_ms} ms:")
    print()
    print("| figure | median (IQR) |")
    print("|---|---:|")
    print(f"| start (ms) | {spread(times['ours'])} |")
    print(f"| less: start (ms) | {spread(times['pager'])} |")
    print(f"| start limit: start (ms) | {spread(times['limit'])} |")
    print(f"| start, to less's | {spread(ratios(times['ours'], times['pager']))} |")
    print(f"| start, to the start limit's | {spread(ratios(times['ours'], times['limit']))} |")
    print(f"| private dirty memory at the first screen (KiB) | {spread(memory['ours'])} |")
    print(f"| private dirty memory, to less's | {spread(ratios(memory['ours'], memory['pager']))} |")
    print()


def print_memory_after_lookup(rounds, pager_memory):
    """Private dirty memory at the session's memory step, beside less's at its first screen."""
    ours = [int([line for line in result["ours"] if line[0] == "memory"][0][1]) for result in rounds]
    pager = statistics.median(pager_memory)
    print(f"| private dirty memory once the lists are read and a word looked up (KiB) | {spread(ours)} |")
    print(f"| the same, to less's at its first screen ({pager:g} KiB) | {spread([value / pager for value in ours])} |")


def print_steps(args, rounds, dump, pager_memory):
    entry = byte_bound.Entry(args.term)
    first = rounds[0]["ours"]
    waits = [line for line in first if line[0] == "wait"]
    screens = replay(dump, [int(line[3]) for line in waits])
    idles = [int(line[1]) for line in first if line[0] == "idle"]
    idle_names = [name for kind, name, _ in STEPS if kind == "idle"]
    print("| figure | value |")
    print("|---|---:|")
    for name, ticks in zip(idle_names, idles):
        print(f"| CPU used idling {args.idle:g} s in the {name} (clock ticks of 0.01 s) | {ticks} |")
    print(f"| peak memory (KiB) | {first[-1][1]} |")
    print_memory_after_lookup(rounds, pager_memory)
    print()
    pager_steps = [float(result["pager"][1][2]) / 1000 for result in rounds]
    print(f"Steps, {len(rounds)} sessions, each by turns with less paging down (less: {spread(pager_steps)} ms);"
          " bytes and cells of the first:")
    print()
    print("| step | bytes | lower bound | to the bound | cells changed | time to the last byte (ms) | to less's page down |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    named = [name for name, _, _ in STEPS if name not in ("idle", "memory")]
    entries = [("first screen", 0)] + [(name, index + 1) for index, name in enumerate(named) if name]
    updates = []
    for name, index in entries:
        before = screens[index - 1] if index else None
        received = int(waits[index][1])
        if name in FRAMES:
            end = int(waits[index][3])
            updates.append((name, update_bounds(entry, dump, before, end - received, end, FRAMES[name])))
            bound = sum(update_bound for _, update_bound in updates[-1][1])
        else:
            bound = byte_bound.lower_bound(entry, before, screens[index])
        cells = changed_cells(before[0] if before else byte_bound.erased_screen(byte_bound.Pen()), screens[index][0],
                              byte_bound.look)
        times = [float([line for line in result["ours"] if line[0] == "wait"][index][2]) / 1000 for result in rounds]
        print(f"| {name} | {received} | {bound} | {received / bound:.3f} | {cells} | {spread(times)} |"
              f" {spread(ratios(times, pager_steps))} |")
    for name, frames in updates:
        print()
        print(f"{name}: {len(frames)} updates, their bytes to their bounds:",
              ", ".join(f"{size} to {bound}" for size, bound in frames))


def make_pager_folder():
    folder = tempfile.mkdtemp(prefix="quol-bench-")
    with open(os.path.join(folder, "pager.txt"), "w") as text:
        text.write("\n".join(line[:COLUMNS - 1] for line in PAGER_LINES) + "\n")
    return folder


def first_screen_bytes(args, ours, folder):
    """The bytes of the program's first screen, in a file for the start limit."""
    dump = os.path.join(folder, "first-screen")
    lines = ours.run(args, [("wait", ours.marker)], dump)
    with open(dump, "rb+") as file:
        file.truncate(int(lines[0][1]))
    return dump


def program_parser(description, tools):
    """The options of a bench that runs the program: it, its data folder and where the tools are built."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("program")
    parser.add_argument("data")
    parser.add_argument("--tools", default=None, help=f"the folder of {tools}")
    return parser


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = program_parser(__doc__, "pty_time and start_limit")
    parser.add_argument("--start-rounds", type=int, default=41)
    parser.add_argument("--step-rounds", type=int, default=9)
    parser.add_argument("--quiet-ms", type=int, default=30)
    parser.add_argument("--idle", type=float, default=5.0)
    parser.add_argument("--term", default="xterm-256color")
    parser.add_argument("--pager", default=shutil.which("less"))
    args = parser.parse_args()
    if not args.pager:
        raise SystemExit("pty_bench: the peer `less` is not installed (Debian package less)")
    tools = os.path.abspath(args.tools or here)
    args.pty_time = os.path.join(tools, "pty_time")
    program = os.path.abspath(args.program)
    # A program just built has page-cache pages not yet written back, which
    # count as its private dirty memory: write them back first.
    os.sync()
    folder = make_pager_folder()
    try:
        ours = Contender(program, [], args.data, environment(args), FIRST_SCREEN)
        pager = Contender(args.pager, ["pager.txt"], folder, environment(args, PAGER_ENVIRONMENT), PAGER_FIRST)
        limit = Contender(os.path.join(tools, "start_limit"), [first_screen_bytes(args, ours, folder)], folder,
                          environment(args), FIRST_SCREEN)
        contenders = {"ours": ours, "pager": pager, "limit": limit}
        times, memory = ({name: [] for name in contenders} for _ in range(2))
        for _ in range(args.start_rounds):
            start_round(args, contenders, times, memory)
        print_start(args, times, memory)
        dump = os.path.join(folder, "session")
        rounds = [step_round(args, ours, pager, dump if number == 0 else None, args.idle if number == 0 else 0)
                  for number in range(args.step_rounds)]
        print_steps(args, rounds, dump, memory["pager"])
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    main()
