#!/bin/bash
# One whole lookup in the real program in a tmux pane: main menu, sound code,
# index, group page, another group, back to the main menu, exit.
# Usage: tmux_lookup.sh PATH/TO/quolvantessa
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
program=$(qt_program_path "$1") || exit 1

row_is() { [ "$(qt_row "$1" | sed 's/ *$//')" = "$2" ]; }
shows() { qt_wait_for "$1" 5 >/dev/null; }

qt_setup || exit 1
folder="$QT_DIR/run"
mkdir -p "$folder"
# The data file in lower case: the program asks for OW.1.
printf -- '-OW  cow words\r\ncow\r\nnow\r\n-OWL  \r\nowl\r\n' > "$folder/ow.1"

qt_start --cwd "$folder" -- "$program" || qt_fail "the program did not start"
qt_check "first title page" shows "THE QUOLVANTESSA"
qt_send Space
qt_check "second title page" shows "chime"
qt_send Space
qt_check "main menu" shows "1 - Single"
qt_send 1
qt_check "vowel-sound menu" shows "the rhyming vowel sound desired -"
qt_type "ow"; qt_send Enter
qt_check "index page" shows "Enter search letter group: -"
qt_check "index title" row_is 2 "║   Search Letters for (ow)  ║"
qt_check "index entries" row_is 4 "║ -owl                       ║"
qt_type "ow"; qt_send Enter
qt_check "group page" shows "Search for another group? Y/N"
qt_check "group header line" row_is 2 "║-OW  cow words                                                                ║"
qt_check "group last line" row_is 4 "║now                                                                           ║"
qt_send y
qt_check "index again" shows "Enter search letter group: -"
qt_type "owl"; qt_send Enter
qt_check "second group" shows "║owl "
qt_check "second group question" row_is 4 "║                       Search for another group? Y/N                          ║"
qt_send n
qt_check "main menu again" shows "1 - Single"
qt_send x
qt_check "exit status 0" [ "$(qt_wait_exit 5)" = 0 ]

qt_finish
