#!/bin/sh
# Builds everything and runs every test: under a virtual X server (for tests that really
# draw) and a private D-Bus session with an unlocked keyring (for the secret store).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/build.sh"
cd "$root/build"
exec xvfb-run -a -s "-screen 0 1920x1080x24" \
    dbus-run-session -- "$root/tools/with-keyring.sh" \
    ctest --output-on-failure -j"$(nproc)" "$@"
