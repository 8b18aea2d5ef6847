#!/usr/bin/env bash
# Runs a libFuzzer target for a number of seconds over a copy of its seed
# corpus; exits non-zero on a finding, whose input is kept in
# <build-dir>/fuzz-artifacts/.
# Usage: tests/fuzz/run.sh <build-dir> <target> <seconds>
set -euo pipefail

if [[ $# -ne 3 ]]; then
  echo "usage: $0 <build-dir> <target> <seconds>" >&2
  exit 2
fi
build_dir=$(cd "$1" && pwd)
target=$2
seconds=$3
here=$(cd "$(dirname "$0")" && pwd)
binary=$build_dir/tests/fuzz/$target
seeds=$here/corpus/${target#fuzz_}

if [[ ! -x $binary ]]; then
  echo "$binary is missing: configure with -DQUOL_FUZZ=ON and clang, then build $target" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$build_dir/fuzz-artifacts"
cp -r "$seeds/." "$work/corpus/"

"$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build_dir/fuzz-artifacts/" -print_final_stats=1 "$work/corpus"
