#!/bin/sh
# Builds and runs the model benchmarks and prints one table: each case of ours beside its
# reference (QSortFilterProxyModel with the same C++ comparator or row test; a full model reset
# with the same rows), in CPU time, with the ratio and the ratio the case must stay within.
# Usage: tools/bench.sh [build directory, default build]
# BENCH_REPETITIONS (default 3) sets how many times each case runs; the table gives the median.
#
# With --worklogs it runs the worklog benchmark (bench/worklogs, see its main.cpp) instead,
# BENCH_RUNS times (default 3), one run after another, and prints each goal's two figures and
# ratio as medians of the runs, beside each run's ratio and the machine's load before and after
# it (uptime). The ratios of one run are what counts on a busy machine: the sizes of a ratio
# ran within minutes of each other. Every run's own tables stay in the folder it names.
#   tools/bench.sh --worklogs [build directory, default build]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
worklogs=
if [ "${1:-}" = "--worklogs" ]; then
    worklogs=1
    shift
fi
build=${1:-"$root/build"}
repetitions=${BENCH_REPETITIONS:-3}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
fi

if [ -n "$worklogs" ]; then
    cmake --build "$build" -j4 --target bench_worklogs >/dev/null
    runs=${BENCH_RUNS:-3}
    logs=$(mktemp -d "${TMPDIR:-/tmp}/bench-worklogs.XXXXXX")
    for run in $(seq "$runs"); do
        echo "run $run of $runs ..." >&2
        uptime >"$logs/load-$run"
        (cd "$root" && QT_LOGGING_RULES="*.debug=false" SARVO_TEST_PLATFORM=xcb \
            dbus-run-session -- tools/with-keyring.sh sh tests/isolated.sh \
            "$build/bench/worklogs/bench_worklogs" -input bench/worklogs/bench_worklogs.qml \
            -maxwarnings 0) >"$logs/run-$run.log" 2>&1 \
            || echo "run $run failed: $logs/run-$run.log" >&2
        uptime >>"$logs/load-$run"
    done
    # The medians of the runs' closing tables.
    python3 - "$logs" "$runs" <<'EOF'
import os
import statistics
import sys

logs, runs = sys.argv[1], int(sys.argv[2])


def goals(path):
    """(goal, text) -> (first, second, ratio, within) from a run's closing table."""
    found, order, inside = {}, [], False
    if not os.path.exists(path):
        return found, order
    with open(path, errors="replace") as f:
        for line in f:
            cells = line[line.find("|"):].strip() if "|" in line else ""
            if cells.startswith("| goal | text |"):
                inside = True
                continue
            if not inside or not cells.startswith("| ") or cells.startswith("|---"):
                continue
            parts = [p.strip() for p in cells.strip("|").split("|")]
            if len(parts) < 6:
                continue
            key = (parts[0], parts[1])
            if key not in found:
                order.append(key)
            found[key] = (number(parts[2]), number(parts[3]), number(parts[4]), parts[5])
    return found, order


def number(text):
    text = text.replace("> ", "").replace(" (over)", "")
    try:
        return float(text)
    except ValueError:
        return None


def load(run):
    with open(os.path.join(logs, "load-%d" % run)) as f:
        return " / ".join(l.split("load average:")[-1].strip() for l in f if l.strip())


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def text(value):
    if value is None:
        return "-"
    return ("%.2f" % value) if abs(value) < 100 else ("%.0f" % value)


results, order = [], []
for run in range(1, runs + 1):
    found, run_order = goals(os.path.join(logs, "run-%d.log" % run))
    results.append(found)
    order += [k for k in run_order if k not in order]
for run in range(1, runs + 1):
    print("run %d: load average (1, 5, 15 min) before / after: %s" % (run, load(run)))
print("| goal | text | first | second | ratio (median) | ratio per run | within |")
print("|---|---|---:|---:|---:|---|---:|")
for key in order:
    rows = [r.get(key) for r in results]
    within = next((r[3] for r in rows if r), "")
    ratio = median([r[2] for r in rows if r])
    over = ""
    if ratio is not None and within.endswith("x") and ratio > float(within[:-1]):
        over = " (over)"
    print("| %s | %s | %s | %s | %s%s | %s | %s |" % (
        key[0], key[1], text(median([r[0] for r in rows if r])),
        text(median([r[1] for r in rows if r])), text(ratio), over,
        ", ".join(text(r[2]) if r else "-" for r in rows), within))
print("each run's tables: %s" % logs)
EOF
    exit 0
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
