#!/bin/sh
# tools/check-layers.sh against small trees of its own: it has to fail on a core that
# includes a header of a subsystem above it, and pass on one that does not.
set -eu

check="$(cd "$(dirname "$0")/../.." && pwd)/tools/check-layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree/sdk/core/linux" "$tree/sdk/http" "$tree/sdk/models/qsyncable"
: > "$tree/sdk/http/request.h"
: > "$tree/sdk/models/qsyncable/qsjsonlistmodel.h"
: > "$tree/sdk/core/system.h"
: > "$tree/sdk/core/linux/secretstore.h"
# The core may have a header of the same name as one above it, and include it.
: > "$tree/sdk/core/config.h"
: > "$tree/sdk/http/config.h"
cat > "$tree/sdk/core/system.cpp" <<'SOURCE'
#include "system.h"
#include "config.h"
#include "linux/secretstore.h"
#include <QObject>
SOURCE

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

sh "$check" "$tree" > /dev/null || fail "a clean core was refused"

for bad in '#include "request.h"' '#include <qsjsonlistmodel.h>' '  #  include "../http/request.h"'; do
    printf '%s\n' "$bad" > "$tree/sdk/core/bad.cpp"
    if output=$(sh "$check" "$tree" 2>&1); then
        fail "not refused: $bad"
    fi
    case "$output" in
        *"sdk/core/bad.cpp:1: includes"*) ;;
        *) fail "no file and line named for $bad: $output" ;;
    esac
done
rm "$tree/sdk/core/bad.cpp"

printf '#include "qsjsonlistmodel.h"\n' > "$tree/sdk/core/bad.h"
sh "$check" "$tree" > /dev/null 2>&1 && fail "a header of the core was not looked at"

echo "PASS"
