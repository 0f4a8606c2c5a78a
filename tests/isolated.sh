#!/bin/sh
# Runs one test with a home and XDG directories of its own, removed afterwards, so that no
# test reads or writes the real user's files.
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/sarvo-test.XXXXXX")
mkdir -p "$root/home" "$root/config" "$root/data" "$root/cache" "$root/runtime"
chmod 700 "$root/runtime"
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
       XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/runtime"
export QT_QPA_PLATFORM="${SARVO_TEST_PLATFORM:-offscreen}"
export LC_ALL=C.UTF-8 LANG=C.UTF-8 TZ="${TZ:-UTC}"
"$@"
status=$?
rm -rf "$root"
exit $status
