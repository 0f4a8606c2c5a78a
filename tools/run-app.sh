#!/bin/sh
# Builds everything and starts the application (under a virtual X server when there is no
# display).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/build.sh"
app="$root/build/app/zolu"
if [ ! -x "$app" ]; then
    echo "The build finished without making $app, so the application cannot be started." >&2
    exit 1
fi
# The sign-in page's browser engine refuses to start as root unless its sandbox is off.
if [ "$(id -u)" = 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$app" "$@"
fi
exec "$app" "$@"
