#!/bin/sh
# Stops a build before it starts when a Debian package it needs is missing:
# one line names them and the command that installs them. Without dpkg there
# is nothing to ask, and CMake reports what it cannot find.
# Usage: check-packages.sh PACKAGE...
command -v dpkg-query > /dev/null 2>&1 || exit 0
missing=
for package in "$@"; do
    # One status line for each architecture the package is installed for.
    dpkg-query -W -f='${db:Status-Status}\n' "$package" 2> /dev/null | grep -qx installed ||
        missing="$missing $package"
done
[ -z "$missing" ] && exit 0
sudo=
[ "$(id -u)" = 0 ] || sudo="sudo "
echo "Missing packages:$missing; install them with: ${sudo}apt-get update && ${sudo}apt-get install -y$missing" >&2
exit 1
