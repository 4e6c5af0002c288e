#!/usr/bin/env bash
# How soon lensmap ends once asked to stop: SIGINT at POINTS points spread evenly over a run
# (lensmith-stop-timer, bench/stop_timer.cpp), on a million areas with a demo of 1,000
# blocks and on a five-hour demo (320,000 blocks, 200 areas), for the SVG, the page, the
# studio and the record run; the median and the longest time from the signal to the end of
# the process. bench/README.md explains the figures.
#
#   bench/stop.sh [million] [five-hours]   (no argument: both)
#
# Environment: BUILD (build directory, default build), POINTS (stops per output, default 20),
# OUTPUTS (default "map.svg map.html map-studio.html map.lensrun"), CPU (the processor the
# runs are pinned to with taskset; default none), LENSMAP (another lensmap to measure, such as
# an older one).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD:-build}
POINTS=${POINTS:-20}
OUTPUTS=${OUTPUTS:-map.svg map.html map-studio.html map.lensrun}
CPU=${CPU-}
DATA=$ROOT/bench/data
TIMER=$ROOT/$BUILD/lensmith-stop-timer
LENSMAP=${LENSMAP:-$ROOT/$BUILD/lensmap}
DEMOGEN=$ROOT/$BUILD/lensmith-demogen
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT

for program in "$TIMER" "$LENSMAP" "$DEMOGEN"; do
    if [ ! -x "$program" ]; then
        echo "bench: $program is missing; run 'make' first" >&2
        exit 1
    fi
done
PIN=()
if [ -n "$CPU" ] && command -v taskset >/dev/null; then PIN=(taskset -c "$CPU"); fi
mkdir -p "$DATA"

Demo() { # Demo NAME BLOCKS AREAS: made once and kept
    if [ ! -e "$DATA/$1.ls" ]; then
        "$DEMOGEN" --seed 1 --blocks "$2" --areas "$3" \
            --ls "$DATA/$1.ls.part" --zdf "$DATA/$1.zdf.part" --force >&2
        mv "$DATA/$1.zdf.part" "$DATA/$1.zdf"
        mv "$DATA/$1.ls.part" "$DATA/$1.ls"
    fi
}

Series() { # Series NAME
    local output
    for output in $OUTPUTS; do
        echo "$1, $output, $POINTS stops:"
        rm -f "$SCRATCH/$output" "$SCRATCH/map"
        (cd "$SCRATCH" && "${PIN[@]}" "$TIMER" "$POINTS" "$LENSMAP" "$DATA/$1.ls" "$DATA/$1.zdf" \
            "$output" /T) | sed 's/^/  /'
    done
}

sections=("$@")
[ ${#sections[@]} -eq 0 ] && sections=(million five-hours)
for section in "${sections[@]}"; do
    case $section in
    million) Demo million 1000 1000000; Series million ;;
    five-hours) Demo five-hours 320000 200; Series five-hours ;;
    *) echo "bench: unknown section $section (million, five-hours)" >&2; exit 2 ;;
    esac
done
