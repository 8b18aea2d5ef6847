#!/bin/bash
# The install: under DESTDIR with a prefix of its own (a blank and a quote in
# it), every file in place and no other, the launcher and the manual page
# naming the final prefix, nothing writable by group or others; then, moved
# to that prefix as a package would be, the launcher runs the installed
# program in its data folder from anywhere, and in a real terminal the
# program reads the installed word lists and opens the read-only help file.
# Usage: install_test.sh BUILD-DIR SOURCE-DIR RUN-DIR GROFF
set -u
source "$(dirname "$0")/lib.sh"
build=$1
source_dir=$2
run_dir=$3
groff=$4
source_data=$source_dir/data

qt_setup || exit 1
# Readable by the user the program runs as below.
chmod 755 "$QT_DIR"
work=$QT_DIR/install
prefix="$work/opt/it's quol"
stage=$work/stage
elsewhere=$work/elsewhere
mkdir -p "$stage" "$elsewhere"

# Root may write any file: the program runs as nobody, so that the read-only
# help file is really not writable for it.
as_reader=()
if [ "$(id -u)" = 0 ]; then
    as_reader=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --)
fi

echo "== install under DESTDIR"
if ! DESTDIR=$stage cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    qt_fail "cmake --install failed"
fi
staged=$stage$prefix
data=share/quolvantessa
launcher=bin/quolvantessa
program=libexec/quolvantessa/quolvantessa
manual=share/man/man1/quolvantessa.1.gz
doc=share/doc/quolvantessa
rhyme_command=bin/quolrhyme
rhyme_manual=share/man/man1/quolrhyme.1.gz

lists=()
for list in "$source_data"/*.[123]; do lists+=("$(basename "$list")"); done

same_files() {  # same_files FOLDER-A FOLDER-B NAME...
    local a=$1 b=$2 name; shift 2
    for name in "$@"; do cmp -s "$a/$name" "$b/$name" || { echo "differs: $name" >&2; return 1; }; done
}
holds_the_installed_files() {  # holds_the_installed_files FOLDER: the list's files, no other
    diff <(installed_files) \
        <(cd "$1" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >&2
}
nothing_found() { [ -z "$(find "$@")" ]; }
lacks_text() { ! grep -qF -- "$2" "$1"; }
names_final_prefix() {  # names_final_prefix FILE.gz: the prefix's text, never DESTDIR's
    local text=$work/unzipped
    gzip -dc "$1" > "$text" && grep -qF -- "$prefix" "$text" && lacks_text "$text" "$stage"
}

qt_check "45 word lists in the source" [ ${#lists[@]} = 45 ]
qt_check "the word lists as committed" same_files "$source_data" "$staged/$data" "${lists[@]}"
qt_check "the compiled help file" same_files "$run_dir" "$staged/$data" QuolInst.EXE
qt_check "every file in the list installed, and nothing else" holds_the_installed_files "$staged"
qt_check "the copyright file" cmp -s "$source_dir/packaging/copyright" "$staged/$doc/copyright"
qt_check "the word lists' sources" cmp -s "$source_dir/docs/word-lists.md" "$staged/$doc/word-lists.md"
qt_check "the changelog, compressed" \
    bash -c 'gzip -dc "$1" | cmp -s "$2" -' - "$staged/$doc/changelog.gz" "$source_dir/packaging/changelog"
qt_check "the program" test -f "$staged/$program" -a -x "$staged/$program"
qt_check "the launcher" test -f "$staged/$launcher" -a -x "$staged/$launcher"
qt_check "the launcher does not name DESTDIR" lacks_text "$staged/$launcher" "$stage"
qt_check "quolrhyme" test -f "$staged/$rhyme_command" -a -x "$staged/$rhyme_command"
for page in "$manual" "$rhyme_manual"; do
    qt_check "$page names the final data folder" names_final_prefix "$staged/$page"
    # Every warning but a line too long to adjust, as a long prefix makes one.
    qt_check "$page renders without a warning" \
        bash -c '[ -z "$(gzip -dc "$2" | "$1" -man -Tutf8 -ww -Wbreak -z 2>&1)" ]' - "$groff" "$staged/$page"
done
qt_check "nothing writable by group or others" nothing_found "$staged" -perm /022
qt_check "word lists and help file read-only" nothing_found "$staged/$data" -type f -perm /222

echo "== the launcher, moved to the prefix, started elsewhere"
mkdir -p "$(dirname "$prefix")" && mv "$staged" "$prefix"
not_a_terminal() {  # not_a_terminal OUT-FILE COMMAND...: stdin and stdout not a terminal
    local out=$1; shift
    (cd "$elsewhere" && "$@" < /dev/null > /dev/null 2> "$out.err"; echo $? > "$out.status")
}
not_a_terminal "$work/program" "$build/quolvantessa"
# No environment at all, and arguments: neither changes what runs.
not_a_terminal "$work/launcher" env -i "$prefix/$launcher" --help "$elsewhere"
qt_check "the program's own failure: status 1" [ "$(cat "$work/program.status")" = 1 ]
qt_check "the launcher's status is the program's" cmp -s "$work/program.status" "$work/launcher.status"
qt_check "one line on stderr" [ "$(wc -l < "$work/launcher.err")" = 1 ]
qt_check "the program's line" cmp -s "$work/program.err" "$work/launcher.err"
# With no environment, quolrhyme finds the installed lists from where it lies.
(cd "$elsewhere" && env -i "$prefix/$rhyme_command" night > "$work/rhyme.out" 2> "$work/rhyme.err"; echo $? > "$work/rhyme.status")
qt_check "quolrhyme: status 0, nothing on stderr" \
    bash -c '[ "$(cat "$1.status")" = 0 ] && [ ! -s "$1.err" ]' - "$work/rhyme"
qt_check "quolrhyme reads the installed lists" \
    bash -c 'head -1 "$1" | grep -q "^night: single rhyme (1), vowel I, group -T "' - "$work/rhyme.out"

echo "== in a terminal: a lookup and the help"
real() { readlink -f -- "$1"; }
runs_in_place() {  # the process is the installed program (exec), in the data folder
    local pid
    pid=$(qt_pid)
    [ "$(real "/proc/$pid/exe")" = "$(real "$prefix/$program")" ] &&
        [ "$(real "/proc/$pid/cwd")" = "$(real "$prefix/$data")" ]
}
qt_check "help file not writable for the program's user" \
    "${as_reader[@]}" test -r "$prefix/$data/QuolInst.EXE" -a ! -w "$prefix/$data/QuolInst.EXE"
qt_start --cwd "$elsewhere" -- "${as_reader[@]}" "$prefix/$launcher" || qt_fail "the launcher did not start"
installed_lookup
qt_check "the installed program, in the data folder" runs_in_place
qt_send h
qt_check "instructions page" qt_wait_for "C for instructions in color" 5
qt_send c
qt_check "the help window from the read-only help file" qt_wait_for "QUOLVANTESSA HELP" 5
qt_send Escape
qt_check "help left, main menu" qt_wait_for "X to exit." 5
qt_send x
qt_check "exit status 0" [ "$(qt_wait_exit 5)" = 0 ]
qt_finish
