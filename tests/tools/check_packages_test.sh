#!/bin/bash
# The prerequisite check: silent when every package is installed; otherwise
# one line on stderr naming the missing ones, in order, and the command that
# installs them, with sudo unless run as root; and nothing to say without
# dpkg.
# Usage: check_packages_test.sh CHECK-SCRIPT
set -u
check=$1
failures=0
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"

# case DESCRIPTION EXPECTED-STATUS EXPECTED-STDERR COMMAND...
case_() {
    local description=$1 status=$2 expected=$3; shift 3
    "$@" > "$scratch/out" 2> "$scratch/err"
    local got=$?
    if [ "$got" = "$status" ] && [ ! -s "$scratch/out" ] && [ "$(cat "$scratch/err")" = "$expected" ] &&
        [ "$(wc -l < "$scratch/err")" = "$([ -n "$expected" ] && echo 1 || echo 0)" ]; then
        echo "ok   $description"
    else
        echo "FAIL $description: status $got, stdout [$(cat "$scratch/out")], stderr [$(cat "$scratch/err")]"
        failures=$((failures + 1))
    fi
}

missing="Missing packages: quol-no-such-a quol-no-such-b; install them with:"
as_root="$missing apt-get update && apt-get install -y quol-no-such-a quol-no-such-b"
with_sudo="$missing sudo apt-get update && sudo apt-get install -y quol-no-such-a quol-no-such-b"

case_ "all installed" 0 "" sh "$check" dpkg bash
case_ "none asked for" 0 "" sh "$check"
if [ "$(id -u)" = 0 ]; then
    case_ "two missing, as root" 1 "$as_root" sh "$check" quol-no-such-a dpkg quol-no-such-b
    case_ "two missing, as another user" 1 "$with_sudo" \
        setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups -- \
        sh "$check" quol-no-such-a dpkg quol-no-such-b
else
    case_ "two missing, as a user" 1 "$with_sudo" sh "$check" quol-no-such-a dpkg quol-no-such-b
fi
mkdir "$scratch/empty"
case_ "no dpkg to ask" 0 "" env PATH="$scratch/empty" "$(command -v sh)" "$check" quol-no-such-a

echo "$failures failure(s)"
[ "$failures" = 0 ]
