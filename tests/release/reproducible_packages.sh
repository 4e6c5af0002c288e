#!/bin/sh
# Packs the build twice, as two users, under the umasks 022 and 077, in two directories and
# two locales, and checks that the .deb, the .tar.gz and, where it is made, the Windows .zip
# are the same bytes both times. Without root there is no second user: both packs are made
# by this one, compared, and the test is then reported skipped with the reason.
#   reproducible_packages.sh CMAKE SOURCE_DIR LINUX_INPUTS WITH_DEB [WINDOWS_INPUTS]
#   reproducible_packages.sh --pack CMAKE SOURCE_DIR LINUX_INPUTS WITH_DEB WINDOWS_INPUTS DIR
set -eu

if [ "$1" = --pack ]; then
    cmake=$2 source=$3 linux=$4 with_deb=$5 windows=$6 out=$7
    export SOURCE_DATE_EPOCH=1700000000
    mkdir -p "$out"
    if [ "$with_deb" = ON ]; then
        "$cmake" -D INPUTS="$linux" -D OUT="$out" -P "$source/cmake/deb_package.cmake" >/dev/null
    fi
    "$cmake" -D INPUTS="$linux" -D OUT="$out" -P "$source/cmake/tarball_package.cmake" >/dev/null
    if [ -n "$windows" ]; then
        "$cmake" -D FOLDER="$out/windows/lensmith-windows" -D ZIP="$out/lensmith-windows.zip" \
                 -D INPUTS="$windows" -P "$source/cmake/windows_zip.cmake" >/dev/null
        rm -rf "$out/windows"
    fi
    exit 0
fi

cmake=$1 source=$2 linux=$3 with_deb=$4 windows=${5:-}
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
chmod 755 "$base"
first=$base/first
second=$base/a/longer/path/for/the/second
mkdir -p "$base/a/longer/path/for/the"
chmod -R 755 "$base/a"

second_locale=C.UTF-8
if locale -a 2>/dev/null | grep -qx 'de_DE.utf8'; then
    second_locale=de_DE.UTF-8
fi

(umask 022 && LC_ALL=C sh "$self" --pack "$cmake" "$source" "$linux" "$with_deb" "$windows" "$first")

skipped=""
build=$(sed -n 's/^set(BUILD_DIR "\(.*\)")$/\1/p' "$linux")
as_nobody="setpriv --reuid=nobody --regid=nogroup --clear-groups"
if [ "$(id -u)" != 0 ]; then
    skipped="not run as root, so the second pack is made by the same user"
elif ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1 ||
     ! getent group nogroup >/dev/null; then
    skipped="setpriv, the user nobody or the group nogroup is missing"
elif ! $as_nobody sh -c 'test -r "$1/cmake_install.cmake" && test -r "$1/lensmith" &&
                         test -r "$2/cmake/deb_package.cmake" && test -r "$2/README.md"' \
        sh "$build" "$source"; then
    skipped="the user nobody cannot read the build or the checkout"
fi

if [ -z "$skipped" ]; then
    mkdir "$second"
    chown nobody:nogroup "$second"
    # An install writes its list of files into the build directory: that one file is lent
    # to nobody for the pack, and given back after it.
    manifest=$build/install_manifest.txt
    touch "$manifest"
    owner=$(stat -c %u:%g "$manifest")
    chown nobody:nogroup "$manifest"
    status=0
    $as_nobody env HOME="$second" LC_ALL=$second_locale sh -c 'umask 077 && exec sh "$@"' \
        sh "$self" --pack "$cmake" "$source" "$linux" "$with_deb" "$windows" "$second" ||
        status=$?
    chown "$owner" "$manifest"
    [ "$status" -eq 0 ] || exit "$status"
else
    (umask 077 && LC_ALL=$second_locale sh "$self" --pack "$cmake" "$source" "$linux" \
        "$with_deb" "$windows" "$second")
fi

count=0
for package in "$first"/*.deb "$first"/*.tar.gz "$first"/*.zip; do
    [ -e "$package" ] || continue
    name=$(basename "$package")
    if ! cmp -s "$package" "$second/$name"; then
        echo "$name differs between the two packs (in $base, kept)"
        trap - EXIT
        exit 1
    fi
    count=$((count + 1))
done
if [ "$count" -eq 0 ]; then
    echo "no package was made"
    exit 1
fi
if [ -n "$skipped" ]; then
    echo "Skipped as a second user: $skipped (two umasks, directories and locales agree)"
    exit 77
fi
echo "The packages are the same bytes for two users, umasks, directories and locales"
