#!/bin/bash
# The layout scripts on a scratch tree with the project's .clang-format: the
# check passes a laid-out tree, fails naming each file that differs and changes
# nothing; the formatter lays out the C and C++ files of src/, tests/, bench/
# and tools/ only, keeps a table between the off and on markers, and leaves a
# tree the check passes; a missing or failing formatter never passes.
# Usage: format_test.sh PROJECT-DIR
set -u
project=$1
failures=0
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/tree

expect() {
    local description=$1 condition=$2
    if eval "$condition"; then
        echo "ok   $description"
    else
        echo "FAIL $description: [$condition] stdout [$(cat "$scratch/out")], stderr [$(cat "$scratch/err")]"
        failures=$((failures + 1))
    fi
}

# run SCRIPT [ENV...]: its status in $status, its output in out and err.
run() {
    local script=$1; shift
    env "$@" sh "$tree/tools/$script" > "$scratch/out" 2> "$scratch/err"
    status=$?
}

mkdir -p "$tree/tools" "$tree/src" "$tree/tests" "$tree/bench" "$tree/data"
cp "$project/.clang-format" "$tree/"
cp "$project/tools/format.sh" "$project/tools/check-format.sh" "$tree/tools/"
printf 'int Twice(int x) { return 2 * x; }\n' > "$tree/src/laid_out.cpp"
printf 'int  Twice(int x)\n{\n  return 2*x;\n}\n' > "$tree/data/outside.cpp"
cp "$tree/data/outside.cpp" "$tree/src/name with blanks.cpp"
cp "$tree/data/outside.cpp" "$tree/tests/messy.h"
cp "$tree/data/outside.cpp" "$tree/bench/messy.c"
cat > "$tree/tools/table.cpp" << 'EOF'
// clang-format off
const int kTable[] = {
    1,  2,
    30, 40,
};
// clang-format on
EOF
(cd "$tree" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) > "$scratch/before"

run check-format.sh
expect "the check fails on files that differ" '[ "$status" = 1 ]'
expect "it names them, one a line, in order, and nothing else" \
    '[ "$(cat "$scratch/err")" = "$(printf "%s\n" "Not laid out as .clang-format says (run tools/format.sh):" \
        "    bench/messy.c" "    src/name with blanks.cpp" "    tests/messy.h")" ] && [ ! -s "$scratch/out" ]'
expect "the check changes no file" \
    '(cd "$tree" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) | cmp -s - "$scratch/before"'

run format.sh
expect "the formatter succeeds" '[ "$status" = 0 ]'
expect "it lays out a file of each folder" \
    '[ "$(cat "$tree/tests/messy.h")" = "int Twice(int x) { return 2 * x; }" ] &&
     cmp -s "$tree/tests/messy.h" "$tree/bench/messy.c" && cmp -s "$tree/tests/messy.h" "$tree/src/name with blanks.cpp"'
expect "it leaves files outside those folders and tables between the markers" \
    'grep -q "^int  Twice" "$tree/data/outside.cpp" && grep -q "^    1,  2,$" "$tree/tools/table.cpp"'
run check-format.sh
expect "the check passes the laid-out tree silently" '[ "$status" = 0 ] && [ ! -s "$scratch/err" ]'

run check-format.sh CLANG_FORMAT=quol-no-such-formatter
expect "a missing formatter is named with its package" \
    '[ "$status" = 2 ] && grep -q "quol-no-such-formatter is missing; install it with: apt-get install -y clang-format-14" "$scratch/err"'
# Prints the file unchanged, as a formatter that agrees would, but fails.
printf '#!/bin/sh\nfor last; do :; done\ncat "$last"\nexit 1\n' > "$scratch/failing-formatter"
chmod +x "$scratch/failing-formatter"
run check-format.sh CLANG_FORMAT="$scratch/failing-formatter"
expect "a failing formatter fails the check" '[ "$status" != 0 ]'
run format.sh CLANG_FORMAT="$scratch/failing-formatter"
expect "and the formatting" '[ "$status" != 0 ]'

echo "$failures failure(s)"
[ "$failures" = 0 ]
