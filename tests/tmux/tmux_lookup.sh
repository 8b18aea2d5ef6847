#!/bin/bash
# One whole lookup in the real program in a tmux pane: main menu, sound code,
# index, group page, another group, back to the main menu, exit.
# Usage: tmux_lookup.sh PATH/TO/quolvantessa
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
[ -x "$program" ] || { echo "no program at $1" >&2; exit 1; }

failures=0
check() {  # check DESCRIPTION COMMAND...: runs the command, notes a failure
    local what=$1; shift
    if "$@"; then
        echo "ok   $what"
    else
        echo "FAIL $what" >&2
        qt_dump
        failures=$((failures + 1))
    fi
}
row_is() { [ "$(qt_row "$1" | sed 's/ *$//')" = "$2" ]; }
shows() { qt_wait_for "$1" 5 >/dev/null; }

qt_setup || exit 1
folder="$QT_DIR/run"
mkdir -p "$folder"
# The data file in lower case: the program asks for OW.1.
printf -- '-OW  cow words\r\ncow\r\nnow\r\n-OWL  \r\nowl\r\n' > "$folder/ow.1"

qt_start --cwd "$folder" -- "$program" || qt_fail "the program did not start"
check "first title page" shows "THE QUOLVANTESSA"
qt_send Space
check "second title page" shows "chime"
qt_send Space
check "main menu" shows "1 - Single"
qt_send 1
check "vowel-sound menu" shows "the rhyming vowel sound desired -"
qt_type "ow"; qt_send Enter
check "index page" shows "Enter search letter group: -"
check "index title" row_is 2 "║   Search Letters for (ow)  ║"
check "index entries" row_is 4 "║ -owl                       ║"
qt_type "ow"; qt_send Enter
check "group page" shows "Search for another group? Y/N"
check "group header line" row_is 2 "║-OW  cow words                                                                ║"
check "group last line" row_is 4 "║now                                                                           ║"
qt_send y
check "index again" shows "Enter search letter group: -"
qt_type "owl"; qt_send Enter
check "second group" shows "║owl "
check "second group question" row_is 4 "║                       Search for another group? Y/N                          ║"
qt_send n
check "main menu again" shows "1 - Single"
qt_send x
check "exit status 0" [ "$(qt_wait_exit 5)" = 0 ]

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all checks passed"
