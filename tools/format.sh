#!/bin/sh
# Lays out the C and C++ sources of src/, tests/, bench/ and tools/ by .clang-format.
# Usage: format.sh          rewrites the files that differ
#        format.sh --check  rewrites nothing; names the files that differ and fails
# The version is fixed: another clang-format lays the same style out differently.
set -eu
cd "$(dirname "$0")/.."
formatter=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$formatter" > /dev/null 2>&1; then
    echo "$formatter is missing; install it with: apt-get install -y clang-format-14" >&2
    exit 2
fi
sources() {
    find src tests bench tools -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) | LC_ALL=C sort
}
if [ "${1:-}" != --check ]; then
    sources | while IFS= read -r file; do "$formatter" --style=file -i "$file"; done
    exit 0
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Each file's layout goes to a file first, so that a failing formatter stops the check
# instead of passing for a difference.
sources | while IFS= read -r file; do
    "$formatter" --style=file "$file" > "$scratch/laid-out"
    cmp -s "$scratch/laid-out" "$file" || printf '    %s\n' "$file" >> "$scratch/differing"
done
[ -s "$scratch/differing" ] || exit 0
echo "Not laid out as .clang-format says (run tools/format.sh):" >&2
cat "$scratch/differing" >&2
exit 1
