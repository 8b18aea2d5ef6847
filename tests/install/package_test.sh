#!/bin/bash
# The Debian package, as `make package` builds it: its control fields, no
# lintian error or warning, exactly the installed files under /usr (and
# lintian's overrides) owned by root, the data read-only; then, unpacked into
# a scratch folder, the program there makes a lookup in a real terminal.
# Usage: package_test.sh BUILD-DIR SOURCE-DIR VERSION
set -u
source "$(dirname "$0")/lib.sh"
build=$1
source_dir=$2
version=$3

qt_setup || exit 1
work=$QT_DIR/package
root=$work/root
mkdir -p "$work"

echo "== build the package"
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    qt_fail "cpack failed"
fi
debs=("$work"/out/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || qt_fail "not one package: ${debs[*]}"
deb=${debs[0]}

echo "== control fields"
field() { dpkg-deb -f "$deb" "$1"; }
field_is() { [ "$(field "$1")" = "$2" ] || { echo "$1: $(field "$1")" >&2; return 1; }; }
field_matches() { field "$1" | grep -qE -- "$2" || { echo "$1: $(field "$1")" >&2; return 1; }; }
qt_check "Package" field_is Package quolvantessa
qt_check "Version, the project's" field_is Version "$version"
qt_check "Architecture, this machine's" field_is Architecture "$(dpkg --print-architecture)"
qt_check "Maintainer: a name and an address" field_matches Maintainer '^[^<>]+ <[^<>@ ]+@[^<> ]+>$'
qt_check "Section" field_is Section text
qt_check "Description: a synopsis and more" \
    bash -c '[ "$(dpkg-deb -f "$1" Description | wc -l)" -gt 1 ]' - "$deb"
# Computed from the programs' libraries, whichever they are: both carry the
# C++ runtime linked in.
qt_check "Depends: the C runtime and the terminal library" field_matches Depends '(^|, )libc6 \(>= [^)]+\).*libtinfo6 \(>= '
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/quolvantessa/changelog.gz | gzip -dc > "$work/changelog"
qt_check "the changelog's version, the package's" \
    bash -c '[ "$(dpkg-parsechangelog -l "$1" -S Version)" = "$2" ]' - "$work/changelog" "$version"

echo "== lintian"
lintian_clean() {
    lintian --fail-on error,warning "$deb" > "$work/lintian.log" 2>&1
    local status=$?
    cat "$work/lintian.log" >&2
    [ $status = 0 ] && ! grep -qE '^[EW]: ' "$work/lintian.log"
}
qt_check "no error, no warning (overrides carry their reasons)" lintian_clean

echo "== the files"
# dpkg-deb -c: mode, owner/group, size, date, time, ./path
dpkg-deb -c "$deb" > "$work/contents" || qt_fail "dpkg-deb -c failed"
the_installed_files() {
    diff <({ installed_files; echo share/lintian/overrides/quolvantessa; } | sed 's|^|usr/|' | LC_ALL=C sort) \
         <(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' "$work/contents" | LC_ALL=C sort) >&2
}
none_listed() {  # none_listed AWK-CONDITION: no entry of the listing meets it
    awk "$1 { print; found = 1 } END { exit found }" "$work/contents" >&2
}
qt_check "the installed files under /usr, and lintian's overrides" the_installed_files
qt_check "everything owned by root" none_listed '$2 != "root/root"'
qt_check "only under /usr" none_listed '$6 !~ /^\.\/usr\//'
qt_check "the data read-only" none_listed '$6 ~ /^\.\/usr\/share\/quolvantessa\/./ && $1 != "-r--r--r--"'

echo "== unpacked, the program makes a lookup"
dpkg-deb -x "$deb" "$root" || qt_fail "dpkg-deb -x failed"
names() { grep -qF -- "$2" "$1"; }
qt_check "the launcher names the data folder" names "$root/usr/bin/quolvantessa" /usr/share/quolvantessa
qt_check "the launcher names the program" names "$root/usr/bin/quolvantessa" /usr/libexec/quolvantessa/quolvantessa
qt_check "the unpacked quolrhyme reads the packaged lists" \
    bash -c 'env -i "$1" night | head -1 | grep -q "^night: single rhyme (1), vowel I, group -T "' - \
    "$root/usr/bin/quolrhyme"
qt_start --cwd "$root/usr/share/quolvantessa" -- "$root/usr/libexec/quolvantessa/quolvantessa" ||
    qt_fail "the unpacked program did not start"
installed_lookup
qt_send x
qt_check "exit status 0" [ "$(qt_wait_exit 5)" = 0 ]
qt_finish
