#!/usr/bin/env bash
# The page's benchmark: lensmap's pages of generated demos of one hour and five hours with 200
# areas and /T, their size and lensmap's time, then in headless chromium the first frame, the
# frames while the view zooms and pans and while the film plays at 1x and 8x, the renderer's
# memory and the number of DOM elements (bench/page_measure.mjs, through the DevTools
# protocol). bench/README.md explains the figures.
#
#   bench/page.sh                 makes and measures the pages of both demos
#   bench/page.sh PAGE.html...    measures these pages instead (such as an older lensmap's)
#
# Environment: BUILD (build directory, default build), RUNS (browser runs of each page,
# default 3), CHROMIUM (default: chromium on PATH).
set -euo pipefail
# Pages named on the command line are found from where the script was started.
CALLER=$PWD
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD:-build}
RUNS=${RUNS:-3}
CHROMIUM=${CHROMIUM:-$(command -v chromium || true)}
DATA=$ROOT/bench/data
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT

if [ -z "$CHROMIUM" ]; then
    echo "bench: no chromium; install Debian's chromium or set CHROMIUM" >&2
    exit 1
fi
if ! command -v node >/dev/null; then
    echo "bench: no node; install Debian's nodejs" >&2
    exit 1
fi

pages=()
for page in "$@"; do
    case $page in
    /*) ;;
    *) page=$CALLER/$page ;;
    esac
    if [ ! -f "$page" ]; then
        echo "bench: no page $page" >&2
        exit 1
    fi
    pages+=("$page")
done
if [ ${#pages[@]} -eq 0 ]; then
    for program in "$ROOT/$BUILD/lensmap" "$ROOT/$BUILD/lensmith-demogen"; do
        if [ ! -x "$program" ]; then
            echo "bench: $program is missing; run 'make' first" >&2
            exit 1
        fi
    done
    # About 0.057 s a block: 64,000 blocks are an hour of play.
    mkdir -p "$DATA"
    for demo in hour:64000 five-hours:320000; do
        name=${demo%:*} blocks=${demo#*:}
        if [ ! -e "$DATA/$name.ls" ]; then
            "$ROOT/$BUILD/lensmith-demogen" --seed 1 --blocks "$blocks" --areas 200 \
                --ls "$DATA/$name.ls.part" --zdf "$DATA/$name.zdf.part" --force
            mv "$DATA/$name.zdf.part" "$DATA/$name.zdf"
            mv "$DATA/$name.ls.part" "$DATA/$name.ls"
        fi
        start=$(date +%s.%N)
        "$ROOT/$BUILD/lensmap" "$DATA/$name.ls" "$DATA/$name.zdf" "$SCRATCH/$name.html" /T >/dev/null
        end=$(date +%s.%N)
        echo "$name: lensmap took $(echo "$end - $start" | bc) s"
        pages+=("$SCRATCH/$name.html")
    done
fi

for page in "${pages[@]}"; do
    echo "$(basename "$page"): $(stat -c %s "$page") bytes"
    for run in $(seq "$RUNS"); do
        # A run that fails ends the benchmark: its figures would be missing.
        figures=$(node bench/page_measure.mjs "$CHROMIUM" "$page")
        echo "  run $run: $figures"
    done
done
