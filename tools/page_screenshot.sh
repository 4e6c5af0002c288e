#!/usr/bin/env sh
# Takes a screenshot of a lensmap page with headless chromium, as the README's picture is made:
#   tools/page_screenshot.sh PAGE FRAGMENT PNG        (FRAGMENT such as '#t=7.25')
# CHROMIUM names the browser (default: chromium on PATH).
set -eu
page=$1 fragment=$2 png=$3
chromium=${CHROMIUM:-$(command -v chromium || true)}
if [ -z "$chromium" ]; then
    echo "page_screenshot: no chromium; install Debian's chromium or set CHROMIUM" >&2
    exit 1
fi
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
sandbox=
[ "$(id -u)" = 0 ] && sandbox=--no-sandbox
"$chromium" --headless --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --force-color-profile=srgb --hide-scrollbars \
    $sandbox --user-data-dir="$profile" --window-size=1280,1180 --virtual-time-budget=3000 \
    --screenshot="$(realpath -m "$png")" "file://$(realpath "$page")$fragment" 2>/dev/null
