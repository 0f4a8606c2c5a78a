#!/bin/sh
# The core is the SDK's ground floor: every other subsystem stands on it, so nothing in
# sdk/core may include a header of theirs. Prints each include that does and fails.
#
# Usage: tools/check-layers.sh [source root]   (default: the checkout this script is in)
set -eu

root=$(cd "${1:-$(dirname "$0")/..}" && pwd -P)
core="$root/sdk/core"
above="connectivity game plugins models http qml"

if [ ! -d "$core" ]; then
    echo "check-layers: no $core" >&2
    exit 2
fi

headers=$(mktemp)
includes=$(mktemp)
found=$(mktemp)
trap 'rm -f "$headers" "$includes" "$found"' EXIT

# "own <path>" for each header of the core, "above <name> <subsystem>" for the others'.
find "$core" -type f \( -name '*.h' -o -name '*.hpp' \) | sed 's|^|own |' > "$headers"
for subsystem in $above; do
    [ -d "$root/sdk/$subsystem" ] || continue
    find "$root/sdk/$subsystem" -type f \( -name '*.h' -o -name '*.hpp' \) |
        sed -e 's|.*/||' -e "s|^|above |" -e "s|\$| $subsystem|"
done >> "$headers"

# Every include of the core, as "file:line:header".
grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.mm' \
        '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' "$core" |
    sed -E 's/^([^:]+:[0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">].*/\1:\2/' \
    > "$includes" || true

awk -v core="$core" -v root="$root" -v above="$(echo $above | tr ' ' '|')" '
    # Resolves "." and ".." in an absolute path.
    function normal(path,    parts, n, i, out, depth, stack) {
        n = split(path, parts, "/")
        depth = 0
        for (i = 1; i <= n; ++i) {
            if (parts[i] == "" || parts[i] == ".")
                continue
            if (parts[i] == "..") {
                if (depth > 0)
                    --depth
                continue
            }
            stack[++depth] = parts[i]
        }
        out = ""
        for (i = 1; i <= depth; ++i)
            out = out "/" stack[i]
        return out
    }
    FNR == NR {
        if ($1 == "own")
            own[$2] = 1
        else
            owner[$2] = $3
        next
    }
    {
        line = $0
        included = line
        sub(/^[^:]*:[0-9]+:/, "", included)
        where = substr(line, 1, length(line) - length(included) - 1)
        file = where
        sub(/:[0-9]+$/, "", file)
        dir = file
        sub(/\/[^\/]*$/, "", dir)
        # A header of the core its own, even where a subsystem above has one of that name.
        if ((normal(core "/" included) in own) || (normal(dir "/" included) in own))
            next
        name = included
        sub(/.*\//, "", name)
        subsystem = owner[name]
        if (subsystem == "" && included ~ ("(^|/)(" above ")/"))
            subsystem = "(another subsystem)"
        if (subsystem != "")
            printf "%s: includes \"%s\" of sdk/%s\n", substr(where, length(root) + 2), included, subsystem
    }
' "$headers" "$includes" > "$found"

if [ -s "$found" ]; then
    cat "$found"
    echo "check-layers: sdk/core must not include headers of the subsystems built on it" >&2
    exit 1
fi
echo "check-layers: sdk/core includes nothing of the subsystems built on it"
