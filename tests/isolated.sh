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

# A test still running shortly before ctest's time limit (SARVO_TEST_TIMEOUT, in seconds) is
# stopped here instead, after the stacks of its threads were written out where gdb is at hand:
# ctest's own kill leaves nothing to tell where it hung. The watcher looks once a second, so
# that it ends with the test; it is stopped when the test ends, and its sleeps hold no output
# open for ctest to wait on.
"$@" &
test_pid=$!
watcher=
if [ -n "${SARVO_TEST_TIMEOUT:-}" ] && [ "$SARVO_TEST_TIMEOUT" -gt 30 ]; then
    (
        deadline=$((SARVO_TEST_TIMEOUT - 20))
        waited=0
        while kill -0 "$test_pid" 2>/dev/null; do
            if [ "$waited" -ge "$deadline" ]; then
                echo "isolated.sh: the test still runs after ${waited} s; its threads:" >&2
                if command -v gdb >/dev/null 2>&1; then
                    gdb -p "$test_pid" -batch -nx -ex "thread apply all bt" </dev/null >&2 2>&1
                fi
                kill "$test_pid" 2>/dev/null
                sleep 3
                kill -9 "$test_pid" 2>/dev/null
                break
            fi
            sleep 1 >/dev/null 2>&1
            waited=$((waited + 1))
        done
    ) &
    watcher=$!
fi
wait "$test_pid"
status=$?
if [ -n "$watcher" ]; then
    kill "$watcher" 2>/dev/null
    wait "$watcher" 2>/dev/null
fi
if [ -n "$xserver" ]; then
    kill "$xserver" 2>/dev/null
    wait "$xserver" 2>/dev/null
fi
rm -rf "$root"
exit $status
