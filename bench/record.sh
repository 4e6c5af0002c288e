#!/usr/bin/env bash
# The record run, the page and the SVG of lensmap on 100,000 and 1,000,000 areas (LS files of
# 1 MB, seed 1): the median wall time of RUNS runs of each and the peak resident memory
# (/usr/bin/time), then lensmap.wasm's record run under node through the page's host
# (bench/record_runs.mjs). BASELINE and BASELINE_WASM name an older lensmap and lensmap.wasm
# to measure in turn in the same rounds, for before and after from one sitting; the records
# they write are compared with this build's. bench/README.md gives the figures.
#
#   bench/record.sh [AREAS...]   (default: 100000 1000000)
#
# Environment: BUILD (build directory, default build), RUNS (default 3), CPU (the processor
# the native runs are pinned to with taskset; default none), BASELINE, BASELINE_WASM.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD:-build}
RUNS=${RUNS:-3}
CPU=${CPU-}
DATA=$ROOT/bench/data
DEMOGEN=$ROOT/$BUILD/lensmith-demogen
LENSMAP=$ROOT/$BUILD/lensmap
WASM=$ROOT/$BUILD/wasm/lensmap.wasm
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT

for program in "$LENSMAP" "$DEMOGEN"; do
    if [ ! -x "$program" ]; then
        echo "bench: $program is missing; run 'make' first" >&2
        exit 1
    fi
done
PIN=()
if [ -n "$CPU" ] && command -v taskset >/dev/null; then PIN=(taskset -c "$CPU"); fi
mkdir -p "$DATA"

Demo() { # Demo AREAS: made once and kept
    local name=$DATA/record-$1
    if [ ! -e "$name.ls" ]; then
        "$DEMOGEN" --seed 1 --size 1M --areas "$1" \
            --ls "$name.ls.part" --zdf "$name.zdf.part" --force >&2
        mv "$name.zdf.part" "$name.zdf"
        mv "$name.ls.part" "$name.ls"
    fi
}

Median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Native NAME PROGRAM AREAS OUTPUT: the median seconds and the largest peak in MiB.
Native() {
    local k times=() peaks=()
    for ((k = 0; k < RUNS; ++k)); do
        mkdir -p "$SCRATCH/$1"
        rm -f "$SCRATCH/$1/$4"
        (cd "$SCRATCH/$1" && "${PIN[@]}" /usr/bin/time -f '%e %M' -o "$SCRATCH/time" \
            "$2" "$DATA/record-$3.ls" "$DATA/record-$3.zdf" "$4" >/dev/null) || true
        read -r seconds kib <"$SCRATCH/time"
        times+=("$seconds")
        peaks+=("$kib")
    done
    printf '  %-9s %-12s %6s s  %6s MiB\n' "$1" "$4" "$(printf '%s\n' "${times[@]}" | Median)" \
        "$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1 | awk '{ printf "%.0f", $1 / 1024 }')"
}

# Wasm NAME MODULE AREAS: the median of RUNS runs in one node process, and its peak.
Wasm() {
    if [ ! -f "$2" ] || ! command -v node >/dev/null; then
        echo "  $1 lensmap.wasm: skipped (no module or no node)"
        return
    fi
    /usr/bin/time -f '%M' -o "$SCRATCH/time" node "$ROOT/bench/record_runs.mjs" "$2" \
        "$DATA/record-$3.ls" "$DATA/record-$3.zdf" "$RUNS" "$SCRATCH/$1-wasm.lensrun" \
        >"$SCRATCH/times" 2>/dev/null
    printf '  %-9s %-12s %6s ms %6s MiB (node, in all)\n' "$1" "wasm record" "$(Median <"$SCRATCH/times")" \
        "$(awk '{ printf "%.0f", $1 / 1024 }' "$SCRATCH/time")"
}

areas=("$@")
[ ${#areas[@]} -eq 0 ] && areas=(100000 1000000)
for count in "${areas[@]}"; do
    Demo "$count"
    echo "$count areas, median of $RUNS runs, peak resident memory:"
    for output in map.lensrun map.html map.svg; do
        [ -n "${BASELINE-}" ] && Native before "$BASELINE" "$count" "$output"
        Native after "$LENSMAP" "$count" "$output"
        if [ -n "${BASELINE-}" ] && ! cmp -s "$SCRATCH/before/$output" "$SCRATCH/after/$output"; then
            echo "  the two programs wrote different bytes to $output"
        fi
    done
    [ -n "${BASELINE_WASM-}" ] && Wasm before "$BASELINE_WASM" "$count"
    Wasm after "$WASM" "$count"
    if [ -n "${BASELINE_WASM-}" ] && [ -f "$SCRATCH/before-wasm.lensrun" ]; then
        if cmp -s "$SCRATCH/before-wasm.lensrun" "$SCRATCH/after-wasm.lensrun"; then
            echo "  the records of both modules are the same"
        else
            echo "  the records of the two modules differ"
        fi
    fi
done
