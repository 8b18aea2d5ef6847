#!/usr/bin/env bash
# Prints the benchmark figures: the in-process ones (those that read word lists
# read the bundled ones), then the whole program in a pty, timed and then its
# steps' instructions counted under callgrind.
# Usage: run.sh [BUILD-FOLDER [pty_bench.py options, e.g. --term screen-256color]]
set -euo pipefail
build=${1:-build}
shift || true
for benchmark in "$build"/bench/*_bench; do
  [ -x "$benchmark" ] && "$benchmark" "$build/data"
done
python3 "$(dirname "$0")/pty_bench.py" --tools "$build/bench" "$build/quolvantessa" "$build/data" "$@"
python3 "$(dirname "$0")/callgrind_steps.py" --tools "$build/bench" "$build/quolvantessa" "$build/data"
