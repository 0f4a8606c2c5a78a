#!/bin/sh
# Runs one test with a home and XDG directories of its own, removed afterwards, so that no
# test reads or writes the real user's files. A test that draws on an X server
# (SARVO_TEST_PLATFORM=xcb) gets a virtual one of its own as well: tests run side by side,
# and on a shared server one test's new window takes the input focus from another's, which
# cancels a press that is being held.
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/sarvo-test.XXXXXX")
mkdir -p "$root/home" "$root/config" "$root/data" "$root/cache" "$root/runtime"
chmod 700 "$root/runtime"
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
       XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/runtime"
export QT_QPA_PLATFORM="${SARVO_TEST_PLATFORM:-offscreen}"
export LC_ALL=C.UTF-8 LANG=C.UTF-8 TZ="${TZ:-UTC}"

xserver=
if [ "$QT_QPA_PLATFORM" = xcb ] && command -v Xvfb >/dev/null 2>&1; then
    # The server picks a free display number itself and writes it once it accepts clients.
    Xvfb -displayfd 3 -screen 0 "${SARVO_TEST_SCREEN:-1920x1080x24}" -nolisten tcp \
        3>"$root/display" 2>"$root/xvfb.log" &
    xserver=$!
    while [ ! -s "$root/display" ] && kill -0 "$xserver" 2>/dev/null; do
        sleep 0.05
    done
    if [ ! -s "$root/display" ]; then
        echo "isolated.sh: the virtual X server did not start:" >&2
        cat "$root/xvfb.log" >&2
        rm -rf "$root"
        exit 1
    fi
    export DISPLAY=":$(head -n 1 "$root/display")"
fi

"$@"
status=$?
if [ -n "$xserver" ]; then
    kill "$xserver" 2>/dev/null
    wait "$xserver" 2>/dev/null
fi
rm -rf "$root"
exit $status
