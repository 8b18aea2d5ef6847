#!/bin/bash
# The real program in a tmux pane, while its help viewer is open: the pane
# resized below 80x25 and back, SIGTERM and SIGHUP, the pane killed; and the
# program started with its input or its output not a terminal.
# Usage: robustness.sh PATH/TO/quolvantessa DATA-FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
program=$(qt_program_path "$1") || exit 1
data=$(cd "$2" && pwd)

TOPIC_TITLE="║  WHERE THE WORD LISTS COME FROM                                (1 of 2)"
SMALL_PANE_MESSAGE="Please make this window at least 80 x 25 (it is 70 x 20)."
NOT_A_TERMINAL="quolvantessa: needs a terminal on standard input and output"

screen_is() { [ "$(qt_capture)" = "$1" ]; }
colours_are() { [ "$(qt_colours "$1")" = "$2" ]; }

# A topic that scrolls, moved down a line, so a redraw has more than a topic's start.
open_viewer() {
    qt_setup && qt_start --cwd "$data" -- "$program" || return 1
    qt_wait_for "Press any key to continue" 5 && qt_send Space &&
        qt_wait_for "day    play" 5 && qt_send Space &&
        qt_wait_for "X to exit." 5 && qt_send h &&
        qt_wait_for "INSTRUCTIONS" 5 && qt_send c &&
        qt_wait_for "HELP: CONTENTS" 5 && qt_send W Enter &&
        qt_wait_for "$TOPIC_TITLE" 5 && qt_send Down &&
        qt_wait_gone "$TOPIC_TITLE" 5
}

echo "== resized to 70x20 and back"
if qt_check "resize: the viewer open" open_viewer; then
    before=$(qt_capture)
    frame_colours=$(qt_colours 2)
    qt_resize 70 20
    qt_check "resize: the message when smaller than 80x25" qt_wait_for "$SMALL_PANE_MESSAGE" 5
    qt_check "resize: the help window gone meanwhile" qt_wait_gone "THE WORD LISTS" 3
    qt_resize 80 25
    qt_check "resize: every row as it was" qt_poll_until 5 screen_is "$before"
    qt_check "resize: the frame's colours as they were" colours_are 2 "$frame_colours"
    qt_send Up
    qt_check "resize: the viewer still takes keys" qt_wait_for "$TOPIC_TITLE" 5
    qt_send Escape
    qt_check "resize: Esc to the main menu" qt_wait_for "X to exit." 5
    qt_send x
    qt_check "resize: exit status 0" qt_status_is 0
fi

echo "== signals in the viewer"
for signal in TERM HUP; do
    case $signal in TERM) code=143 ;; HUP) code=129 ;; esac
    if qt_check "SIG$signal: the viewer open" open_viewer; then
        qt_signal "$signal"
        qt_check "SIG$signal: exit status $code" qt_status_is "$code"
        qt_check "SIG$signal: terminal settings restored (icanon, echo)" qt_stty_sane
        qt_check "SIG$signal: cursor visible" qt_cursor_visible
        qt_check "SIG$signal: the help window kept" qt_screen_has "The forty-five word lists were made once"
    fi
done

echo "== pane killed in the viewer"
if qt_check "kill-pane: the viewer open" open_viewer; then
    pid=$(qt_pid)
    ticks_before=$(qt_cpu_ticks "$pid")
    sleep 1  # the viewer idles: a busy loop would use about a second here
    ticks_after=$(qt_cpu_ticks "$pid")
    qt_check "kill-pane: under 0.1 s of CPU in 1 s of idling" \
        [ $((ticks_after - ticks_before)) -le $(( $(getconf CLK_TCK) / 10 )) ]
    qt_kill_pane
    qt_check "kill-pane: the program ends within a second" qt_poll_until 1 qt_process_ended "$pid"
fi

echo "== one standard stream not a terminal, the other the pane"
# app_smoke.sh has both redirected; here the pane must stay untouched as well.
not_a_terminal() {  # not_a_terminal WHAT REDIRECTION ("$1" is a file in the scratch folder)
    qt_setup
    qt_check "$1: starts" qt_start -- sh -c "exec \"\$0\" $2" "$program" "$QT_DIR/out" || return 1
    qt_check "$1: status 1" qt_status_is 1
    qt_check "$1: one line on stderr, the prompt, nothing else on the screen" \
        qt_rows_are 1 "$NOT_A_TERMINAL" 'PROMPT$' ""
    qt_check "$1: terminal settings untouched" qt_stty_sane
}
not_a_terminal "stdin from /dev/null" '< /dev/null'
if not_a_terminal "stdout to a file" '> "$1"'; then
    qt_check "stdout to a file: nothing written to it" [ ! -s "$QT_DIR/out" ]
fi

qt_cleanup
qt_finish
