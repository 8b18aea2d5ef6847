#!/bin/bash
# The main journeys through the real program in a tmux pane, on the bundled word
# lists and help document, under several terminal types and locales: the title
# pages, a lookup of each rhyme type, the vowel menu's example words, a group
# the file does not have, the file-not-found page, the instructions
# page, the help in colour and in monochrome, the exit page, Ctrl+C in the
# search-letter prompt. Screens are compared with the rows written out below.
# Usage: journeys.sh PATH/TO/quolvantessa DATA-FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
program=$(qt_program_path "$1") || exit 1
data=$(cd "$2" && pwd)

# --- Expected screens (rows from the first one given; trailing blanks left out) ---

TITLE_PAGE_1=(  # rows 8-21
    "              ╔═════════════════════════════════════════════════╗"
    "              ║                                                 ║"
    "              ║                THE QUOLVANTESSA                 ║"
    "              ║                  Version 1.0                    ║"
    "              ║                                                 ║"
    "              ║  An interactive rhyming dictionary. Its words   ║"
    "              ║  come from public pronunciation data (CMUdict), ║"
    "              ║  ranked by film-subtitle frequencies (SUBTLEX)  ║"
    "              ║  and checked against the SCOWL word lists.      ║"
    "              ║                                                 ║"
    "              ║                                                 ║"
    "              ╚═════════════════════════════════════════════════╝"
    ""
    "                          Press any key to continue"
)
EMBLEM=(  # rows 9-16 of the second title page
    "              ║          ♫      ♦      ♫      ♦      ♫          ║"
    "              ║        ╔══════════════╗ ╔══════════════╗        ║"
    "              ║        ║ day    play  ║ ║ night  light ║        ║"
    "              ║        ║ say    way   ║ ║ bright sight ║        ║"
    "              ║        ║ stay   ray   ║ ║ flight might ║        ║"
    "              ║        ╚══════════════╩═╩══════════════╝        ║"
    "              ║        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀        ║"
    "              ║            rhyme  ·  chime  ·  time             ║"
)
MAIN_MENU=(  # rows 1-25
    "" "" "" "" "" "" ""
    "╔═══════════════╗"
    "║ Enter number  ║"
    "║ for rhyme type║"
    "║               ║"
    "║ 1 - Single    ║"
    "║ 2 - Double    ║"
    "║ 3 - Triple    ║"
    "║               ║"
    "║   or Enter    ║"
    "║  H for Help   ║"
    "║  X to exit.   ║"
    "╚═══════════════╝"
    "" "" "" "" "" ""
)
INSTRUCTIONS=(  # rows 1-24
    " ╔═══════════════════════════════════════════════════════════════════════════╗"
    " ║                         QUOLVANTESSA INSTRUCTIONS                         ║"
    " ║                                                                           ║"
    " ║ A.  Enter a 1, 2 or 3 to search for a single, double or triple rhyme.     ║"
    " ║ B.  Then enter the vowel sound of the first rhyming syllable, or a word.  ║"
    " ║ C.  Then enter the search letters of the first rhyming syllable.          ║"
    " ║     A word's own rhymes show in the frame's colour; notices name keys.    ║"
    " ║ All rhyming word groups are preceded by a - and their search letters.     ║"
    " ║ For Single Rhymes, all words will rhyme with the search letters.          ║"
    " ║ For Double and Triple Rhymes, rhymes for differing second and third       ║"
    " ║ syllables are shown on separate lines where the second syllable is        ║"
    " ║ preceded by a ' and the third syllable is preceded by a -.                ║"
    " ║                                                                           ║"
    " ║ The Search Letters are organized alphabetically with subsequent vowel     ║"
    " ║ sounds listed first and then preceding or subsequent consonant sounds.    ║"
    " ║                                                                           ║"
    " ║ Note that search letters for groups too large for a single screen will    ║"
    " ║ include a number for subsequent screens of the same search letters.       ║"
    " ║ PgDn, Down, Space: next part; PgUp, Up: the one before; R: near rhymes.   ║"
    " ║                 For more detailed instructions press:                     ║"
    " ║                    C for instructions in color or                         ║"
    " ║                    M for instructions in monochrome.                      ║"
    " ║               Any other key returns to the main menu.                     ║"
    " ╚═══════════════════════════════════════════════════════════════════════════╝"
)
HELP_CONTENTS=(  # rows 2-10 of the help's first topic
    "  ╔══════════════════════════════════════════════════════════════════════════╗"
    "  ║                       QUOLVANTESSA HELP: CONTENTS                        ║"
    "  ║                                                                          ║"
    "  ║  Each subject below is a link. Press its first letter, or Tab or an      ║"
    "  ║  arrow key, to move the focus to it; Enter follows the focused link.     ║"
    "  ║                                                                          ║"
    "  ║     About the program                                                    ║"
    "  ║     Your first lookup, step by step                                      ║"
    "  ║     Rhyme types: single, double and triple                               ║"
)
HELP_CONTENTS_END=(  # rows 22-23
    "  ║  Esc leaves the help at any time; the main menu comes back.              ║"
    "  ╚══════════════════════════════════════════════════════════════════════════╝"
)
EXIT_PAGE=(  # rows 11-16
    "              ╔═════════════════════════════════════════════════╗"
    "              ║                                                 ║"
    "              ║  Exiting to DOS                                 ║"
    "              ║  Thank you for using the QUOLVANTESSA program.  ║"
    "              ║                                                 ║"
    "              ╚═════════════════════════════════════════════════╝"
)
AT_INDEX=(  # rows 1-3 of the index of AT.1
    "╔════════════════════════════╗"
    "║   Search Letters for (at)  ║"
    "║ -a     -l     -nts   -lv   ║"
)
AT_INDEX_PROMPT="║                            ║    Enter search letter group: -"  # row 23
VOWEL_EXAMPLES=(  # rows 4-6 of the vowel-sound menu
    "║    A (a)      ║ day"
    "║    A (ah)     ║ car"
    "║    A (at)     ║ cat"
)
VOWEL_PROMPT=(  # rows 22-24
    "║    U (ur)     ║ fur Enter the non-capitalized letters of"
    "╚═══════════════╝     the rhyming vowel sound desired - PROMPT"
    "                      or type a word to rhyme with, such as night"
)
# file_not_found_page FILE FOLDER: rows 1-25 of its page.
file_not_found_page() {
    local lead="Looked for $1 in the folder " folder=$2
    local room=$((80 - ${#lead}))
    if [ ${#folder} -gt $room ]; then folder="...${folder: -$((room - 3))}"; fi
    FILE_NOT_FOUND=(
        "***** ERROR *****  File not found" "" "" ""
        "The Rhyme File that you attempted to retrieve was not found." ""
        "$lead$folder"
        "" "" "" "" "" "" "" "" "" "" "" "" "" "" ""
        "Press any key to continue" "" ""
    )
}

# A row of the 80-column group page: TEXT between the side bars.
group_row() { printf '║%-78s║' "$1"; }
GROUP_TOP="╔$(printf '═%.0s' {1..78})╗"
GROUP_BOTTOM="╚$(printf '═%.0s' {1..78})╝"
GROUP_QUESTION=$(group_row "                       Search for another group? Y/N")
group_question() { group_row "                       Search for another group? Y/N $1"; }

# --- Checks -----------------------------------------------------------------------

# Outside a UTF-8 locale the frames are line-drawing cells, which capture-pane
# gives as their VT100 letters; the other glyphs fall back to look-alikes.
as_shown() {
    local row=$1
    if [ "$LOCALE" = C ]; then
        row=${row//╔/l}; row=${row//╗/k}; row=${row//╚/m}; row=${row//╝/j}
        row=${row//═/q}; row=${row//║/x}; row=${row//╩/v}
    fi
    printf '%s' "$row"
}

shows_rows() {  # shows_rows FIRST-ROW ROW...
    local first=$1 row; shift
    local -a expected=()
    for row in "$@"; do expected+=("$(as_shown "$row")"); done
    qt_wait_rows "$first" "${expected[@]}"
}

shows() { qt_wait_for "$(as_shown "$1")" 5; }
prompt_on_row() { qt_row "$1" | grep -q '^PROMPT\$'; }

launch_in() {  # launch_in FOLDER: the program on TERMINAL and LOCALE, at its first page
    qt_start --term "$TERMINAL" --lang "$LOCALE" --cwd "$1" -- "$program" &&
        qt_wait_for "Press any key to continue" 5
}
start_program() { qt_setup && launch_in "$data"; }

to_main_menu() {
    qt_send Space && shows "day    play" && qt_send Space && shows_rows 1 "${MAIN_MENU[@]}"
}

# --- Journeys: each starts and ends at the main menu, except the last ones ---------

title_pages() {
    qt_check "$CONFIG: first title page" shows_rows 8 "${TITLE_PAGE_1[@]}"
    qt_check "$CONFIG: title frame light red on blue" qt_colours_at 8 15 CCCC 1111
    qt_check "$CONFIG: title text bright white on blue" \
        qt_colours_at 10 32 FFF.FFFFFFFFFFFF 1111111111111111
    qt_check "$CONFIG: key prompt black on grey" qt_colours_at 21 27 00000.000.000.00.00000000 \
        7777777777777777777777777
    qt_send Space
    if [ "$LOCALE" = C ]; then  # its notes, bullets and half blocks fall back to look-alikes
        qt_check "$CONFIG: second title page" shows_rows 10 "${EMBLEM[@]:1:5}"
    else
        qt_check "$CONFIG: second title page" shows_rows 9 "${EMBLEM[@]}"
    fi
    qt_send Space
    main_menu_shown "main menu after the title pages"
}

main_menu_shown() {  # main_menu_shown WHEN
    qt_check "$CONFIG: $1, the rest of the screen blank" shows_rows 1 "${MAIN_MENU[@]}"
    qt_check "$CONFIG: $1: frame light red on blue" \
        qt_colours_at 8 1 CCCCCCCCCCCCCCCCC 11111111111111111
    qt_check "$CONFIG: $1: text bright white on blue" \
        qt_colours_at 12 1 C.F.F.FFFFFF....C 11111111111111111
}

# open_group TYPE SOUND LETTERS HEADING: from the main menu to a group page.
open_group() {
    local type=$1 sound=$2 letters=$3 heading=$4
    qt_send "$type"
    qt_check "$CONFIG: $type: vowel-sound menu says $heading" shows_rows 3 "║($heading)║"
    qt_type "$sound"; qt_send Enter
    qt_check "$CONFIG: $type/$sound: index" shows "Search Letters for ($sound)"
    qt_type "$letters"; qt_send Enter
    shows "Search for another group? Y/N"
}

# The vowel menu's examples and prompt, then letters that name no group of AT.1.
vowel_examples_and_a_missing_group() {
    qt_send 1
    qt_check "$CONFIG: vowel-sound menu: example words" shows_rows 4 "${VOWEL_EXAMPLES[@]}"
    qt_type PROMPT
    qt_check "$CONFIG: vowel-sound menu: examples clear of the prompt, a word may be typed" \
        shows_rows 22 "${VOWEL_PROMPT[@]}"
    qt_send C-u; qt_type " at "; qt_send Enter
    qt_check "$CONFIG: blanks around the code are ignored" shows "Search Letters for (at)"
    qt_type zzz; qt_send Enter
    qt_check "$CONFIG: 1/at/zzz: the page says there is no such group" shows_rows 1 \
        "$GROUP_TOP" "$(group_row "No group -ZZZ in AT.1")" "$GROUP_QUESTION" "$GROUP_BOTTOM"
    close_group
}

close_group() {
    qt_send n
    qt_check "$CONFIG: back at the main menu" shows_rows 1 "${MAIN_MENU[@]}"
}

single_rhyme() {
    open_group 1 at t "Single Rhymes"
    qt_check "$CONFIG: 1/at/t: group page" shows_rows 1 "$GROUP_TOP" \
        "$(group_row "-T  as in that")" \
        "$(group_row "that, at, fat, cat, hat, rat, sat, flat, bat, pat, chat, brat, mat, spat, vat,")" \
        "$(group_row " tat, splat, gnat, matte, slat, combat, wildcat, chitchat, format, tomcat,")" \
        "$(group_row " doormat, nonfat, bobcat, wombat, pussycat, habitat, diplomat, democrat,")" \
        "$(group_row " thermostat, copycat, acrobat, bureaucrat, caveat, babysat, aristocrat")" \
        "$GROUP_QUESTION" "$GROUP_BOTTOM"
    close_group
}

double_rhyme() {
    open_group 2 at p "Double Rhymes"
    qt_check "$CONFIG: 2/at/p: group page" shows_rows 1 "$GROUP_TOP" \
        "$(group_row "-P  as in happened")" \
        "$(group_row "hap'pened")" \
        "$(group_row "hap'py, crap'py, snap'py, scrap'py, unhap'py")"
    close_group
}

# The group fills the page: its frame ends on row 25, drawn to the last cell.
# PgDn shows its second part, PgUp the first again.
triple_rhyme() {
    open_group 3 it t "Triple Rhymes"
    qt_check "$CONFIG: 3/it/t: group page" shows_rows 1 "$GROUP_TOP" \
        "$(group_row "-T  as in political (1 of 2)")" \
        "$(group_row "crit'i-cal, polit'i-cal, hypocrit'i-cal, analyt'i-cal, apolit'i-cal")"
    qt_check "$CONFIG: 3/it/t: the page's last rows" shows_rows 23 \
        "$(group_row "epit'o-me")" "$(group_question "PgDn: part 2 of 2")" "$GROUP_BOTTOM"
    qt_send PageDown
    qt_check "$CONFIG: 3/it/t: PgDn shows the second part" shows_rows 1 "$GROUP_TOP" \
        "$(group_row "-T2  as in jittery (2 of 2)")"
    qt_send PageUp
    qt_check "$CONFIG: 3/it/t: PgUp shows the first part again" shows_rows 2 \
        "$(group_row "-T  as in political (1 of 2)")"
    close_group
}

open_help() {  # open_help c|m
    qt_send h
    qt_check "$CONFIG: instructions page" shows_rows 1 "${INSTRUCTIONS[@]}"
    qt_check "$CONFIG: instructions frame light red on blue" qt_colours_at 1 2 CCCC 1111
    qt_check "$CONFIG: instructions title bright white on blue" \
        qt_colours_at 2 28 FFFFFFFFFFFF.FFFFFFFFFFFF 1111111111111111111111111
    qt_send "$1"
    qt_check "$CONFIG: help $1: contents" shows_rows 2 "${HELP_CONTENTS[@]}"
    qt_check "$CONFIG: help $1: contents end" shows_rows 22 "${HELP_CONTENTS_END[@]}"
}

leave_help() {
    qt_send Escape
    main_menu_shown "Esc: main menu, nothing of the help left"
}

colour_help() {
    open_help c
    # Left of the window the instructions page's blue screen shows through.
    qt_check "$CONFIG: colour help: blue screen beside a light red frame" \
        qt_colours_at 2 1 ..CCCC 111111
    qt_check "$CONFIG: colour help: title bright white on blue" \
        qt_colours_at 3 27 FFFFFFFFFFFF.FFFFF.FFFFFFFF 111111111111111111111111111
    qt_check "$CONFIG: colour help: focused link black on grey, from the cell before it" \
        qt_colours_at 8 8 .00000.000.0000000. 7777777777777777771
    qt_check "$CONFIG: colour help: links yellow on blue" \
        qt_colours_at 9 9 EEEE.EEEEE.EEEEEEE 111111111111111111
    qt_send R Enter
    qt_check "$CONFIG: colour help: hot letter and Enter follow the link" \
        shows "║  SINGLE, DOUBLE AND TRIPLE RHYMES"
    qt_send PPage
    qt_check "$CONFIG: colour help: PgUp goes back to the contents" \
        shows_rows 2 "${HELP_CONTENTS[@]}"
    qt_check "$CONFIG: colour help: the focus is back on the link followed" \
        qt_colours_at 10 8 \
        .00000.000000.0000000.000000.000.000000. 7777777777777777777777777777777777777771
    leave_help
}

monochrome_help() {
    open_help m
    qt_check "$CONFIG: monochrome help: light grey frame on black, blue screen beside it" \
        qt_colours_at 2 1 ..7777 110000
    qt_check "$CONFIG: monochrome help: text light grey on black" \
        qt_colours_at 5 4 ..7777.7777777.77777 00000000000000000000
    qt_check "$CONFIG: monochrome help: links bright white on black" \
        qt_colours_at 9 9 FFFF.FFFFF.FFFFFFF 000000000000000000
    qt_check "$CONFIG: monochrome help: focused link black on grey" \
        qt_colours_at 8 9 00000.000.0000000 77777777777777777
    qt_send Tab Enter
    qt_check "$CONFIG: monochrome help: Tab and Enter follow the next link" \
        shows "║  YOUR FIRST LOOKUP, STEP BY STEP                               (1 of 2)  ║"
    qt_send NPage
    qt_check "$CONFIG: monochrome help: PgDn continues into the next topic" \
        shows "║  YOUR FIRST LOOKUP, STEP BY STEP                               (2 of 2)  ║"
    leave_help
}

exit_page() {
    qt_send x
    qt_check "$CONFIG: exit page" shows_rows 11 "${EXIT_PAGE[@]}"
    qt_check "$CONFIG: exit status 0" qt_status_is 0
    qt_check "$CONFIG: exit page kept after the end" shows_rows 11 "${EXIT_PAGE[@]}"
    qt_check "$CONFIG: exit page colours kept" qt_colours_at 13 15 C..FFFFFFF.FF.FFF 11111111111111111
    qt_check "$CONFIG: prompt below the exit page" qt_poll_until 3 prompt_on_row 17
    qt_check "$CONFIG: terminal settings restored" qt_stty_sane
    qt_check "$CONFIG: cursor visible" qt_cursor_visible
}

# Ctrl+C in the search-letter prompt ends the program after a key.
break_in_search_letters() {
    qt_send 1; shows "vowel sound desired -"; qt_type at; qt_send Enter
    qt_check "$CONFIG: index of AT.1" shows_rows 1 "${AT_INDEX[@]}"
    qt_check "$CONFIG: search-letter prompt" shows_rows 23 "$AT_INDEX_PROMPT"
    qt_type ab; qt_send C-c
    qt_check "$CONFIG: Ctrl+C: *Break* after the typed letters" \
        shows_rows 23 "$AT_INDEX_PROMPT""ab*Break*" "Hit any key to return to system"
    qt_press_to_end Space
    qt_check "$CONFIG: Ctrl+C: exit status 0" qt_status_is 0
    qt_check "$CONFIG: Ctrl+C: terminal settings restored" qt_stty_sane
    qt_check "$CONFIG: Ctrl+C: cursor visible" qt_cursor_visible
}

# A data folder without AT.2: the error page, a key, the main menu, a lookup.
file_not_found() {
    qt_setup || return
    local folder="$QT_DIR/data-without-AT.2"
    cp -R "$data" "$folder" && rm "$folder/AT.2"
    qt_check "$CONFIG: starts in a folder without AT.2" launch_in "$folder" || return
    to_main_menu
    qt_send 2; shows "vowel sound desired -"; qt_type at; qt_send Enter
    file_not_found_page AT.2 "$(cd "$folder" && pwd -P)"
    qt_check "$CONFIG: file-not-found page names the file and the folder" \
        shows_rows 1 "${FILE_NOT_FOUND[@]}"
    qt_send Space
    main_menu_shown "a key after the error page: main menu"
    single_rhyme
    qt_send x; qt_check "$CONFIG: exit status 0 after the error" qt_status_is 0
}

# A word typed at the vowel-sound prompt opens the group that holds it, as if
# its letters had been typed; Y then shows that list's index. Few rows are
# checked, as the lists may be regenerated: night stays in a -T group of I.1.
shows_word() { qt_capture | grep -qE "(^|[ ,$(as_shown ║)])$1(,| |$(as_shown ║)|$)"; }
word_at_vowel_prompt() {
    qt_send 1; shows "vowel sound desired -"; qt_type night; qt_send Enter
    qt_check "$CONFIG: 1/night: group page" shows "Search for another group? Y/N"
    qt_check "$CONFIG: 1/night: a -T group" bash -c '[[ "$1" == "$2"* ]]' - "$(qt_row 2)" "$(as_shown "║-T")"
    qt_check "$CONFIG: 1/night: the word in it" shows_word night
    qt_send y
    qt_check "$CONFIG: 1/night, Y: index of I.1" shows "Search Letters for (i)"
    qt_type t; qt_send Enter
    qt_check "$CONFIG: 1/night, Y, t: a group page" shows "Search for another group? Y/N"
    close_group
}

# R on a typed word's group page shows its near rhymes in the same frame.
near_rhymes_of_a_word() {
    qt_send 1; shows "vowel sound desired -"; qt_type orange; qt_send Enter
    qt_check "$CONFIG: 1/orange: the group page names R" shows "R: near rhymes"
    qt_send r
    qt_check "$CONFIG: 1/orange, R: its near rhymes" shows_rows 1 "$GROUP_TOP" \
        "$(group_row "Near rhymes of orange")"
    close_group
}

# --- The runs ------------------------------------------------------------------------

configure() { TERMINAL=$1; LOCALE=$2; CONFIG="$1 $2"; echo "== TERM=$1 LANG=$2"; }

configure xterm-256color C.UTF-8
if qt_check "$CONFIG: starts" start_program "$data"; then
    title_pages
    vowel_examples_and_a_missing_group
    single_rhyme
    double_rhyme
    triple_rhyme
    word_at_vowel_prompt
    near_rhymes_of_a_word
    colour_help
    monochrome_help
fi
file_not_found

configure screen-256color C.UTF-8
if qt_check "$CONFIG: starts" start_program "$data" && to_main_menu; then
    single_rhyme
    colour_help
    exit_page
fi

configure linux C.UTF-8
if qt_check "$CONFIG: starts" start_program "$data"; then
    title_pages
    monochrome_help
    break_in_search_letters
fi

configure xterm-256color C
if qt_check "$CONFIG: starts" start_program "$data"; then
    title_pages
    triple_rhyme
    monochrome_help
    exit_page
fi
if qt_check "$CONFIG: starts again" start_program "$data" && to_main_menu; then
    break_in_search_letters
fi

qt_cleanup
qt_finish
