#!/bin/sh
# The long run of the application's randomised fault test: the real data model against the
# fake Jira failing at random, until 1,000 timers (or the number given) were stopped. Prints
# the seed and the counts of lost, doubled and misdirected writes; ZOLU_FAULT_SEED repeats a
# run. Needs a build in ./build (or $BUILD_DIR); runs offscreen in a private D-Bus session.
#   tools/fault-run.sh [stops]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
stops=${1:-1000}
seed=${ZOLU_FAULT_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
log=$(mktemp "${TMPDIR:-/tmp}/zolu-faults.XXXXXX")
echo "seed $seed, $stops stops, log $log"
cd "$build"
status=0
ZOLU_FAULT_SEED=$seed ZOLU_FAULT_STOPS=$stops ZOLU_FAULT_ACTIONS=$((stops * 8)) \
    dbus-run-session -- "$root/tools/with-keyring.sh" \
    ctest -V --timeout 14400 -R '^tst_zolu_datamodel_tst_faults$' >"$log" 2>&1 || status=$?
grep -o 'FAULTS seed.*' "$log" | grep -v ' problems' || true
grep -A 50 'FAULTS problems' "$log" || true
exit $status
