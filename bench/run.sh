#!/usr/bin/env bash
# Lensmith's benchmark: throughput on a cached 1 GiB LS file next to wc -l and cat, peak
# resident memory, how the cost grows with the LS size and the number of areas, and user-space
# instructions per input byte under callgrind. bench/README.md explains the figures.
#
#   bench/run.sh [main] [growth] [callgrind]     (no argument: main and growth; main
#                                                 includes the callgrind figures)
#
# Environment: BUILD (build directory, default build), RUNS (runs of each program, default 5),
# LENSTEST (the 32-bit program; default: the first of BUILD/lenstest, build32/lenstest,
# build-m32/lenstest that exists).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD:-build}
RUNS=${RUNS:-5}
DATA=$ROOT/bench/data
LENSMITH=$ROOT/$BUILD/lensmith
DEMOGEN=$ROOT/$BUILD/lensmith-demogen
SEED=1
AREAS=50
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT

for program in "$LENSMITH" "$DEMOGEN"; do
    if [ ! -x "$program" ]; then
        echo "bench: $program is missing; run 'make' (or 'make bench') first" >&2
        exit 1
    fi
done
if [ -z "${LENSTEST:-}" ]; then
    for candidate in "$ROOT/$BUILD/lenstest" "$ROOT/build32/lenstest" "$ROOT/build-m32/lenstest"; do
        if [ -x "$candidate" ]; then LENSTEST=$candidate; break; fi
    done
fi
HAVE_TIME=no
[ -x /usr/bin/time ] && HAVE_TIME=yes

mkdir -p "$DATA"

# Data: LS files named by their size in MiB, area files by their number of areas. They are
# made once and kept; the generator gives the same bytes for the same seed.
LsFile() { # LsFile MIB
    local file=$DATA/demo-$1m.ls
    if [ ! -s "$file" ]; then
        echo "bench: generating $file" >&2
        "$DEMOGEN" --seed $SEED --size "$1M" --areas $AREAS --ls "$file.part" --zdf /dev/null --force >&2
        mv "$file.part" "$file"
    fi
    echo "$file"
}

AreaFile() { # AreaFile COUNT
    local file=$DATA/areas-$1.zdf
    if [ ! -s "$file" ]; then
        "$DEMOGEN" --seed $SEED --blocks 0 --areas "$1" --ls /dev/null --zdf "$file.part" --force >&2
        mv "$file.part" "$file"
    fi
    echo "$file"
}

# Runs a command with its output thrown away; leaves its wall time in microseconds in ELAPSED
# and its peak resident memory in KiB in PEAK (- without /usr/bin/time).
Measure() {
    local start end
    start=${EPOCHREALTIME/./}
    if [ $HAVE_TIME = yes ]; then
        /usr/bin/time -f %M -o "$SCRATCH/rss" "$@" >/dev/null 2>&1
    else
        "$@" >/dev/null 2>&1
    fi
    end=${EPOCHREALTIME/./}
    ELAPSED=$((end - start))
    PEAK=-
    [ $HAVE_TIME = yes ] && PEAK=$(tail -n 1 "$SCRATCH/rss")
    return 0
}

Median() { # Median VALUE...
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

MegabytesPerSecond() { # MegabytesPerSecond BYTES MICROSECONDS
    awk -v b="$1" -v us="$2" 'BEGIN { printf "%.0f", b / us }'
}

Mebibytes() { # Mebibytes KIB
    if [ "$1" = - ]; then echo -; else awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; fi
}

RunLensmith() { # RunLensmith PROGRAM LS ZDF
    cd "$SCRATCH"
    Measure "$1" "$2" out.cam "$3" /T
    cd "$ROOT"
}

# The main figures: the programs in turn, RUNS rounds, medians; then the instructions per
# byte beside them.
MainSeries() {
    local ls zdf bytes round
    ls=$(LsFile 1024)
    zdf=$(AreaFile $AREAS)
    LsFile 20 >/dev/null
    bytes=$(stat -c %s "$ls")
    cat "$ls" >/dev/null # into the page cache
    local -a wc_us=() cat_us=() ls_us=() lt_us=() wc_kb=() cat_kb=() ls_kb=() lt_kb=()
    for ((round = 0; round < RUNS; ++round)); do
        Measure wc -l "$ls";           wc_us+=("$ELAPSED");  wc_kb+=("$PEAK")
        Measure cat "$ls";             cat_us+=("$ELAPSED"); cat_kb+=("$PEAK")
        RunLensmith "$LENSMITH" "$ls" "$zdf"; ls_us+=("$ELAPSED"); ls_kb+=("$PEAK")
        if [ -n "${LENSTEST:-}" ]; then
            mv "$SCRATCH/out.cam" "$SCRATCH/out64.cam"
            RunLensmith "$LENSTEST" "$ls" "$zdf"; lt_us+=("$ELAPSED"); lt_kb+=("$PEAK")
        fi
    done
    local wc_median
    wc_median=$(Median "${wc_us[@]}")
    echo "LS file $(basename "$ls"), $bytes bytes, cached; $AREAS areas; /T; medians of $RUNS runs"
    printf '%-10s %10s %10s %10s %12s\n' program seconds MB/s "vs wc -l" "peak RSS"
    Row() { # Row NAME MICROSECONDS KIB
        printf '%-10s %10s %10s %10s %12s\n' "$1" \
            "$(awk -v us="$2" 'BEGIN { printf "%.3f", us / 1e6 }')" \
            "$(MegabytesPerSecond "$bytes" "$2")" \
            "$(awk -v us="$2" -v w="$wc_median" 'BEGIN { printf "%.3f", w / us }')" \
            "$(Mebibytes "$3")"
    }
    Row "wc -l" "$wc_median" "$(Median "${wc_kb[@]}")"
    Row cat "$(Median "${cat_us[@]}")" "$(Median "${cat_kb[@]}")"
    Row lensmith "$(Median "${ls_us[@]}")" "$(Median "${ls_kb[@]}")"
    if [ -n "${LENSTEST:-}" ]; then
        Row lenstest "$(Median "${lt_us[@]}")" "$(Median "${lt_kb[@]}")"
        if cmp -s "$SCRATCH/out64.cam" "$SCRATCH/out.cam"; then
            echo "lenstest wrote the same CAM file as lensmith"
        else
            echo "lenstest wrote a CAM file that differs from lensmith's"
        fi
    else
        echo "lenstest: not built, skipped" \
            "(set LENSTEST or build it into $BUILD, build32 or build-m32)"
    fi
    CallgrindSeries
}

# How the cost grows: LS files of 64 MiB to 1 GiB; area files of 10 to 100,000 areas on the
# 64 MiB LS file.
# RUNS runs of lensmith on LS and ZDF: the medians in MEDIAN_US and MEDIAN_KB.
MedianRun() { # MedianRun LS ZDF
    local us=() kb=() round
    for ((round = 0; round < RUNS; ++round)); do
        RunLensmith "$LENSMITH" "$1" "$2"; us+=("$ELAPSED"); kb+=("$PEAK")
    done
    MEDIAN_US=$(Median "${us[@]}")
    MEDIAN_KB=$(Median "${kb[@]}")
}

GrowthSeries() {
    local mib count ls zdf bytes
    for mib in 64 128 256 512 1024; do LsFile $mib >/dev/null; done
    for count in 10 100 1000 10000 100000; do AreaFile $count >/dev/null; done
    echo "Cost against the LS size ($AREAS areas; medians of $RUNS runs)"
    printf '%-10s %10s %10s %10s %12s\n' "LS MiB" seconds MB/s "ns/byte" "peak RSS"
    zdf=$(AreaFile $AREAS)
    for mib in 64 128 256 512 1024; do
        ls=$(LsFile $mib)
        bytes=$(stat -c %s "$ls")
        cat "$ls" >/dev/null
        MedianRun "$ls" "$zdf"
        local median=$MEDIAN_US
        printf '%-10s %10s %10s %10s %12s\n' $mib \
            "$(awk -v us="$median" 'BEGIN { printf "%.3f", us / 1e6 }')" \
            "$(MegabytesPerSecond "$bytes" "$median")" \
            "$(awk -v us="$median" -v b="$bytes" 'BEGIN { printf "%.3f", us * 1000 / b }')" \
            "$(Mebibytes "$MEDIAN_KB")"
    done
    ls=$(LsFile 64)
    bytes=$(stat -c %s "$ls")
    echo "Cost against the number of areas (LS file of 64 MiB; medians of $RUNS runs)"
    printf '%-10s %10s %10s %14s %12s\n' areas seconds MB/s "us/block" "peak RSS"
    local blocks
    blocks=$(grep -c '^block {' "$ls")
    for count in 10 100 1000 10000 100000; do
        zdf=$(AreaFile $count)
        MedianRun "$ls" "$zdf"
        local median=$MEDIAN_US
        printf '%-10s %10s %10s %14s %12s\n' $count \
            "$(awk -v us="$median" 'BEGIN { printf "%.3f", us / 1e6 }')" \
            "$(MegabytesPerSecond "$bytes" "$median")" \
            "$(awk -v us="$median" -v n="$blocks" 'BEGIN { printf "%.3f", us / n }')" \
            "$(Mebibytes "$MEDIAN_KB")"
    done
}

# User-space instructions per input byte on a 20 MiB LS file, counted by callgrind.
CallgrindSeries() {
    if ! command -v valgrind >/dev/null; then
        echo "callgrind: valgrind is not installed, skipped (apt-get install valgrind)"
        return
    fi
    local ls zdf bytes program name total
    ls=$(LsFile 20)
    zdf=$(AreaFile $AREAS)
    bytes=$(stat -c %s "$ls")
    echo "Instructions per input byte (callgrind, LS file of 20 MiB, $AREAS areas, /T)"
    for name in lensmith lenstest; do
        program=$LENSMITH
        if [ $name = lenstest ]; then
            if [ -z "${LENSTEST:-}" ]; then
                echo "lenstest: not built, skipped"
                continue
            fi
            program=$LENSTEST
        fi
        (cd "$SCRATCH" && valgrind --tool=callgrind --callgrind-out-file="$SCRATCH/callgrind.out" \
            "$program" "$ls" out.cam "$zdf" /T >/dev/null 2>&1)
        total=$(awk '/^(summary|totals):/ { print $2; exit }' "$SCRATCH/callgrind.out")
        awk -v n="$name" -v t="$total" -v b="$bytes" \
            'BEGIN { printf "%-10s %14d instructions %8.2f per byte\n", n, t, t / b }'
    done
}

sections=("$@")
[ ${#sections[@]} -eq 0 ] && sections=(main growth)
[ $HAVE_TIME = no ] && echo "bench: /usr/bin/time is missing, no peak memory (apt-get install time)"
for section in "${sections[@]}"; do
    case $section in
    main) MainSeries ;;
    growth) GrowthSeries ;;
    callgrind) CallgrindSeries ;;
    *) echo "bench: unknown section $section (main, growth, callgrind)" >&2; exit 2 ;;
    esac
    echo
done
