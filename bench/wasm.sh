#!/usr/bin/env bash
# lensmith.wasm against lensmith on a cached LS file of 256 MiB (50 areas, /T): the native
# program; the module under node's WASI as a program (tools/run_wasi.mjs, the whole process);
# and the module through the page's host with the files in memory, under node and in headless
# chromium (the run alone). Each must write the CAM file lensmith writes. bench/README.md
# explains the figures.
#
# Environment: BUILD (build directory, default build), RUNS (runs of each, default 5),
# BASELINE_MODULE (an older lensmith.wasm, measured beside it in the same run),
# CHROMIUM (default: chromium on PATH; without one that line is left out).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD:-build}
RUNS=${RUNS:-5}
CHROMIUM=${CHROMIUM:-$(command -v chromium || true)}
DATA=$ROOT/bench/data
LENSMITH=$ROOT/$BUILD/lensmith
DEMOGEN=$ROOT/$BUILD/lensmith-demogen
MODULE=$ROOT/$BUILD/wasm/lensmith.wasm
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT

for file in "$LENSMITH" "$DEMOGEN" "$MODULE"; do
    if [ ! -e "$file" ]; then
        echo "bench: $file is missing; run 'make' and 'make wasm' first" >&2
        exit 1
    fi
done
if ! command -v node >/dev/null; then
    echo "bench: node is missing (apt-get install nodejs)" >&2
    exit 1
fi

# The data of bench/run.sh: the same names, seed and areas, made once and kept.
mkdir -p "$DATA"
LS=$DATA/demo-256m.ls
ZDF=$DATA/areas-50.zdf
if [ ! -s "$LS" ]; then
    "$DEMOGEN" --seed 1 --size 256M --areas 50 --ls "$LS.part" --zdf /dev/null --force
    mv "$LS.part" "$LS"
fi
if [ ! -s "$ZDF" ]; then
    "$DEMOGEN" --seed 1 --blocks 0 --areas 50 --ls /dev/null --zdf "$ZDF.part" --force
    mv "$ZDF.part" "$ZDF"
fi
BYTES=$(stat -c %s "$LS")
cat "$LS" >/dev/null # into the page cache

Median() { # Median VALUE...
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# The wall time of a command in milliseconds, run in the scratch directory.
Milliseconds() {
    local start end
    start=${EPOCHREALTIME/./}
    (cd "$SCRATCH" && "$@" >/dev/null)
    end=${EPOCHREALTIME/./}
    awk -v us=$((end - start)) 'BEGIN { printf "%.1f", us / 1000 }'
}

BASELINE_MODULE=${BASELINE_MODULE:-}
if [ -n "$BASELINE_MODULE" ] && [ ! -f "$BASELINE_MODULE" ]; then
    echo "bench: no module $BASELINE_MODULE" >&2
    exit 1
fi
native=() runner=() base_runner=()
for ((round = 0; round < RUNS; ++round)); do
    native+=("$(Milliseconds "$LENSMITH" "$LS" native.cam "$ZDF" /T)")
    runner+=("$(Milliseconds node --no-warnings "$ROOT/tools/run_wasi.mjs" "$MODULE" "$LS" runner.cam "$ZDF" /T)")
    if [ -n "$BASELINE_MODULE" ]; then
        base_runner+=("$(Milliseconds node --no-warnings "$ROOT/tools/run_wasi.mjs" "$BASELINE_MODULE" "$LS" base_runner.cam "$ZDF" /T)")
    fi
done
# The runs of a module through the page's host: in_node and in_chromium, or with a prefix.
HostRuns() { # HostRuns MODULE PREFIX
    mapfile -t "${2}in_node" < <(node "$ROOT/bench/wasm_runs.mjs" node "$1" "$LS" "$ZDF" "$RUNS" "$SCRATCH/${2}node.cam")
    eval "${2}in_chromium=()"
    if [ -n "$CHROMIUM" ]; then
        mapfile -t "${2}in_chromium" < <(node "$ROOT/bench/wasm_runs.mjs" chromium "$CHROMIUM" "$1" "$LS" "$ZDF" "$RUNS" "$SCRATCH/${2}chromium.cam")
    fi
}
HostRuns "$MODULE" ""
[ -n "$BASELINE_MODULE" ] && HostRuns "$BASELINE_MODULE" base_

NATIVE_MS=$(Median "${native[@]}")
echo "LS file $(basename "$LS"), $BYTES bytes, cached; 50 areas; /T; medians of $RUNS runs"
echo "lensmith.wasm: $(stat -c %s "$MODULE") bytes, $(gzip -9 -c "$MODULE" | wc -c) gzipped"
if [ -n "$BASELINE_MODULE" ]; then
    echo "baseline module: $(stat -c %s "$BASELINE_MODULE") bytes, $(gzip -9 -c "$BASELINE_MODULE" | wc -c) gzipped"
fi
printf '%-34s %10s %10s %12s %s\n' program seconds MB/s "vs native" "CAM file"
Row() { # Row NAME MILLISECONDS CAM
    local same="the same as lensmith's"
    cmp -s "$SCRATCH/native.cam" "$3" || same="DIFFERS from lensmith's"
    printf '%-34s %10s %10s %12s %s\n' "$1" \
        "$(awk -v ms="$2" 'BEGIN { printf "%.3f", ms / 1000 }')" \
        "$(awk -v b="$BYTES" -v ms="$2" 'BEGIN { printf "%.0f", b / ms / 1000 }')" \
        "$(awk -v ms="$2" -v n="$NATIVE_MS" 'BEGIN { printf "%.2f", n / ms }')" "$same"
}
Row "lensmith" "$NATIVE_MS" "$SCRATCH/native.cam"
Row "lensmith.wasm, node WASI (process)" "$(Median "${runner[@]}")" "$SCRATCH/runner.cam"
Row "lensmith.wasm, page host, node" "$(Median "${in_node[@]}")" "$SCRATCH/node.cam"
if [ ${#in_chromium[@]} -gt 0 ]; then
    Row "lensmith.wasm, page host, chromium" "$(Median "${in_chromium[@]}")" "$SCRATCH/chromium.cam"
else
    echo "chromium: not found, skipped (apt-get install chromium, or set CHROMIUM)"
fi
if [ -n "$BASELINE_MODULE" ]; then
    Row "baseline, node WASI (process)" "$(Median "${base_runner[@]}")" "$SCRATCH/base_runner.cam"
    Row "baseline, page host, node" "$(Median "${base_in_node[@]}")" "$SCRATCH/base_node.cam"
    if [ ${#base_in_chromium[@]} -gt 0 ]; then
        Row "baseline, page host, chromium" "$(Median "${base_in_chromium[@]}")" "$SCRATCH/base_chromium.cam"
    fi
fi
