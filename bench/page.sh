#!/usr/bin/env bash
# The page's benchmark: lensmap's page of a demo of an hour with 200 areas, its size, the
# time headless chromium takes to its first frame, and the time each moment takes to draw
# while it plays. bench/README.md explains the figures.
#
# Environment: BUILD (build directory, default build), RUNS (browser runs, default 5),
# CHROMIUM (default: chromium on PATH).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD:-build}
RUNS=${RUNS:-5}
CHROMIUM=${CHROMIUM:-$(command -v chromium || true)}
DATA=$ROOT/bench/data
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT

if [ -z "$CHROMIUM" ]; then
    echo "bench: no chromium; install Debian's chromium or set CHROMIUM" >&2
    exit 1
fi
for program in "$ROOT/$BUILD/lensmap" "$ROOT/$BUILD/lensmith-demogen"; do
    if [ ! -x "$program" ]; then
        echo "bench: $program is missing; run 'make' first" >&2
        exit 1
    fi
done

# About 0.057 s a block: 64000 blocks are an hour of play.
mkdir -p "$DATA"
if [ ! -e "$DATA/hour.ls" ]; then
    "$ROOT/$BUILD/lensmith-demogen" --seed 1 --blocks 64000 --areas 200 \
        --ls "$DATA/hour.ls.part" --zdf "$DATA/hour.zdf.part" --force
    mv "$DATA/hour.zdf.part" "$DATA/hour.zdf"
    mv "$DATA/hour.ls.part" "$DATA/hour.ls"
fi

start=$(date +%s.%N)
"$ROOT/$BUILD/lensmap" "$DATA/hour.ls" "$DATA/hour.zdf" "$SCRATCH/hour.html" /T | grep '^Map written'
end=$(date +%s.%N)
echo "lensmap: $(echo "$end - $start" | bc) s, page of $(stat -c %s "$SCRATCH/hour.html") bytes"

# The figures are counted by a script of the benchmark's own, put in after the page's.
{
    sed '/^<\/body>$/,$d' "$SCRATCH/hour.html"
    printf '<script>\n'
    cat "$ROOT/bench/page_counters.js"
    printf '</script>\n'
    sed -n '/^<\/body>$/,$p' "$SCRATCH/hour.html"
} > "$SCRATCH/counted.html"
mv "$SCRATCH/counted.html" "$SCRATCH/hour.html"

browser() { # browser FRAGMENT-OR-QUERY BUDGET-MS SWITCHES...
    local address=$1 budget=$2; shift 2
    local sandbox=()
    [ "$(id -u)" = 0 ] && sandbox=(--no-sandbox)
    rm -rf "$SCRATCH/profile"
    "$CHROMIUM" --headless --disable-gpu --no-first-run --disable-background-networking \
        --disable-component-update --disable-sync "${sandbox[@]}" --user-data-dir="$SCRATCH/profile" \
        --window-size=1280,1000 --virtual-time-budget="$budget" "$@" \
        "file://$SCRATCH/hour.html$address" 2>/dev/null
}

attribute() { # attribute NAME < DOM
    grep -o "<div id=\"bench\"[^>]*>" | grep -o " $1=\"[^\"]*\"" | cut -d'"' -f2
}

echo "first frame (ms after the page's start, as the page measures it; and the whole browser run):"
for run in $(seq "$RUNS"); do
    start=$(date +%s.%N)
    first=$(browser "#t=1800" 100 --dump-dom | attribute data-first-frame-ms)
    end=$(date +%s.%N)
    echo "  run $run: first frame at $first ms; chromium started, drew and ended in $(echo "$end - $start" | bc) s"
done

echo "playing at 8x: 1200 moments a sixtieth of a second apart (mean and longest ms to draw one, and how many took longer than a frame):"
for run in $(seq "$RUNS"); do
    dom=$(browser "?moments=1200#t=600" 100 --dump-dom)
    echo "  run $run: $(echo "$dom" | attribute data-draws) moments, $(echo "$dom" | attribute data-draw-ms) ms"
done
