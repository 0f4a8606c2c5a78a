#!/bin/sh
# Builds and runs the model benchmarks and prints one table: each case of ours beside its
# reference (QSortFilterProxyModel with the same C++ comparator or row test; a full model reset
# with the same rows), in CPU time, with the ratio and the ratio the case must stay within.
# Usage: tools/bench.sh [build directory, default build]
# BENCH_REPETITIONS (default 3) sets how many times each case runs; the table gives the median.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${1:-"$root/build"}
repetitions=${BENCH_REPETITIONS:-3}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
fi
cmake --build "$build" -j4 --target bench_sortfilterproxymodel bench_jsonlistmodel >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for bench in bench_sortfilterproxymodel bench_jsonlistmodel; do
    echo "running $bench ..." >&2
    # Each case runs several times, the cases of one benchmark in random order, and the table
    # takes the median: a case and its reference then meet the same passing load on the
    # machine, which one run each in a fixed order does not.
    QT_QPA_PLATFORM=offscreen "$build/bench/$bench" --benchmark_format=json \
        --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true \
        --benchmark_out="$out/$bench.json" --benchmark_out_format=json >/dev/null
done

python3 - "$out/bench_sortfilterproxymodel.json" "$out/bench_jsonlistmodel.json" <<'EOF'
import json
import sys

times = {}
for path in sys.argv[1:]:
    with open(path) as f:
        for b in json.load(f)["benchmarks"]:
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
            # Settings such as a warm-up time are appended to the name; the case is the rest.
            name = "/".join(p for p in b.get("run_name", b["name"]).split("/") if ":" not in p)
            times[name] = b["cpu_time"] * scale

rows = []
for name, ours in times.items():
    parts = name.split("/")
    if parts[0].startswith("BM_Sfpm_"):
        what = parts[0][len("BM_Sfpm_"):]
        reference = times.get("BM_Qt_" + what + "/" + parts[1])
        goal = 1.1 if what.startswith("Filter") else 1.5
        rows.append(((0, what, int(parts[1])), f"{what} {int(parts[1]):,} rows", ours, reference,
                     goal))
    elif parts[0] == "ModelUpdate":
        reference = times.get("ModelReset/" + parts[1] + "/" + parts[2])
        goal = 3.0 if parts[1] == "10pct_moved" else 1.0
        rows.append(((1, parts[1], int(parts[2])),
                     f"JsonListModel {parts[1]} {int(parts[2]):,} rows", ours, reference, goal))

print("| case | ours (ms) | reference (ms) | ratio | goal |")
print("|---|---:|---:|---:|---:|")
# The cases ran in random order; the table lists them by benchmark, case and size.
for _, case, ours, reference, goal in sorted(rows):
    if reference is None:
        continue
    ratio = ours / reference if reference > 0 else float("inf")
    mark = "" if ratio <= goal else " (over)"
    print(f"| {case} | {ours:.2f} | {reference:.2f} | {ratio:.2f}x{mark} | {goal}x |")
EOF
