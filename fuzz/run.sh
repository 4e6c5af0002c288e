#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer in build-fuzz and runs each of them for the
# given number of seconds (default 60), starting from the seeds in fuzz/corpus/<target>.
# Exits non-zero when any target finds a fault; the input that caused it is kept in
# build-fuzz/findings/<target>/ and the target's output in build-fuzz/logs/<target>.log.
#   fuzz/run.sh 60       what CI runs
#   fuzz/run.sh 14400    four hours for each target
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD:-build-fuzz}
jobs=${JOBS:-6}

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DLENSMITH_FUZZ=ON -DLENSMITH_TESTS=OFF \
    ${CMAKE_FLAGS:-} >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

failed=0
for target in numbers area_reader ls_reader whole_run faulty_run; do
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    log="$build/logs/$target.log"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    # New inputs go into the build's own corpus; the seeds in the repository stay as they are.
    if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -dict=fuzz/lensmith.dict -artifact_prefix="$findings/" \
        "$corpus" "fuzz/corpus/$target" \
        >"$log" 2>&1; then
        outcome="no finding"
    else
        outcome="FOUND A FAULT"
        failed=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
    echo "fuzz_$target: ${runs:-?} runs in ${took:-?} s, corpus $(ls "$corpus" | wc -l) inputs: $outcome"
    if [ "$outcome" != "no finding" ]; then
        grep -E -A12 'FUZZ FINDING|ERROR: |runtime error|SUMMARY' "$log" | head -60 || true
        echo "input kept in $findings/"
    fi
done
if [ $failed -eq 0 ]; then
    echo "fuzz: 5 passed, 0 failed"
else
    echo "fuzz: a target found a fault"
fi
exit $failed
