#!/bin/sh
# Makes the .deb as make package makes it and runs lintian on it: any error or warning fails.
#   lintian_package.sh CMAKE SOURCE_DIR INPUTS LINTIAN SCRATCH
set -eu
cmake=$1 source=$2 inputs=$3 lintian=$4 scratch=$5
rm -rf "$scratch"
mkdir -p "$scratch"
SOURCE_DATE_EPOCH=1700000000 "$cmake" -D INPUTS="$inputs" -D OUT="$scratch" \
    -P "$source/cmake/deb_package.cmake" >/dev/null
# lintian warns of itself when it runs as root; that line is no finding.
status=0
findings=$("$lintian" --fail-on error,warning "$scratch"/*.deb 2>&1) || status=$?
printf '%s\n' "$findings" | grep -v '^running with root privileges is not recommended!$' || true
exit "$status"
