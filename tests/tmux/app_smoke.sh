#!/bin/bash
# The program itself in a real terminal: title pages, main menu, one lookup, the
# exit page kept on the screen after the end, and Ctrl+C in a typed line.
# Usage: app_smoke.sh PATH/TO/quolvantessa DATA-FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
program=$(qt_program_path "$1") || exit 1
data=$(cd "$2" && pwd)

row_is() { [ "$(qt_row "$1")" = "$2" ]; }
row_starts() { qt_row "$1" | grep -qF -- "$2"; }
start_at_main_menu() {
    qt_setup && qt_start --cwd "$data" -- "$program" || return 1
    qt_wait_for "Press any key to continue" 5 || return 1
    qt_send Space && qt_wait_for "rhyme  ·  chime" 5 || return 1
    qt_send Space && qt_wait_for "X to exit." 5
}

echo "== title pages, main menu, a lookup, exit"
if qt_check "reaches the main menu through both title pages" start_at_main_menu; then
    qt_check "main menu frame top" row_is 8 "╔═══════════════╗"
    qt_check "main menu: rhyme types" row_is 12 "║ 1 - Single    ║"
    qt_check "main menu: help" row_is 17 "║  H for Help   ║"
    qt_check "main menu: exit" row_is 18 "║  X to exit.   ║"
    qt_send 1
    qt_check "vowel-sound menu" qt_wait_for "the rhyming vowel sound desired -" 5
    qt_type "at"; qt_send Enter
    qt_check "index of AT.1" qt_wait_for "Search Letters for (at)" 5
    qt_type "t"; qt_send Enter
    qt_check "group page" qt_wait_for "Search for another group? Y/N" 5
    qt_check "group header on row 2" row_starts 2 "║-T  as in "
    qt_send n
    qt_check "back at the main menu" qt_wait_for "X to exit." 5
    qt_send x
    qt_check "exit status 0" qt_status_is 0
    qt_check "exit page kept" qt_screen_has "Thank you for using the QUOLVANTESSA program."
    qt_check "prompt right below the exit page" qt_poll_until 3 row_starts 17 'PROMPT$'
fi

echo "== Ctrl+C in a typed line"
if qt_check "reaches the main menu" start_at_main_menu; then
    qt_send 2
    qt_wait_for "the rhyming vowel sound desired -" 5
    qt_type "a"; qt_send C-c
    qt_check "*Break* shown" qt_wait_for "*Break*" 5
    qt_check "asks for a key" qt_wait_for "Hit any key to return to system" 5
    qt_press_to_end Space
    qt_check "exit status 0" qt_status_is 0
fi

echo "== not a terminal"
qt_check "stdin not a terminal: status 1" bash -c '"$0" </dev/null >/dev/null 2>&1; [ $? = 1 ]' "$program"
qt_check "stdin not a terminal: one line on stderr" \
    bash -c '[ "$("$0" </dev/null 2>&1 >/dev/null | wc -l)" = 1 ]' "$program"

qt_finish
