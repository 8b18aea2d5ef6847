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

open_help_contents() {
    qt_setup && qt_start --cwd "$data" -- "$program" || return 1
    qt_wait_for "Press any key to continue" 5 && qt_send Space &&
        qt_wait_for "day    play" 5 && qt_send Space &&
        qt_wait_for "X to exit." 5 && qt_send h &&
        qt_wait_for "INSTRUCTIONS" 5 && qt_send c &&
        qt_wait_for "HELP: CONTENTS" 5
}

# A topic that scrolls, moved down a line, so a redraw has more than a topic's start.
open_viewer() {
    open_help_contents && qt_send W Enter &&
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

echo "== Enter held in the viewer for 3 s, then Esc"
# Every Enter follows a link with its flash; no more than a keyboard buffer's
# worth of them may wait, so the main menu comes within seconds.
menu_after_escapes() {  # presses Esc every half second until the main menu shows
    local try
    for try in $(seq 1 40); do
        qt_send Escape
        qt_poll_until 0 qt_screen_has "X to exit." && return 0
        sleep 0.5
    done
    return 1
}
if qt_check "held Enter: the help open" open_help_contents; then
    for press in $(seq 1 90); do qt_send Enter; sleep 0.033; done
    released=$(qt_now_us)
    qt_check "held Enter: Esc reaches the main menu" menu_after_escapes
    seconds=$(( ($(qt_now_us) - released) / 1000000 ))
    echo "     the main menu $seconds s after Enter was let go"
    qt_check "held Enter: the main menu within 10 s (the keys typed ahead are bounded)" [ "$seconds" -lt 10 ]
    qt_check "held Enter: x ends the program once the keys typed ahead are done" qt_press_to_end x
fi

echo "== a start with an empty PATH and an unwritable TMPDIR: no process started, no file written"
to_exit_page() {  # from the first title page to the exit page and the end
    qt_wait_for "Press any key to continue" 5 && qt_send Space && qt_wait_for "day    play" 5 &&
        qt_send Space && qt_wait_for "X to exit." 5 && qt_send x && qt_status_is 0
}
qt_setup
if qt_check "empty PATH: starts" qt_start --cwd "$data" --env PATH= --env TMPDIR=/proc/self/none -- "$program"; then
    qt_check "empty PATH: runs to the exit page and exit status 0" to_exit_page
    qt_check "empty PATH: the exit page kept in its colours" qt_colours_at 13 15 C..FFFFFFF.FF.FFF 11111111111111111
    qt_check "empty PATH: the prompt below it" qt_poll_until 3 qt_screen_has 'PROMPT$'
    qt_check "empty PATH: terminal settings restored" qt_stty_sane
fi
# Programs on PATH that say when they run, and a TMPDIR to look into.
qt_setup
mkdir "$QT_DIR/bin" "$QT_DIR/tmp"
for tool in infocmp tic tput sh; do
    printf '#!/bin/sh\necho %s >> "%s/ran"\nexit 1\n' "$tool" "$QT_DIR" > "$QT_DIR/bin/$tool"
    chmod +x "$QT_DIR/bin/$tool"
done
if qt_check "watched PATH: starts" \
    qt_start --cwd "$data" --env PATH="$QT_DIR/bin" --env TMPDIR="$QT_DIR/tmp" -- "$program"; then
    qt_check "watched PATH: runs to the exit page and exit status 0" to_exit_page
    qt_check "watched PATH: no program started" [ ! -e "$QT_DIR/ran" ]
    qt_check "watched PATH: nothing written to TMPDIR" [ -z "$(ls -A "$QT_DIR/tmp")" ]
fi

echo "== no file handles to spare (ulimit -n 5)"
qt_setup
mkdir "$QT_DIR/tmp"
if qt_check "ulimit -n 5: starts" qt_start --cwd "$data" --env TMPDIR="$QT_DIR/tmp" \
    --env UBSAN_OPTIONS="suppressions=$here/ubsan_no_file_handles.supp" -- \
    sh -c 'ulimit -n 5 && exec "$0"' "$program"; then
    qt_check "ulimit -n 5: ends with an error status" qt_poll_until 5 qt_has_ended
    qt_check "ulimit -n 5: says why" qt_wait_for "quolvantessa: " 3
    qt_check "ulimit -n 5: nothing left in TMPDIR" [ -z "$(ls -A "$QT_DIR/tmp")" ]
    qt_check "ulimit -n 5: terminal settings untouched" qt_stty_sane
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
