#!/bin/sh
# The long run of the application's randomised fault test: the real data model against the
# fake Jira failing at random (every fault kind, connections closed after the work, creations
# saved after their client gave up and spent access tokens included), until 1,000 timers (or
# the number given) were stopped, once signed in to a Jira Server and once to Jira Cloud, side
# by side. The user's actions include alike worklogs back to back, edits of pending stops,
# sign-outs (and, on the cloud, forced ones and site switches with writes pending), Clear Cache
# and restarts amid the faults whose profile request fails or comes late while writes wait,
# with a stored record damaged now and then. Prints the seed and, per sign-in, the counts of lost, doubled, misdirected and
# wrongly deleted worklogs, of failures wrongly told and of timers lost at forced sign-outs;
# ZOLU_FAULT_SEED repeats a run. Needs a
# build in ./build (or $BUILD_DIR) and runs offscreen, each half in a private D-Bus session
# with its own keyring.
#   tools/fault-run.sh [stops]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
stops=${1:-1000}
seed=${ZOLU_FAULT_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
logs=$(mktemp -d "${TMPDIR:-/tmp}/zolu-faults.XXXXXX")
echo "seed $seed, $stops stops, logs in $logs"
cd "$build/tests/app"
pids=
for variant in test_serverSignIn test_cloudSignInWithSpentTokens; do
    ZOLU_FAULT_SEED=$seed ZOLU_FAULT_STOPS=$stops ZOLU_FAULT_ACTIONS=$((stops * 12)) \
    QT_LOGGING_RULES=qml.debug=false QT_QPA_PLATFORM=offscreen \
        dbus-run-session -- "$root/tools/with-keyring.sh" \
        sh "$root/tests/isolated.sh" "$build/tests/app/tst_zolu_faults" \
        -input "$root/tests/app/faults/tst_faults.qml" -import "$root/tests/app/faults" \
        -maxwarnings 0 "RandomFaults::$variant" >"$logs/$variant.log" 2>&1 &
    pids="$pids $!"
done
status=0
for pid in $pids; do
    wait "$pid" || status=$?
done
for log in "$logs"/*.log; do
    name=$(basename "$log" .log)
    grep -o 'FAULTS seed.*actions.*' "$log" | sed "s/^/$name: /" || echo "$name: no result"
    grep -A 50 'FAULTS problems' "$log" || true
    grep -E '^(PASS|FAIL!|SKIP) .*(SignIn|Tokens)' "$log" || true
done
exit $status
