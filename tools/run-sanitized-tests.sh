#!/bin/sh
# Builds everything with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-sanitized and runs the tests there the way tools/run-tests.sh runs them. Any report
# fails the test that made it; the files in tools/sanitizers/ suppress only reports that lie
# wholly inside Qt, the browser engine or other libraries.
# Extra arguments go to ctest (for example `-L cpp` for the C++ tests alone).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-sanitized"
"$root/tools/setup.sh"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSARVO_BUILD_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j"$(nproc)"

sanitizers="$root/tools/sanitizers"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_init_order=1:detect_stack_use_after_return=0"
ASAN_OPTIONS="$ASAN_OPTIONS:suppressions=$sanitizers/asan.supp"
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$sanitizers/ubsan.supp"
LSAN_OPTIONS="suppressions=$sanitizers/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
cd "$build"
exec xvfb-run -a -s "-screen 0 1920x1080x24" \
    dbus-run-session -- "$root/tools/with-keyring.sh" \
    ctest --output-on-failure -j"$(nproc)" "$@"
