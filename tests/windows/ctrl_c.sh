#!/bin/sh
# Ctrl-C as wine delivers it: SIGINT to the Windows process becomes the console's Ctrl-C
# event, as pressing the keys does on Windows. A run on a long demo is interrupted once its
# progress line shows, and must stop in order: the Stopped line, status 130, and a CAM file of
# whole lines.
#   ctrl_c.sh RUNNER DEMO-GENERATOR
set -eu
runner=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
generator=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
# Long enough that the run is still reading when the request comes.
"$generator" --size 2G --ls interrupted.ls --zdf interrupted.zdf >/dev/null
"$runner" interrupted.ls interrupted.cam interrupted.zdf /T >console 2>errors &
launcher=$!

# Wine may run the program in the process it was started as, or start it from there in a
# process of its own, which is no child of the first (start.exe waits for it): the program is
# the process in this directory that runs it.
program=
for _ in $(seq 300); do
    if grep -q "^Writing CAM file" console 2>/dev/null; then
        for pid in $(pgrep -f 'interrupted\.ls interrupted\.cam' || true); do
            if [ "$(readlink "/proc/$pid/cwd")" = "$dir" ]; then
                case $(tr '\0' ' ' <"/proc/$pid/cmdline") in
                start.exe*) ;;
                *.exe*) program=$pid ;;
                esac
            fi
        done
        [ -n "$program" ] && break
    fi
    sleep 0.1
done
if [ -z "$program" ]; then
    echo "the program's process was not found" >&2
    kill "$launcher" 2>/dev/null || true
    exit 1
fi
kill -INT "$program"
status=0
wait "$launcher" || status=$?

fail() {
    echo "$1" >&2
    exit 1
}
[ "$status" -eq 130 ] || fail "exit status $status, not 130"
[ "$(tail -n 1 console)" = "$(printf 'Stopped by SIGINT.\r')" ] || fail "last console line: $(tail -n 1 console)"
[ ! -s errors ] || fail "the program wrote to its error stream: $(cat errors)"
[ "$(tail -c 2 interrupted.cam | od -An -c | tr -d ' ')" = '\r\n' ] || fail "the CAM file ends inside a line"
