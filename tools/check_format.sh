#!/usr/bin/env bash
# Checks that every C++ source and header of the project is laid out as .clang-format says, and
# names the files that are not; with --fix, rewrites them in place.
#   tools/check_format.sh [--fix] [project folder, default the one above this script]
# The files are the ones git tracks, or, outside a git checkout, every *.cpp and *.h below the
# folder except build trees and hidden folders.
set -euo pipefail

fix=false
if [[ ${1-} == --fix ]]; then
    fix=true
    shift
fi
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
# The layout depends on clang-format's version: the project's is Debian 12's, 14.
format=$(command -v clang-format-14 || command -v clang-format) || {
    echo "check_format.sh: clang-format is missing (Debian package clang-format)" >&2
    exit 2
}
cd "$root"

files=()
if [[ $(git rev-parse --show-toplevel 2>/dev/null) == "$root" ]]; then
    while IFS= read -r -d '' file; do
        [[ -f $file ]] && files+=("$file")
    done < <(git ls-files -z -- '*.cpp' '*.h')
else
    while IFS= read -r -d '' file; do
        files+=("${file#./}")
    done < <(find . \( -name '.?*' -o -name 'build*' \) -prune -o -type f \
        \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
fi
if [[ ${#files[@]} -eq 0 ]]; then
    echo "check_format.sh: no C++ files below $root" >&2
    exit 2
fi

if $fix; then
    "$format" -i --style=file "${files[@]}"
    exit 0
fi
# One run over all files; each misplaced spot is reported as "file:line:column: error: ...".
status=0
output=$("$format" --dry-run --Werror --style=file "${files[@]}" 2>&1) || status=$?
mapfile -t drifting < <(sed -n \
    's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$output" | sort -u)
if [[ $status -ne 0 && ${#drifting[@]} -eq 0 ]]; then
    echo "$output" >&2
    echo "check_format.sh: clang-format failed" >&2
    exit 2
fi
if [[ ${#drifting[@]} -gt 0 ]]; then
    printf '%s\n' "${drifting[@]}"
    echo "check_format.sh: ${#drifting[@]} of ${#files[@]} files differ from .clang-format;" \
        "tools/check_format.sh --fix rewrites them" >&2
    exit 1
fi
echo "check_format.sh: ${#files[@]} files follow .clang-format"
