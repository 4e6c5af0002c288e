#!/bin/sh
# Makes the wine prefixes the tests of the Windows programs run in, once: one for this user
# and, when that is root, one for nobody, as whom the end-to-end driver runs the cases that
# need file modes to refuse access. A prefix that is already made is left as it is.
#   make_wine_prefix.sh DIRECTORY-OF-PREFIXES
set -eu
prefixes=$1

# make_prefix USER [COMMAND-THAT-RUNS-AS-USER...]
make_prefix() {
    user=$1
    shift
    if [ -f "$prefixes/$user/system.reg" ]; then
        return 0
    fi
    mkdir -p "$prefixes/$user"
    chown "$user" "$prefixes/$user"
    # Without Mono and Gecko, which nothing here needs.
    "$@" env WINEPREFIX="$prefixes/$user" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        sh -c 'wineboot --init >/dev/null 2>&1; wineserver --wait'
    test -f "$prefixes/$user/system.reg"
}

mkdir -p "$prefixes"
chmod 755 "$prefixes"
make_prefix "$(id -un)"
if [ "$(id -u)" -eq 0 ]; then
    as_nobody="setpriv --reuid=nobody --regid=nogroup --clear-groups --"
    # In a checkout closed to other users (a home directory of mode 0700) nobody cannot
    # reach its prefix; the cases that run as nobody then skip, saying so.
    if $as_nobody test -x "$prefixes"; then
        make_prefix nobody $as_nobody
    else
        echo "The user nobody cannot reach $prefixes: no prefix for it, so the cases that run as nobody are skipped."
    fi
fi
