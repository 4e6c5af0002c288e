#!/bin/sh
# Packs the build twice, as two users, under the umasks 022 and 077, in two directories and
# two locales, and checks that the .deb, the .tar.gz and, where it is made, the Windows .zip
# are the same bytes both times. The second pack is made by nobody. When a directory above the
# checkout or the build is closed to nobody (a home of mode 0700, say), that pack runs in a
# private mount namespace in which each such directory is covered by an open stand-in that
# holds only the entries on the way, bound to the real ones: the paths stay the same, nobody
# reads the real files, and no mode outside changes. Without root, setpriv or a way to reach
# the files there is no second user: both packs are made by this one, compared, and the test
# is then reported skipped with the reason.
#   reproducible_packages.sh CMAKE SOURCE_DIR LINUX_INPUTS WITH_DEB [WINDOWS_INPUTS]
#   reproducible_packages.sh --pack CMAKE SOURCE_DIR LINUX_INPUTS WITH_DEB WINDOWS_INPUTS DIR
#   reproducible_packages.sh --as-nobody OPEN STANDS PATHS -- COMMAND...
set -eu

as_nobody="setpriv --reuid=nobody --regid=nogroup --clear-groups"

# Runs COMMAND as nobody once every path of PATHS (one a line) can be reached by it, each
# closed directory above them covered by an open one made in STANDS, if OPEN is yes (only in
# a mount namespace of its own). Exits 77 if nobody still cannot reach them.
if [ "$1" = --as-nobody ]; then
    open=$2 stands=$3 paths=$4
    shift 5
    if [ "$open" = yes ]; then
        # Every directory above a path, parents before their children.
        above=$(printf '%s\n' "$paths" | while IFS= read -r path; do
                    while [ "$path" != / ]; do
                        path=$(dirname "$path")
                        printf '%s\n' "$path"
                    done
                done | LC_ALL=C sort -u)
        count=0
        printf '%s\n' "$above" | while IFS= read -r dir; do
            if $as_nobody test -x "$dir"; then
                continue
            fi
            count=$((count + 1))
            stand=$stands/$count
            mkdir -m 755 "$stand"
            prefix=${dir%/}/
            printf '%s\n' "$paths" | while IFS= read -r path; do
                case $path in
                    "$prefix"*) ;;
                    *) continue ;;
                esac
                rest=${path#"$prefix"}
                entry=${rest%%/*}
                if [ -e "$stand/$entry" ]; then
                    continue
                elif [ -d "$dir/$entry" ]; then
                    mkdir "$stand/$entry"
                else
                    touch "$stand/$entry"
                fi
                mount --rbind "$dir/$entry" "$stand/$entry"
            done
            # --rbind, so that the entries bound into the stand-in come along.
            mount --rbind "$stand" "$dir"
        done
    fi
    # Everything the packs read; what the build's install script names lies under these.
    printf '%s\n' "$paths" | while IFS= read -r path; do
        $as_nobody test -r "$path" || exit 77
    done || exit 77
    exec $as_nobody "$@"
fi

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
if [ "$(id -u)" != 0 ]; then
    skipped="not run as root, so the second pack is made by the same user"
elif ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1 ||
     ! getent group nogroup >/dev/null; then
    skipped="setpriv, the user nobody or the group nogroup is missing"
fi

if [ -z "$skipped" ]; then
    # nobody's own directories to pack in and for the temporary files of the tools.
    temporary=$base/temporary
    mkdir "$second" "$temporary" "$base/stands"
    chown nobody:nogroup "$second" "$temporary"
    # An install writes its list of files into the build directory: that one file is lent
    # to nobody for the pack, and given back after it.
    manifest=$build/install_manifest.txt
    touch "$manifest"
    owner=$(stat -c %u:%g "$manifest")
    chown nobody:nogroup "$manifest"
    # What nobody must reach: the programs and the pages it packs, the scripts that pack
    # them, and where it packs.
    paths=$(printf '%s\n' "$build/cmake_install.cmake" "$build/lensmith" "$linux" \
                ${windows:+"$windows"} "$source/cmake/deb_package.cmake" "$source/README.md" \
                "$self" "$cmake" "$second" "$temporary")
    # Without a mount namespace of its own (a container may forbid it), nobody reaches only
    # what is open to it already.
    open=no
    namespace=""
    if command -v unshare >/dev/null && unshare --mount --propagation private true 2>/dev/null
    then
        open=yes
        namespace="unshare --mount --propagation private"
    fi
    status=0
    $namespace sh "$self" --as-nobody "$open" "$base/stands" "$paths" -- \
        env HOME="$second" TMPDIR="$temporary" LC_ALL=$second_locale \
        sh -c 'umask 077 && cd && exec sh "$@"' \
        sh "$self" --pack "$cmake" "$source" "$linux" "$with_deb" "$windows" "$second" ||
        status=$?
    chown "$owner" "$manifest"
    if [ "$status" -eq 77 ]; then
        skipped="the user nobody cannot read the build or the checkout"
        if [ "$open" = no ]; then
            skipped="$skipped, and no mount namespace (unshare --mount) can be made to reach them"
        fi
        rm -rf "$second"
    elif [ "$status" -ne 0 ]; then
        exit "$status"
    fi
fi

if [ -n "$skipped" ]; then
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
