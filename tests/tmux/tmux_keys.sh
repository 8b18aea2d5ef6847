#!/bin/bash
# End-to-end test of the real terminal (TtyTerminal) in tmux panes, with
# terminal_demo: glyphs, colours, decoded keys, the last screen kept after the
# end, the terminal restored after SIGTERM and a crash, resize, a lost terminal.
# Usage: tmux_keys.sh PATH/TO/terminal_demo
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
demo=$(qt_program_path "$1") || exit 1

title="QUOLVANTESSA terminal demo"
key_shows() {  # key_shows TMUX-KEY "code:scan"
    qt_send "$1" && qt_wait_for "Key $2" 3 >/dev/null
}
prompt_on_row() { qt_row "$1" | grep -q '^PROMPT\$'; }
start_demo() {  # start_demo TERM LANG [more qt_start options]
    local term=$1 lang=$2; shift 2
    qt_setup && qt_start --term "$term" --lang "$lang" "$@" -- "$demo" && qt_wait_for "$title" 5
}

# --- Keys, glyphs, colours and the end, on each terminal type -------------------
for term in xterm-256color tmux-256color screen-256color xterm linux; do
    echo "== TERM=$term LANG=C.UTF-8"
    qt_check "$term: starts" start_demo "$term" C.UTF-8 || continue
    qt_check "$term: box and glyphs in UTF-8" qt_screen_has "╔═══"
    qt_check "$term: smileys, suits, shades, block, accents" qt_screen_has "Glyphs: ☺ ☻ ♥ ♦ ♣ ♠ ░ ▒ ▓ █ é ü ⌂"
    qt_check "$term: control codes shown as glyphs" qt_screen_has "Codes:  • ◘ ○ ◙ ♪ ← ↑ ↓ ▲ ▼  |"
    qt_check "$term: Up" key_shows Up "0:72"
    qt_check "$term: Down" key_shows Down "0:80"
    qt_check "$term: Left" key_shows Left "0:75"
    qt_check "$term: Right" key_shows Right "0:77"
    qt_check "$term: Home" key_shows Home "0:71"
    qt_check "$term: End" key_shows End "0:79"
    qt_check "$term: PgUp" key_shows PPage "0:73"
    qt_check "$term: PgDn" key_shows NPage "0:81"
    qt_check "$term: Ins" key_shows IC "0:82"
    qt_check "$term: Del" key_shows DC "0:83"
    qt_check "$term: F1" key_shows F1 "0:59"
    qt_check "$term: F5" key_shows F5 "0:63"
    qt_check "$term: F10" key_shows F10 "0:68"
    qt_check "$term: F11" key_shows F11 "0:133"
    qt_check "$term: F12" key_shows F12 "0:134"
    qt_check "$term: Shift+Tab" key_shows BTab "0:15"
    qt_check "$term: Ctrl+Left" key_shows C-Left "0:115"
    qt_check "$term: Ctrl+Right" key_shows C-Right "0:116"
    qt_check "$term: Ctrl+End" key_shows C-End "0:117"
    qt_check "$term: Ctrl+C is a key" key_shows C-c "3:0"
    qt_check "$term: Enter is 13" key_shows Enter "13:0"
    qt_check "$term: Backspace is 8" key_shows BSpace "8:0"
    qt_check "$term: Tab" key_shows Tab "9:0"
    qt_check "$term: Esc alone" key_shows Escape "27:0"
    qt_check "$term: a letter" key_shows q "113:0"
    qt_type "é"
    qt_check "$term: typed é is 130" qt_wait_for "Key 130:0" 3
    qt_send x
    qt_check "$term: exit status 0" qt_status_is 0
    qt_check "$term: last screen kept" qt_screen_has "$title"
    qt_check "$term: last screen kept (glyphs)" qt_screen_has "Glyphs: ☺ ☻"
    qt_check "$term: prompt right below the last row drawn (20)" prompt_on_row 21
    qt_check "$term: terminal settings restored" qt_stty_sane
    qt_check "$term: cursor visible" qt_cursor_visible
done

# --- Colours (attributes as tmux stores them) ----------------------------------
echo "== colours"
if qt_check "colours: starts" start_demo xterm-256color C.UTF-8; then
    colours=$(qt_capture_e)
    qt_check "bright white on blue title" qt_colours_at 1 1 .FFFFFFFFFFFF 1111111111111
    qt_check "light red frame on blue" grep -qF $'\e[91m\e[44m╔' <<<"$colours"
    qt_check "16 foregrounds" grep -qF $'\e[90m8\e[94m9\e[92mA\e[96mB\e[91mC\e[95mD\e[93mE\e[97mF' <<<"$colours"
    qt_check "8 backgrounds" grep -qF $'1 \e[42m2 \e[46m3 \e[41m4 \e[45m5 \e[43m6 \e[47m7' <<<"$colours"
    qt_check "blink" grep -qF $'\e[5m\e[93mBLINK' <<<"$colours"
    qt_send x; qt_check "colours: exit 0" qt_status_is 0
fi
if qt_check "8 colours: starts" start_demo xterm C.UTF-8; then
    qt_check "8 colours: bright as bold, dark grey as bold black" grep -qF $'\e[1m\e[30m8\e[34m9' <<<"$(qt_capture_e)"
    qt_send x; qt_check "8 colours: exit 0" qt_status_is 0
fi

# --- Not UTF-8: line drawing and ASCII look-alikes -------------------------------
echo "== LANG=C"
if qt_check "C locale: starts" start_demo xterm-256color C; then
    # tmux keeps line-drawing cells as their VT100 letters in capture-pane.
    # A shade or the block the line-drawing set lacks shows as its look-alike '#'.
    qt_check "C locale: line drawing and look-alikes" qt_screen_has "x Glyphs: @ @ v \` % ^ "
    qt_check "C locale: accents as plain letters" qt_screen_has " e u ^  "
    qt_check "C locale: frame corner" qt_screen_has "lqqqq"
    qt_check "C locale: keys" key_shows C-Left "0:115"
    qt_send x; qt_check "C locale: exit 0" qt_status_is 0
    qt_check "C locale: last screen kept" qt_screen_has "$title"
fi

# --- Cursor shapes, hidden cursor, timeout --------------------------------------
echo "== cursor and waits"
if qt_check "cursor: starts" start_demo tmux-256color C.UTF-8; then
    qt_check "cursor: shown at row 15, column 20" [ "$(qt_cursor)" = "19,14,1" ]
    qt_send h; qt_wait_for "Key 104:0" 3 >/dev/null
    qt_check "cursor: hidden" [ "$(qt_cursor | cut -d, -f3)" = 0 ]
    qt_send i; qt_wait_for "Key 105:0" 3 >/dev/null
    qt_check "cursor: shown again for the insert shape" qt_cursor_visible
    qt_send t
    qt_check "timeout: NextKey with a deadline returns after it" qt_wait_for "timeout after >=300 ms" 3
    qt_send h; qt_wait_for "Log 104:0 105:0 116:0 104:0" 3 >/dev/null
    qt_send x
    qt_check "cursor: exit 0" qt_status_is 0
    qt_check "cursor: visible after the end, though hidden before" qt_cursor_visible
fi

# --- Row 25 in use: its last cell drawn, the prompt below it ---------------------
echo "== row 25"
if qt_check "row 25: starts" start_demo xterm-256color C.UTF-8; then
    qt_send z
    row25_drawn() { qt_row 25 | grep -q '^ Row 25 .*>$'; }
    qt_check "row 25: drawn up to column 80" qt_poll_until 3 row25_drawn
    qt_send x
    qt_check "row 25: exit 0" qt_status_is 0
    row24_is_row25() { qt_row 24 | grep -q '^ Row 25 .*>$'; }
    qt_check "row 25: the screen moved up one row for the prompt" row24_is_row25
    qt_check "row 25: prompt on the last row" prompt_on_row 25
fi

# --- Signals and crashes --------------------------------------------------------
echo "== signals"
for signal in TERM HUP INT QUIT; do
    case $signal in TERM) code=143 ;; HUP) code=129 ;; INT) code=130 ;; QUIT) code=131 ;; esac
    if qt_check "SIG$signal: starts" start_demo xterm-256color C.UTF-8; then
        qt_send h; qt_wait_for "Key 104:0" 3 >/dev/null
        qt_signal "$signal"
        qt_check "SIG$signal: status $code" qt_status_is "$code"
        qt_check "SIG$signal: terminal settings restored" qt_stty_sane
        qt_check "SIG$signal: cursor visible" qt_cursor_visible
        qt_check "SIG$signal: last screen kept" qt_screen_has "$title"
    fi
done
if qt_check "abort: starts" start_demo xterm-256color C.UTF-8; then
    qt_send h; qt_wait_for "Key 104:0" 3 >/dev/null
    qt_send C
    qt_check "abort: status 134 (SIGABRT re-raised)" qt_status_is 134
    qt_check "abort: terminal settings restored" qt_stty_sane
    qt_check "abort: cursor visible" qt_cursor_visible
fi

# --- Resize ---------------------------------------------------------------------
echo "== resize"
if qt_check "resize: starts" start_demo xterm-256color C.UTF-8; then
    qt_resize 70 20
    qt_check "resize: message when smaller than 80x25" qt_wait_for "Please make this window at least 80 x 25 (it is 70 x 20)." 5
    qt_check "resize: grid gone" qt_wait_gone "$title" 3
    qt_resize 80 25
    qt_check "resize: grid back when large enough" qt_wait_for "$title" 5
    qt_check "resize: whole grid redrawn" qt_screen_has "Last row of the demo"
    qt_check "resize: keys still work" key_shows Up "0:72"
    qt_send x; qt_check "resize: exit 0" qt_status_is 0
fi

# --- The terminal goes away -----------------------------------------------------
echo "== pane killed"
if qt_check "kill-pane: starts" start_demo xterm-256color C.UTF-8; then
    pid=$(qt_pid)
    qt_kill_pane
    qt_check "kill-pane: the program ends within a second" qt_poll_until 1 qt_process_ended "$pid"
fi

# --- Terminal types that cannot be used ------------------------------------------
echo "== unusable terminal types"
for term in unknown-terminal-type dumb; do
    qt_setup && qt_start --term "$term" --lang C.UTF-8 -- "$demo"
    qt_check "TERM=$term: the demo's error status" qt_status_is 2
    qt_check "TERM=$term: says why" qt_screen_has "terminal_demo: "
    qt_check "TERM=$term: terminal settings untouched" qt_stty_sane
done

# --- Not a terminal -------------------------------------------------------------
echo "== not a terminal"
err=$("$demo" </dev/null 2>&1 >/dev/null); status=$?
qt_check "stdin not a terminal: status 1" [ "$status" = 1 ]
qt_check "stdin not a terminal: one line on stderr" [ "$(printf '%s\n' "$err" | wc -l)" = 1 ]

qt_cleanup
qt_finish
