#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer in build-fuzz and runs them, starting from the
# corpora in fuzz/corpus/<target>. Exits non-zero when any target finds a fault; the input that
# caused it is kept in build-fuzz/findings/<target>/ and the output in build-fuzz/logs/.
#   fuzz/run.sh 60        each target for a minute, one after the other: what CI runs
#   fuzz/run.sh 14400     each target for four hours
#   fuzz/run.sh --long    the long campaign: every target at once on FUZZ_CORES cores (6)
#                         under nice, for FUZZ_HOURS (1.5) hours in all, then the inputs that
#                         found something new merged into fuzz/corpus (make fuzz-long);
#                         FUZZ_PLAN names the processes' targets, one word each
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD:-build-fuzz}
jobs=${JOBS:-6}
targets=(numbers area_reader ls_reader whole_run faulty_run map_run studio_text)

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DLENSMITH_FUZZ=ON -DLENSMITH_TESTS=OFF \
    ${CMAKE_FLAGS:-} >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

# The runs stay small: a number is at most 255 characters, and a few blocks and areas reach
# every rule of a run. A freed block stays poisoned while the next few dozen runs are made;
# shorter stacks of where memory was taken make each allocation cheaper.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=4:malloc_context_size=8}
max_len() {
    case $1 in
        numbers) echo 300 ;;
        area_reader | ls_reader) echo 1024 ;;
        *) echo 2048 ;;
    esac
}

# One process of a target for the given seconds: fuzz TARGET SECONDS LOG [libFuzzer options]
fuzz() {
    local target=$1 seconds=$2 log=$3
    shift 3
    mkdir -p "$build/corpus/$target" "$build/findings/$target" "$(dirname "$log")"
    # The studio's area editing is JavaScript, fuzzed by a script of its own under node, with
    # the program's area reader as its oracle; it starts from the area reader's corpus.
    if [ "$target" = studio_text ]; then
        if ! command -v node >/dev/null; then
            echo "node is not installed: fuzz_studio_text is skipped" >"$log"
            return 0
        fi
        node fuzz/studio_text_fuzz.mjs --seconds "$seconds" --seed "${FUZZ_SEED:-$RANDOM$RANDOM}" \
            --oracle "$build/fuzz/area_oracle" --findings "$build/findings/$target" \
            --corpus fuzz/corpus/area_reader >"$log" 2>&1
        return
    fi
    # New inputs go into the build's own corpus; the repository's stays as it is.
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len="$(max_len "$target")" -print_final_stats=1 -dict=fuzz/lensmith.dict \
        -artifact_prefix="$build/findings/$target/" "$@" \
        "$build/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1
}

runs_in() {
    sed -n 's/^stat::number_of_executed_units: *//p' "$@" | awk '{ n += $1 } END { print n + 0 }'
}

report_finding() {
    grep -h -E -A12 'FUZZ FINDING|ERROR: |runtime error|SUMMARY' "$@" | head -60 || true
}

if [ "${1:-}" != "--long" ]; then
    seconds=${1:-60}
    failed=0
    for target in "${targets[@]}"; do
        log="$build/logs/$target.log"
        if fuzz "$target" "$seconds" "$log"; then
            outcome="no finding"
        else
            outcome="FOUND A FAULT"
            failed=1
        fi
        took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
        corpus="corpus $(ls "$build/corpus/$target" | wc -l) inputs"
        [ "$target" = studio_text ] && corpus="no corpus"
        echo "fuzz_$target: $(runs_in "$log") runs in ${took:-?} s, $corpus: $outcome"
        if [ "$outcome" != "no finding" ]; then
            report_finding "$log"
            echo "input kept in $build/findings/$target/"
        fi
    done
    if [ $failed -eq 0 ]; then
        echo "fuzz: ${#targets[@]} passed, 0 failed"
    else
        echo "fuzz: a target found a fault"
    fi
    exit $failed
fi

# The campaign: one process for each target named in the plan, FUZZ_CORES at a time, each for
# an equal share of the hours. The plan gives the whole runs, where the camera and tracking
# rules are, more than half of the cores, and the numbers, which are fast, one.
cores=${FUZZ_CORES:-6}
hours=${FUZZ_HOURS:-1.5}
plan=${FUZZ_PLAN:-"numbers numbers whole_run whole_run whole_run whole_run faulty_run faulty_run
                   faulty_run map_run area_reader ls_reader studio_text"}
processes=$(echo $plan | wc -w)
share=$(awk -v h="$hours" -v c="$cores" -v p="$processes" 'BEGIN { printf "%d", h * 3600 * c / p }')
logs="$build/logs/long"
rm -rf "$logs" "$build/findings"
mkdir -p "$logs"
export build
export -f fuzz max_len
echo "fuzz: the long campaign, $cores processes at a time, $share s each"
n=0
for target in $plan; do
    n=$((n + 1))
    echo "$target $n"
done | nice xargs -P "$cores" -L 1 bash -c \
    'fuzz "$0" '"$share"' "$build/logs/long/$0-$1.log" -reload=60 || true'

failed=0
total=0
for target in "${targets[@]}"; do
    logs_of=("$logs/$target"-*.log)
    [ -e "${logs_of[0]}" ] || continue # not in the plan
    runs=$(runs_in "${logs_of[@]}")
    total=$((total + runs))
    outcome="no finding"
    if [ -n "$(ls -A "$build/findings/$target")" ]; then
        outcome="FOUND A FAULT"
        failed=1
        report_finding "${logs_of[@]}"
    fi
    if [ "$target" = studio_text ]; then
        echo "fuzz_$target: $runs runs in ${#logs_of[@]} processes: $outcome"
        continue
    fi
    # The repository's corpus becomes minimal again: its named seeds, and the fewest inputs
    # (named by their SHA-1, as libFuzzer names them) that reach all that it and the build's
    # corpus reach.
    minimal="$build/minimal/$target"
    rm -rf "$minimal"
    mkdir -p "$minimal"
    "$build/fuzz/fuzz_$target" -merge=1 -max_len="$(max_len "$target")" \
        "$minimal" "fuzz/corpus/$target" "$build/corpus/$target" >"$logs/$target-merge.log" 2>&1
    find "fuzz/corpus/$target" -type f -regextype egrep -regex '.*/[0-9a-f]{40}' -delete
    for seed in "fuzz/corpus/$target"/*; do
        rm -f "$minimal/$(sha1sum <"$seed" | cut -d' ' -f1)"
    done
    cp "$minimal"/* "fuzz/corpus/$target/" 2>/dev/null || true
    echo "fuzz_$target: $runs runs in ${#logs_of[@]} processes," \
        "corpus $(ls "fuzz/corpus/$target" | wc -l) inputs: $outcome"
done
echo "fuzz: $total runs in all"
exit $failed
