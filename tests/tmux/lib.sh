# tests/tmux/lib.sh: drive a program in a real terminal (a tmux pane) from bash.
#
# Source it, then:
#   qt_setup                      # private tmux server and scratch folder; cleaned up on exit
#   qt_start [--term T] [--lang L] [--size WxH] [--cwd DIR] [--env NAME=VALUE]... -- PROGRAM [ARGS]...
#   qt_wait_for TEXT [SECONDS]    # until the pane shows TEXT (fixed string); 1 on timeout
#   qt_wait_gone TEXT [SECONDS]   # until the pane no longer shows TEXT
#   qt_send KEY...                # tmux key names: Up, C-Left, F1, BTab, Enter, Escape, x ...
#   qt_type TEXT                  # literal text (UTF-8 is sent as typed characters)
#   qt_capture / qt_capture_e     # the pane as text / with attributes (escape sequences)
#   qt_row N                      # row N (1-25) of the pane as text
#   qt_rows_are N TEXT...         # rows N, N+1, ... are the TEXTs (trailing blanks ignored)
#   qt_wait_rows N TEXT...        # qt_rows_are, polled for up to 3 s while the screen settles
#   qt_colours N                  # row N's colours: a line of foregrounds, one of backgrounds
#   qt_colours_at N COL FG BG     # the cells of row N from column COL on have these colours
#   qt_wait_exit [SECONDS]        # until the program ended; prints its exit status
#   qt_status_is CODE             # the program ends within 5 s with exit status CODE
#   qt_press_to_end KEY           # sends KEY until the program ends (a wait that discards
#                                 #   typed-ahead keys may drop one); at most 5 times
#   qt_stty                       # `stty -a` of the pane, taken right after the program ended
#   qt_stty_sane                  # those settings have canonical input and echo again
#   qt_cursor                     # "x,y,visible" of the pane's cursor (0-based x and y)
#   qt_cursor_visible             # the pane's cursor is shown
#   qt_pid                        # the program's process id
#   qt_signal SIGNAL              # sends a signal to the program
#   qt_resize W H                 # resizes the pane's window
#   qt_kill_pane                  # kills the pane (the program loses its terminal)
#   qt_cpu_ticks PID              # the CPU time PID has used so far, in clock ticks
#   qt_process_ended PID          # true when PID is gone or a zombie (an orphan init may never reap)
#   qt_dump                       # prints the pane and what is known, for a failure report
#   qt_fail MESSAGE               # qt_dump, the message on stderr, exit 1
#   qt_check DESCRIPTION CMD...   # runs CMD; prints ok/FAIL, dumps the pane and counts a failure
#   qt_finish                     # the count of failed checks; exits 1 when any failed
#   qt_program_path PATH          # PATH made absolute; fails unless it is an executable
#
# The program runs as `PROGRAM ARGS` in its own 80x25 pane (no status line) under
# a runner that records its exit status and the terminal settings after it ends,
# then prints "$QT_PROMPT" (like a shell prompt) and keeps the pane open. One
# program at a time per qt_setup; call qt_setup again for a fresh server.

QT_PROMPT=${QT_PROMPT:-'PROMPT$ '}
QT_POLL=${QT_POLL:-0.05}
QT_TIMEOUT=${QT_TIMEOUT:-10}
QT_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

qt_program_path() {
    local path
    path=$(cd "$(dirname "$1")" && pwd)/$(basename "$1") && [ -x "$path" ] ||
        { echo "no program at $1" >&2; return 1; }
    echo "$path"
}

qt_tmux() {
    tmux -L "$QT_SOCKET" -f "$QT_DIR/tmux.conf" "$@"
}

qt_cleanup() {
    if [ -n "${QT_SOCKET:-}" ]; then
        tmux -L "$QT_SOCKET" kill-server >/dev/null 2>&1 || true
    fi
    if [ -n "${QT_DIR:-}" ] && [ -d "$QT_DIR" ]; then
        rm -rf "$QT_DIR"
    fi
}

qt_setup() {
    qt_cleanup
    unset TMUX TMUX_PANE
    QT_DIR=$(mktemp -d "${TMPDIR:-/tmp}/quol-tmux-XXXXXX") || return 1
    QT_SOCKET="quol-test-$$-${RANDOM}${RANDOM}"
    cat > "$QT_DIR/tmux.conf" <<'CONF'
set -g status off
set -g remain-on-exit off
set -g history-limit 100
set -g escape-time 0
set -g default-size 80x25
CONF
    # The runner: records the program's pid, status and terminal settings.
    cat > "$QT_DIR/runner.sh" <<'RUNNER'
d=$1; shift
sh -c 'echo $$ > "$0"; exec "$@"' "$d/pid" "$@"
status=$?
stty -a > "$d/stty" 2>&1
echo "$status" > "$d/status.tmp" && mv "$d/status.tmp" "$d/status"
printf '%s' "$QT_PROMPT"
exec sleep 2147483647
RUNNER
    trap qt_cleanup EXIT
}

qt_start() {
    local term=xterm-256color lang=C.UTF-8 size=80x25 cwd=$PWD
    local -a envs=()
    while [ $# -gt 0 ]; do
        case $1 in
            --term) term=$2; shift 2 ;;
            --lang) lang=$2; shift 2 ;;
            --size) size=$2; shift 2 ;;
            --cwd) cwd=$2; shift 2 ;;
            --env) envs+=("$2"); shift 2 ;;
            --) shift; break ;;
            *) break ;;
        esac
    done
    rm -f "$QT_DIR/pid" "$QT_DIR/status" "$QT_DIR/stty"
    local width=${size%x*} height=${size#*x}
    # Each word quoted for the shell that tmux starts the command with.
    local command="cd $(printf '%q' "$cwd") && exec env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES"
    command+=" TERM=$(printf '%q' "$term") LANG=$(printf '%q' "$lang")"
    command+=" QT_PROMPT=$(printf '%q' "$QT_PROMPT")"
    local word
    command+=" sh $(printf '%q' "$QT_DIR/runner.sh") $(printf '%q' "$QT_DIR")"
    if [ ${#envs[@]} -gt 0 ]; then
        command+=" env"
        for word in "${envs[@]}"; do command+=" $(printf '%q' "$word")"; done
    fi
    for word in "$@"; do command+=" $(printf '%q' "$word")"; done
    qt_tmux new-session -d -s qt -x "$width" -y "$height" "$command" || return 1
    # Wait until the program runs (its pid is known).
    local waited=0
    while [ ! -s "$QT_DIR/pid" ]; do
        sleep "$QT_POLL"
        waited=$((waited + 1))
        if [ $waited -gt 200 ]; then echo "qt_start: the program did not start" >&2; return 1; fi
    done
}

qt_capture() { qt_tmux capture-pane -p -t qt; }
qt_capture_e() { qt_tmux capture-pane -p -e -t qt; }
qt_row() { qt_capture | sed -n "${1}p"; }

qt_rows_are() {
    local row=$1 expected mismatches=0; shift
    local -a shown
    mapfile -t shown < <(qt_capture | sed 's/ *$//')
    for expected in "$@"; do
        if [ "${shown[row - 1]-}" != "$expected" ]; then
            printf 'row %d: expected [%s]\n        shown    [%s]\n' "$row" "$expected" "${shown[row - 1]-}" >&2
            mismatches=$((mismatches + 1))
        fi
        row=$((row + 1))
    done
    [ "$mismatches" = 0 ]
}

qt_wait_rows() {
    qt_poll_until 3 qt_rows_are "$@" 2>/dev/null || qt_rows_are "$@"
}

# Digits of the PC palette (1 blue, 4 red, 7 grey, C light red, F bright white);
# '.' is a blank's foreground, which tmux does not keep for erased cells.
qt_colours() {
    qt_tmux capture-pane -p -e -t qt -S $(($1 - 1)) -E $(($1 - 1)) | python3 "$QT_LIB_DIR/cell_colours.py"
}

qt_colours_at() {
    local row=$1 column=$2 fg=$3 bg=$4 shown_fg shown_bg
    { read -r shown_fg; read -r shown_bg; } < <(qt_colours "$row")
    shown_fg=${shown_fg:$((column - 1)):${#fg}}
    shown_bg=${shown_bg:$((column - 1)):${#bg}}
    if [ "$shown_fg" != "$fg" ] || [ "$shown_bg" != "$bg" ]; then
        printf 'row %d from column %d: expected fg [%s] bg [%s]\n    shown fg [%s] bg [%s]\n' \
            "$row" "$column" "$fg" "$bg" "$shown_fg" "$shown_bg" >&2
        return 1
    fi
}

qt_now_us() { echo "${EPOCHREALTIME/[.,]/}"; }

# Polls until a condition command succeeds, for at most SECONDS (whole seconds,
# timed in microseconds: bash's SECONDS ticks on whole seconds, so a deadline of
# SECONDS + 1 could pass at once).
qt_poll_until() {
    local seconds=$1; shift
    local deadline=$(( $(qt_now_us) + seconds * 1000000 ))
    while :; do
        if "$@"; then return 0; fi
        if [ "$(qt_now_us)" -ge $deadline ]; then
            "$@" && return 0
            return 1
        fi
        sleep "$QT_POLL"
    done
}

qt_screen_has() { qt_capture | grep -qF -- "$1"; }
qt_screen_lacks() { ! qt_screen_has "$1"; }

qt_wait_for() {
    if ! qt_poll_until "${2:-$QT_TIMEOUT}" qt_screen_has "$1"; then
        echo "qt_wait_for: \"$1\" not on the screen after ${2:-$QT_TIMEOUT} s" >&2
        return 1
    fi
}

qt_wait_gone() {
    if ! qt_poll_until "${2:-$QT_TIMEOUT}" qt_screen_lacks "$1"; then
        echo "qt_wait_gone: \"$1\" still on the screen after ${2:-$QT_TIMEOUT} s" >&2
        return 1
    fi
}

qt_send() { qt_tmux send-keys -t qt "$@"; }
qt_type() { qt_tmux send-keys -t qt -l -- "$1"; }

qt_has_ended() { [ -s "$QT_DIR/status" ]; }

qt_wait_exit() {
    if ! qt_poll_until "${1:-$QT_TIMEOUT}" qt_has_ended; then
        echo "qt_wait_exit: the program still runs after ${1:-$QT_TIMEOUT} s" >&2
        return 1
    fi
    cat "$QT_DIR/status"
}

qt_status_is() { [ "$(qt_wait_exit 5)" = "$1" ]; }
qt_press_to_end() {
    local try
    for try in 1 2 3 4 5; do
        qt_send "$1"
        qt_poll_until 1 qt_has_ended && return 0
    done
    return 1
}
qt_stty() { cat "$QT_DIR/stty" 2>/dev/null; }
qt_stty_sane() {
    local s; s=$(qt_stty)
    grep -qE '(^|[ ])icanon( |$)' <<<"$s" && grep -qE '(^|[ ])echo( |$)' <<<"$s" &&
        grep -qE '(^|[ ])icrnl( |$)' <<<"$s"
}
qt_cursor() { qt_tmux display-message -p -t qt '#{cursor_x},#{cursor_y},#{cursor_flag}'; }
qt_cursor_visible() { [ "$(qt_cursor | cut -d, -f3)" = 1 ]; }
qt_pid() { cat "$QT_DIR/pid" 2>/dev/null; }
qt_signal() { kill -s "$1" "$(qt_pid)"; }
qt_resize() { qt_tmux resize-window -t qt -x "$1" -y "$2"; }
qt_kill_pane() { qt_tmux kill-pane -t qt; }
qt_cpu_ticks() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    set -- ${stat##*) }
    echo $(( ${12} + ${13} ))
}
qt_process_ended() {
    if [ -r "/proc/$1/stat" ]; then
        local stat state
        stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
        state=${stat##*) }
        [ "${state%% *}" = Z ]
    else
        ! kill -0 "$1" 2>/dev/null
    fi
}

qt_dump() {
    {
        echo "----- pane (tmux -L $QT_SOCKET) -----"
        qt_capture 2>&1 | cat -A | sed 's/\$$//' | head -40
        echo "----- status: $(cat "$QT_DIR/status" 2>/dev/null || echo running); cursor: $(qt_cursor 2>/dev/null)"
    } >&2
}

qt_fail() {
    qt_dump
    echo "FAIL: $*" >&2
    exit 1
}

QT_FAILURES=0

qt_check() {
    local what=$1; shift
    if "$@"; then
        echo "ok   $what"
    else
        echo "FAIL $what" >&2
        qt_dump
        QT_FAILURES=$((QT_FAILURES + 1))
        return 1
    fi
}

qt_finish() {
    if [ "$QT_FAILURES" -gt 0 ]; then
        echo "$QT_FAILURES check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}
