#!/usr/bin/env bash
# Lensmith's benchmark: throughput on a cached 1 GiB LS file next to wc -l and cat, peak
# resident memory, how the cost grows with the LS size and the number of areas, and user-space
# instructions per input byte under callgrind. bench/README.md explains the figures.
#
#   bench/run.sh [main] [growth] [callgrind] [wasm]  (no argument: main and growth; main
#                                                 includes the callgrind figures)
#
# Environment: BUILD (build directory, default build), RUNS (runs of each program, default 5),
# LENSTEST (the 32-bit program; default: the first of BUILD/lenstest, build32/lenstest,
# build-m32/lenstest that exists), BASELINE and BASELINE_LENSTEST (an older lensmith and
# lenstest to measure beside these, in the same rounds), WASM (lensmith.wasm; default
# BUILD/wasm/lensmith.wasm), CPU (the processor every measured program is pinned to with
# taskset, default 1; empty for none).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD:-build}
RUNS=${RUNS:-5}
DATA=$ROOT/bench/data
LENSMITH=$ROOT/$BUILD/lensmith
DEMOGEN=$ROOT/$BUILD/lensmith-demogen
READER=$ROOT/$BUILD/lensmith-parse-only
WASM=${WASM:-$ROOT/$BUILD/wasm/lensmith.wasm}
CPU=${CPU-1}
SEED=1
AREAS=50
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT

for program in "$LENSMITH" "$DEMOGEN" "$READER"; do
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
PIN=()
if [ -n "$CPU" ] && command -v taskset >/dev/null; then PIN=(taskset -c "$CPU"); fi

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
        "${PIN[@]}" /usr/bin/time -f %M -o "$SCRATCH/rss" "$@" >/dev/null 2>&1
    else
        "${PIN[@]}" "$@" >/dev/null 2>&1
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

RunWasm() { # RunWasm LS ZDF
    cd "$SCRATCH"
    Measure node --no-warnings "$ROOT/tools/run_wasi.mjs" "$WASM" "$1" out.cam "$2" /T
    cd "$ROOT"
}

# The main figures: the programs in turn within each of RUNS rounds, medians; the time of
# each against the parse-only reader's and the baseline's of the same rounds; then the
# instructions per byte beside them.
MainSeries() {
    local ls zdf bytes round name
    ls=$(LsFile 1024)
    zdf=$(AreaFile $AREAS)
    LsFile 20 >/dev/null
    bytes=$(stat -c %s "$ls")
    cat "$ls" >/dev/null # into the page cache
    local -a names=("wc -l" cat reader lensmith)
    [ -n "${BASELINE:-}" ] && names+=(baseline)
    [ -n "${LENSTEST:-}" ] && names+=(lenstest)
    [ -n "${BASELINE_LENSTEST:-}" ] && names+=("baseline lenstest")
    declare -A us=() kb=()
    for ((round = 0; round < RUNS; ++round)); do
        for name in "${names[@]}"; do
            case $name in
            "wc -l") Measure wc -l "$ls" ;;
            cat) Measure cat "$ls" ;;
            reader) Measure "$READER" "$ls" ;;
            lensmith) RunLensmith "$LENSMITH" "$ls" "$zdf"; mv "$SCRATCH/out.cam" "$SCRATCH/out64.cam" ;;
            baseline) RunLensmith "$BASELINE" "$ls" "$zdf" ;;
            lenstest) RunLensmith "$LENSTEST" "$ls" "$zdf"; mv "$SCRATCH/out.cam" "$SCRATCH/out32.cam" ;;
            "baseline lenstest") RunLensmith "$BASELINE_LENSTEST" "$ls" "$zdf" ;;
            esac
            us[$name]+="$ELAPSED "
            kb[$name]+="$PEAK "
        done
    done
    declare -A median=()
    for name in "${names[@]}"; do
        # shellcheck disable=SC2086
        median[$name]=$(Median ${us[$name]})
    done
    local wc_median=${median["wc -l"]} reader_median=${median[reader]}
    echo "LS file $(basename "$ls"), $bytes bytes, cached; $AREAS areas; /T; medians of $RUNS runs" \
        "${PIN[*]:+(pinned: ${PIN[*]})}"
    printf '%-18s %9s %9s %9s %9s %12s\n' program seconds MB/s "vs wc -l" "x reader" "peak RSS"
    for name in "${names[@]}"; do
        # shellcheck disable=SC2086
        printf '%-18s %9s %9s %9s %9s %12s\n' "$name" \
            "$(awk -v us="${median[$name]}" 'BEGIN { printf "%.3f", us / 1e6 }')" \
            "$(MegabytesPerSecond "$bytes" "${median[$name]}")" \
            "$(awk -v us="${median[$name]}" -v w="$wc_median" 'BEGIN { printf "%.3f", w / us }')" \
            "$(awk -v us="${median[$name]}" -v r="$reader_median" 'BEGIN { printf "%.3f", us / r }')" \
            "$(Mebibytes "$(Median ${kb[$name]})")"
    done
    echo "(vs wc -l: wc -l's time over the program's; x reader: the program's time over that of"
    echo "lensmith-parse-only, which reads the file as lensmith does and converts every origin value)"
    if [ -n "${BASELINE:-}" ]; then
        awk -v a="${median[lensmith]}" -v b="${median[baseline]}" \
            'BEGIN { printf "lensmith takes %.3f of the baseline'"'"'s time\n", a / b }'
    else
        echo "baseline: not given, skipped (set BASELINE to an older lensmith)"
    fi
    if [ -n "${LENSTEST:-}" ]; then
        if cmp -s "$SCRATCH/out64.cam" "$SCRATCH/out32.cam"; then
            echo "lenstest wrote the same CAM file as lensmith"
        else
            echo "lenstest wrote a CAM file that differs from lensmith's"
        fi
    else
        echo "lenstest: not built, skipped" \
            "(set LENSTEST or build it into $BUILD, build32 or build-m32)"
    fi
    WasmSeries
    CallgrindSeries
}

# lensmith.wasm under node against lensmith, in turn within each round, on the LS file of
# 64 MiB (the module takes many times lensmith's time).
WasmSeries() {
    if [ ! -f "$WASM" ]; then
        echo "lensmith.wasm: not built, skipped (make wasm)"
        return
    fi
    if ! command -v node >/dev/null; then
        echo "lensmith.wasm: node is not installed, skipped"
        return
    fi
    local ls zdf bytes round native=() wasm=()
    ls=$(LsFile 64)
    zdf=$(AreaFile $AREAS)
    bytes=$(stat -c %s "$ls")
    cat "$ls" >/dev/null
    for ((round = 0; round < RUNS; ++round)); do
        RunLensmith "$LENSMITH" "$ls" "$zdf"; native+=("$ELAPSED")
        mv "$SCRATCH/out.cam" "$SCRATCH/native.cam"
        RunWasm "$ls" "$zdf"; wasm+=("$ELAPSED")
    done
    local native_median wasm_median
    native_median=$(Median "${native[@]}")
    wasm_median=$(Median "${wasm[@]}")
    echo "lensmith.wasm under node $(node --version) against lensmith, LS file $(basename "$ls"), medians of $RUNS runs"
    printf '%-18s %9s %9s %9s\n' program seconds MB/s "x native"
    printf '%-18s %9s %9s %9s\n' lensmith \
        "$(awk -v us="$native_median" 'BEGIN { printf "%.3f", us / 1e6 }')" \
        "$(MegabytesPerSecond "$bytes" "$native_median")" 1.000
    printf '%-18s %9s %9s %9s\n' lensmith.wasm \
        "$(awk -v us="$wasm_median" 'BEGIN { printf "%.3f", us / 1e6 }')" \
        "$(MegabytesPerSecond "$bytes" "$wasm_median")" \
        "$(awk -v a="$wasm_median" -v b="$native_median" 'BEGIN { printf "%.3f", a / b }')"
    if cmp -s "$SCRATCH/native.cam" "$SCRATCH/out.cam"; then
        echo "lensmith.wasm wrote the same CAM file as lensmith"
    else
        echo "lensmith.wasm wrote a CAM file that differs from lensmith's"
    fi
}

# How the cost grows: LS files of 64 MiB to 1 GiB; area files of 10 to 100,000 areas on the
# 64 MiB LS file.
# RUNS runs of lensmith on LS and ZDF: the medians in MEDIAN_US and MEDIAN_KB, and BASELINE's
# time of the same rounds in BASE_US when it is given (else -).
MedianRun() { # MedianRun LS ZDF
    local us=() kb=() base=() round
    for ((round = 0; round < RUNS; ++round)); do
        RunLensmith "$LENSMITH" "$1" "$2"; us+=("$ELAPSED"); kb+=("$PEAK")
        if [ -n "${BASELINE:-}" ]; then
            RunLensmith "$BASELINE" "$1" "$2"; base+=("$ELAPSED")
        fi
    done
    MEDIAN_US=$(Median "${us[@]}")
    MEDIAN_KB=$(Median "${kb[@]}")
    BASE_US=-
    [ ${#base[@]} -gt 0 ] && BASE_US=$(Median "${base[@]}")
    return 0
}

GrowthSeries() {
    local mib count ls zdf bytes
    for mib in 64 128 256 512 1024; do LsFile $mib >/dev/null; done
    for count in 10 100 1000 5000 10000 100000; do AreaFile $count >/dev/null; done
    echo "Cost against the LS size ($AREAS areas; medians of $RUNS runs)"
    printf '%-10s %10s %10s %10s %12s %10s\n' "LS MiB" seconds MB/s "ns/byte" "peak RSS" baseline
    zdf=$(AreaFile $AREAS)
    for mib in 64 128 256 512 1024; do
        ls=$(LsFile $mib)
        bytes=$(stat -c %s "$ls")
        cat "$ls" >/dev/null
        MedianRun "$ls" "$zdf"
        local median=$MEDIAN_US base_seconds=-
        [ "$BASE_US" != - ] && base_seconds=$(awk -v us="$BASE_US" 'BEGIN { printf "%.3f", us / 1e6 }')
        printf '%-10s %10s %10s %10s %12s %10s\n' $mib \
            "$(awk -v us="$median" 'BEGIN { printf "%.3f", us / 1e6 }')" \
            "$(MegabytesPerSecond "$bytes" "$median")" \
            "$(awk -v us="$median" -v b="$bytes" 'BEGIN { printf "%.3f", us * 1000 / b }')" \
            "$(Mebibytes "$MEDIAN_KB")" "$base_seconds"
    done
    ls=$(LsFile 64)
    bytes=$(stat -c %s "$ls")
    echo "Cost against the number of areas (LS file of 64 MiB; medians of $RUNS runs;" \
        "the baseline's in the same rounds when BASELINE is given)"
    printf '%-10s %10s %10s %10s %14s %12s %10s %14s\n' areas seconds MB/s "us/block" \
        "ns/area/block" "peak RSS" baseline "ns/area/block"
    local blocks first= base_first=
    blocks=$(grep -c '^block {' "$ls")
    for count in 10 100 1000 5000 10000 100000; do
        zdf=$(AreaFile $count)
        MedianRun "$ls" "$zdf"
        local median=$MEDIAN_US base=$BASE_US
        # The cost of one more area in one block: the time beyond the 10 areas' run.
        local per_area=- base_per_area=- base_seconds=-
        if [ -z "$first" ]; then
            first=$median base_first=$base
        else
            per_area=$(PerAreaAndBlock "$median" "$first" "$blocks" "$count")
            [ "$base" != - ] && base_per_area=$(PerAreaAndBlock "$base" "$base_first" "$blocks" "$count")
        fi
        [ "$base" != - ] && base_seconds=$(awk -v us="$base" 'BEGIN { printf "%.3f", us / 1e6 }')
        printf '%-10s %10s %10s %10s %14s %12s %10s %14s\n' $count \
            "$(awk -v us="$median" 'BEGIN { printf "%.3f", us / 1e6 }')" \
            "$(MegabytesPerSecond "$bytes" "$median")" \
            "$(awk -v us="$median" -v n="$blocks" 'BEGIN { printf "%.3f", us / n }')" \
            "$per_area" "$(Mebibytes "$MEDIAN_KB")" "$base_seconds" "$base_per_area"
    done
}

PerAreaAndBlock() { # PerAreaAndBlock US US-AT-10-AREAS BLOCKS AREAS: nanoseconds
    awk -v us="$1" -v f="$2" -v n="$3" -v a="$4" 'BEGIN { printf "%.2f", (us - f) * 1000 / (n * (a - 10)) }'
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
    for name in reader lensmith baseline lenstest "baseline lenstest"; do
        case $name in
        reader) program=$READER ;;
        lensmith) program=$LENSMITH ;;
        baseline) program=${BASELINE:-} ;;
        lenstest) program=${LENSTEST:-} ;;
        "baseline lenstest") program=${BASELINE_LENSTEST:-} ;;
        esac
        if [ -z "$program" ]; then
            [ "$name" = lenstest ] && echo "lenstest: not built, skipped"
            continue
        fi
        if [ "$name" = reader ]; then
            set -- "$ls"
        else
            set -- "$ls" out.cam "$zdf" /T
        fi
        (cd "$SCRATCH" && valgrind --tool=callgrind --callgrind-out-file="$SCRATCH/callgrind.out" \
            "$program" "$@" >/dev/null 2>&1)
        total=$(awk '/^(summary|totals):/ { print $2; exit }' "$SCRATCH/callgrind.out")
        awk -v n="$name" -v t="$total" -v b="$bytes" \
            'BEGIN { printf "%-18s %14d instructions %8.2f per byte\n", n, t, t / b }'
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
    wasm) WasmSeries ;;
    *) echo "bench: unknown section $section (main, growth, callgrind, wasm)" >&2; exit 2 ;;
    esac
    echo
done
