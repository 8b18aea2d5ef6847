# What the install test and the package test share: the tmux harness, the
# list of installed files and the lookup they make in the installed program.
QI_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$QI_DIR/../tmux/lib.sh"

# The files the install puts under its prefix, sorted, one a line.
installed_files() {
    grep -v '^#' "$QI_DIR/installed_files.txt" | LC_ALL=C sort
}

# From the first title page to the main menu again: single rhymes of AT, the
# group of -T. Call it once the program has started.
installed_lookup() {
    qt_wait_for "Press any key to continue" 10 || qt_fail "no title page"
    qt_send Space
    qt_check "second title page" qt_wait_for "chime" 5
    qt_send Space
    qt_check "main menu" qt_wait_for "X to exit." 5
    qt_send 1
    qt_check "vowel-sound menu" qt_wait_for "the rhyming vowel sound desired -" 5
    qt_type at; qt_send Enter
    qt_check "index of the installed AT.1" qt_wait_for "Search Letters for (at)" 5
    qt_type t; qt_send Enter
    qt_check "group page" qt_wait_for "Search for another group? Y/N" 5
    qt_check "the group of -T" qt_screen_has "-T  as in that"
    qt_send n
    qt_check "main menu again" qt_wait_for "X to exit." 5
}
