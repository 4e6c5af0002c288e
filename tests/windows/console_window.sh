#!/bin/sh
# A console window gets the run's lines as text of its own: a name of non-ASCII characters
# shows as itself. The program runs in a pseudo-terminal, which wine makes its console (whose
# terminal side shows no character beyond U+FFFF, so the name keeps below it).
#   console_window.sh RUNNER
set -eu
runner=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
status=0
script -qec "'$runner' 'ñandú ж €.ls' out.cam level.zdf" /dev/null >terminal || status=$?
if [ "$status" -ne 2 ]; then
    echo "exit status $status, not 2" >&2
    exit 1
fi
if ! tr -d '\r' <terminal | grep -q 'File ñandú ж €\.ls does not exist\.'; then
    echo "the console window did not show the name; it showed:" >&2
    od -c terminal >&2
    exit 1
fi
