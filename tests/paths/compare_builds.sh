#!/bin/sh
# Runs lensmith and the build with the portable line-end marks and digit words (no SSE2) on
# generated demos, whole and damaged (Ctrl-Z, LF or CR alone, cut short, a line longer than
# the read buffer), with several sets of switches, and fails when their consoles, exit
# statuses or CAM files differ.
#   compare_builds.sh LENSMITH LENSMITH_PORTABLE DEMOGEN WORKDIR
set -eu
fast=$1
portable=$2
demogen=$3
work=$4
rm -rf "$work"
mkdir -p "$work/fast" "$work/portable"
cd "$work"

compared=0
failed=0

# Run PROGRAM DIRECTORY LS ZDF SWITCHES...: the console and the status in DIRECTORY.
Run() {
    program=$1 directory=$2 ls=$3 zdf=$4
    shift 4
    rm -f "$directory/out.cam"
    status=0
    (cd "$directory" && "$program" "../$ls" out.cam "../$zdf" "$@" >console) || status=$?
    echo "$status" >"$directory/status"
}

# Compare LS ZDF: both programs under every set of switches.
Compare() {
    for switches in "" "/T" "/T /P" "/T /V /L0.3" "/C /E7 /T" "/P /L2 /T /V"; do
        # shellcheck disable=SC2086
        Run "$fast" fast "$1" "$2" $switches
        # shellcheck disable=SC2086
        Run "$portable" portable "$1" "$2" $switches
        compared=$((compared + 1))
        for file in console status out.cam; do
            if ! cmp -s "fast/$file" "portable/$file"; then
                echo "differ: $1 $2 [$switches] in $file"
                failed=$((failed + 1))
                break
            fi
        done
    done
}

# Insert FILE OFFSET BYTES OUT: OUT is FILE with BYTES put in at OFFSET.
Insert() {
    head -c "$2" "$1" >"$4"
    printf "$3" >>"$4"
    tail -c +"$(($2 + 1))" "$1" >>"$4"
}

for seed in 1 2 3 4; do
    for areas in 5 60 400; do
        "$demogen" --seed $seed --size 600K --areas $areas --ls demo.ls --zdf areas.zdf --force >/dev/null
        Compare demo.ls areas.zdf
    done
done

# The demos that seek out rounding boundaries and the rarer forms of the input.
for seed in 5 6; do
    "$demogen" --seed $seed --size 600K --areas 60 --others 12 --boundaries --ls edges.ls --zdf edges.zdf --force >/dev/null
    Compare edges.ls edges.zdf
done

"$demogen" --seed 9 --size 3M --areas 50 --ls big.ls --zdf big.zdf --force >/dev/null
Compare big.ls big.zdf
size=$(wc -c <big.ls)
# A Ctrl-Z inside a line, at the start of a line, and right after a line end.
Insert big.ls 1000000 '\032' ctrlz1.ls
Compare ctrlz1.ls big.zdf
offset=$(grep -b -m 1 -o 'origin_y' big.ls | tail -n 1 | cut -d: -f1)
Insert big.ls "$offset" '\032' ctrlz2.ls
Compare ctrlz2.ls big.zdf
# The first line end past 2 MiB, the Ctrl-Z behind its CR LF.
end=$(tail -c +2097153 big.ls | grep -b -m 1 -o "$(printf '\r')" | head -n 1 | cut -d: -f1)
Insert big.ls $((2097152 + end + 2)) '\032' ctrlz3.ls
Compare ctrlz3.ls big.zdf
# A Ctrl-Z right after a block, which ends the demo normally.
closing=$(grep -b -o '^}' big.ls | sed -n 50p | cut -d: -f1)
Insert big.ls $((closing + 3)) '\032' ctrlz4.ls
Compare ctrlz4.ls big.zdf
# Line ends of one character only.
tr -d '\r' <big.ls >lf.ls
Compare lf.ls big.zdf
tr -d '\n' <big.ls >cr.ls
Compare cr.ls big.zdf
# Cut short inside a block, and inside a CR LF pair.
head -c $((size / 2)) big.ls >cut.ls
Compare cut.ls big.zdf
crlf=$(grep -b -m 1 -o "$(printf '\r')" big.ls | tail -n 1 | cut -d: -f1)
head -c $((crlf + 1)) big.ls >cutcr.ls
Compare cutcr.ls big.zdf
# A line of 300,000 characters at block level, longer than the read buffer.
block=$(grep -b -o '^block {' big.ls | sed -n 100p | cut -d: -f1)
head -c "$block" big.ls >long.ls
head -c 300000 /dev/zero | tr '\0' 'x' >>long.ls
printf '\r\n' >>long.ls
tail -c +"$((block + 1))" big.ls >>long.ls
Compare long.ls big.zdf

echo "$((compared - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
