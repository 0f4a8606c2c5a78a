#!/bin/sh
# Inside a private D-Bus session: starts an unlocked gnome-keyring that offers the Secret
# Service, runs the given command and stops the keyring afterwards.
set -u
eval "$(printf '' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
export GNOME_KEYRING_CONTROL SSH_AUTH_SOCK 2>/dev/null || true
"$@"
status=$?
pkill -u "$(id -u)" -f "gnome-keyring-daemon --unlock --components=secrets" 2>/dev/null || true
exit $status
