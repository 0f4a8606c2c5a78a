#!/bin/sh
# The long run of the application's randomised fault test: the real data model against the
# fake Jira failing at random, until 1,000 timers (or the number given) were stopped. Prints
# the seed and the counts of lost, doubled and misdirected writes; ZOLU_FAULT_SEED repeats a
# run, ZOLU_FAULT_TOKENS=1 adds the cloud variant with spent access tokens, and connections
# closed after Jira did the work are among the faults (ZOLU_FAULT_DROPS_AFTER_WORK=0 leaves
# them out). Needs a build in
# ./build (or $BUILD_DIR) and runs offscreen in a private D-Bus session with its own keyring.
#   tools/fault-run.sh [stops]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
stops=${1:-1000}
seed=${ZOLU_FAULT_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
log=$(mktemp "${TMPDIR:-/tmp}/zolu-faults.XXXXXX")
echo "seed $seed, $stops stops, log $log"
status=0
cd "$build/tests/app"
ZOLU_FAULT_SEED=$seed ZOLU_FAULT_STOPS=$stops ZOLU_FAULT_ACTIONS=$((stops * 8)) \
ZOLU_FAULT_DROPS_AFTER_WORK=${ZOLU_FAULT_DROPS_AFTER_WORK:-1} \
QT_LOGGING_RULES=qml.debug=false QT_QPA_PLATFORM=offscreen \
    dbus-run-session -- "$root/tools/with-keyring.sh" \
    sh "$root/tests/isolated.sh" "$build/tests/app/tst_zolu_faults" \
    -input "$root/tests/app/faults/tst_faults.qml" -import "$root/tests/app/faults" \
    -maxwarnings 0 >"$log" 2>&1 || status=$?
grep -o 'FAULTS seed.*' "$log" || true
grep -A 50 'FAULTS problems' "$log" || true
grep -E '^(PASS|FAIL!|SKIP)' "$log" || true
exit $status
