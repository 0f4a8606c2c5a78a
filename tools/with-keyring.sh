#!/bin/sh
# Inside a private D-Bus session: starts a gnome-keyring daemon of its own that offers the
# Secret Service, with a fresh login keyring unlocked by a throw-away password and kept in a
# temporary directory; runs the given command, then stops that daemon (and only that one).
set -u
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    echo "with-keyring.sh: no D-Bus session; run it under dbus-run-session" >&2
    exit 1
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/sarvo-keyring.XXXXXX")
mkdir -p "$dir/data" "$dir/runtime"
chmod 700 "$dir/runtime"
password=$(od -An -N24 -tx1 /dev/urandom | tr -d ' \n')
printf '%s' "$password" | HOME="$dir" XDG_DATA_HOME="$dir/data" XDG_RUNTIME_DIR="$dir/runtime" \
    gnome-keyring-daemon --foreground --unlock --components=secrets >"$dir/daemon.log" 2>&1 &
daemon=$!
unset password

stop_daemon() {
    kill "$daemon" 2>/dev/null
    wait "$daemon" 2>/dev/null
    rm -rf "$dir"
}
trap 'stop_daemon; exit 130' INT TERM

# The keyring answers once it owns the service name (asked of the bus, so that no other
# daemon gets started by activation) and its default collection is the unlocked login keyring.
has_owner() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null \
        | grep -q 'boolean true'
}
default_is_login() {
    dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets \
        org.freedesktop.Secret.Service.ReadAlias string:default 2>/dev/null \
        | grep -q '/collection/login'
}
ready=""
for _ in $(seq 100); do
    if has_owner && default_is_login; then
        ready=1
        break
    fi
    kill -0 "$daemon" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$ready" ]; then
    echo "with-keyring.sh: the keyring daemon did not answer" >&2
    cat "$dir/daemon.log" >&2
    stop_daemon
    exit 1
fi

export SARVO_TEST_KEYRING=1
"$@"
status=$?
trap - INT TERM
stop_daemon
exit $status
