#!/bin/sh
# Configures and builds everything into ./build (Ninja, ccache when present).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
# Line tables only (-g1): enough for readable backtraces, while full debug information,
# copied into each of the statically linked test programs, would take over 7 GB of disk.
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build "$root/build" -j"$(nproc)"
