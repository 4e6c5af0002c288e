#!/bin/sh
# Runs every command of the README's code blocks, as written and in their order, in a copy of
# the checkout (so that its build/ is the copy's own), and fails at the first that fails.
# Fenced blocks are run from the checkout's root, indented ones (lensmap's) in examples/ with
# the built programs on the PATH. The blocks that are no commands (the files' forms) and the
# commands that cannot run here are passed over with the reason named below.
#   readme_commands.sh SOURCE_DIR SCRATCH
set -eu
source=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/checkout" "$scratch/home"
# The copy holds what git holds, as a fresh clone would.
git -C "$source" ls-files -z | tar -C "$source" --null -T - -cf - | tar xf - -C "$scratch/checkout"
cd "$scratch/checkout"
export HOME="$scratch/home"
export JOBS=4

# Each command on one line (continued lines joined), marked F (fenced) or I (indented).
awk '
    /^```/ { fenced = !fenced; next }
    fenced { print "F " $0; next }
    /^    [a-z]/ && previous == "" { print "I " substr($0, 5) }
    { previous = $0 }
' README.md | sed -e ':a' -e '/\\$/N; s/\\\n[FI]  *//; ta' > "$scratch/commands"

reason() { # why a command is passed over; empty when it runs
    case $1 in
        "sudo "*) echo "needs root, apt and the network" ;;
        "make test"*|"ctest "*) echo "runs every test, this one among them" ;;
        "make bench"*) echo "writes 2 GiB of demos and runs for many minutes" ;;
        "lensmith.exe "*) echo "a Windows command" ;;
        "lensmith <"*) echo "the form of the command line, no command" ;;
        make*|cmake*|ctest*|node*|lensmith*|lensmap*|cd*) ;;
        *) echo "no command (a file's form)" ;;
    esac
}

while IFS= read -r line; do
    kind=${line%% *}
    command=${line#? }
    command=$(printf '%s' "$command" | sed 's/  *# .*$//')
    [ -n "$command" ] || continue
    why=$(reason "$command")
    if [ -n "$why" ]; then
        case $why in "no command"*) ;; *) echo "passed over: $command ($why)" ;; esac
        continue
    fi
    echo "running: $command"
    if [ "$kind" = I ]; then
        (cd examples && PATH="$scratch/checkout/build:$PATH" sh -c "$command") ||
            { echo "FAILED: $command"; exit 1; }
    else
        sh -c "$command" || { echo "FAILED: $command"; exit 1; }
    fi
done < "$scratch/commands"
echo "every README command that can run here ran"
