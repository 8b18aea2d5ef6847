#!/bin/sh
# Fails, naming the files to fix, when a C or C++ source is not laid out as .clang-format says.
exec sh "$(dirname "$0")/format.sh" --check
