#!/bin/sh
# The core is the SDK's ground floor: every other subsystem stands on it, so nothing in
# sdk/core may include a header of theirs. Prints each include that does and fails.
#
# Usage: tools/check-layers.sh [source root]   (default: the checkout this script is in)
set -eu

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
core="$root/sdk/core"
above="connectivity game plugins models http qml"

if [ ! -d "$core" ]; then
    echo "check-layers: no $core" >&2
    exit 2
fi

headers=$(mktemp)
found=$(mktemp)
trap 'rm -f "$headers" "$found"' EXIT

for subsystem in $above; do
    [ -d "$root/sdk/$subsystem" ] || continue
    find "$root/sdk/$subsystem" -type f \( -name '*.h' -o -name '*.hpp' \) \
        -exec basename {} \; | sed "s|\$| $subsystem|"
done | sort -u > "$headers"

# Every include of the core, as "file:line:header".
grep -rnE --include='*.h' --include='*.cpp' --include='*.mm' \
        '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' "$core" |
    sed -E 's/^([^:]+:[0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">].*/\1:\2/' |
    while IFS= read -r entry; do
        included=${entry##*:}
        where=${entry%:*}
        name=$(basename "$included")
        # A header of the core's own, even where an upper subsystem has one of that name.
        own=""
        for candidate in "$core/$included" "$(dirname "${where%:*}")/$included"; do
            if [ -e "$candidate" ]; then
                case "$(readlink -f "$candidate")" in
                    "$(readlink -f "$core")"/*) own=yes ;;
                esac
            fi
        done
        [ -z "$own" ] || continue
        owner=$(awk -v n="$name" '$1 == n { print $2; exit }' "$headers")
        case "$included" in
            */connectivity/*|*/game/*|*/plugins/*|*/models/*|*/http/*|*/qml/*)
                owner=${owner:-another subsystem} ;;
        esac
        if [ -n "$owner" ]; then
            echo "${where#"$root"/}: includes \"$included\" of sdk/$owner"
        fi
    done > "$found"

if [ -s "$found" ]; then
    cat "$found"
    echo "check-layers: sdk/core must not include headers of the subsystems built on it" >&2
    exit 1
fi
echo "check-layers: sdk/core includes nothing of the subsystems built on it"
