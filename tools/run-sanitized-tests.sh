#!/bin/sh
# Builds with clang, AddressSanitizer and UndefinedBehaviorSanitizer into ./build-sanitized
# and runs the tests there the way tools/run-tests.sh runs them. Any report fails the test
# that made it; the files in tools/sanitizers/ suppress only reports that lie wholly inside
# Qt, the browser engine or other libraries; a check whose reports those files cannot name is
# turned off only for the test that meets it, through that test's ENVIRONMENT_MODIFICATION
# (appended to ASAN_OPTIONS; the reason stands where it is set). Tests labelled `nosanitize`
# cannot run under the sanitizers and are left out (the reason stands where the label is
# set); none is today. The randomised fault test runs here too, as in the normal run. Every
# test's time limit is twice that of the normal run: the checks slow the tests down, the
# processes that start the application most.
#
#   tools/run-sanitized-tests.sh [--cpp] [ctest arguments...]
#
# --cpp builds and runs the C++ tests alone (label `cpp`). SARVO_JOBS sets how many
# compilers and tests run at once (default: the number of cores).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-sanitized"
jobs="${SARVO_JOBS:-$(nproc)}"
target=all
select=""
if [ "${1:-}" = "--cpp" ]; then
    shift
    target=sarvo_cpp_tests
    select="-L cpp"
fi
"$root/tools/setup.sh"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# Line tables are all the reports need to name functions, files and lines.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DSARVO_BUILD_BENCHMARKS=OFF -DSARVO_TEST_TIME_FACTOR=2 \
    -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j"$jobs" --target "$target"

sanitizers="$root/tools/sanitizers"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_init_order=1:detect_stack_use_after_return=0"
ASAN_OPTIONS="$ASAN_OPTIONS:suppressions=$sanitizers/asan.supp"
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$sanitizers/ubsan.supp"
LSAN_OPTIONS="suppressions=$sanitizers/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
# Mesa's software GL driver, which tests that draw on Xvfb load, is unloaded at exit while
# it still holds blocks; LeakSanitizer then reports them without any name to suppress them
# by. Loaded from the start it stays, and what it holds is not lost.
for driver in /usr/lib/*/dri/swrast_dri.so; do
    [ -e "$driver" ] && export LD_PRELOAD="$driver"
done
cd "$build"
# shellcheck disable=SC2086 # $select is empty or two words on purpose
exec xvfb-run -a -s "-screen 0 1920x1080x24" \
    dbus-run-session -- "$root/tools/with-keyring.sh" \
    ctest --output-on-failure -j"$jobs" -LE '^nosanitize$' $select "$@"
