#!/usr/bin/env python3
"""Measures the application's start as a user sees it, against a bare Qt Quick window.

Builds what it needs, starts a virtual X server of its own and the tests' fake Jira on
127.0.0.1 with a user who owns 1,000 worklogs over 30 days, then launches, several times each:

- the bare window (bench/startup/barewindow): launch to the first drawn frame, memory 3 s later;
- the application as a new user (home and XDG directories of its own, an empty keyring): launch
  to the first drawn frame, then a sign-in to the fake Jira through the server form, from the
  Return key to the first worklog rows drawn;
- the application again with that session stored: launch to the first drawn frame, memory 3 s
  later, whether the browser engine's library is loaded, and launch to the first rows.

Both programs are measured cold and warm, and each is set against the other in the same state:
cold is a launch with an empty XDG_CACHE_HOME (no compiled QML, no shaders, no HTTP cache);
warm is a launch in the folders of an earlier launch of the same program, which filled them.
The new user's launch is always cold. The sign-in is set against fetching the same answers with
curl, one request after another as the application needs them. Prints the medians with the
ratios and the goals.

Usage: tools/startup-bench.py [--runs N] [--build DIR]
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
USER = "bench"
PASSWORD = "bench-password"


def build(build_dir):
    if not os.path.exists(os.path.join(build_dir, "CMakeCache.txt")):
        subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"], check=True,
                       stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j4", "--target", "zolu", "barewindow",
                    "startupdriver", "fakejiraserver"], check=True, stdout=subprocess.DEVNULL)


def start_xserver(work):
    display_file = os.path.join(work, "display")
    with open(display_file, "w") as out:
        server = subprocess.Popen(["Xvfb", "-displayfd", str(out.fileno()), "-screen", "0",
                                   "1280x1024x24", "-nolisten", "tcp"],
                                  pass_fds=(out.fileno(),), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
    for _ in range(200):
        with open(display_file) as f:
            text = f.read().strip()
        if text:
            return server, ":" + text.splitlines()[0]
        if server.poll() is not None:
            break
        time.sleep(0.05)
    server.kill()
    sys.exit("startup-bench: the virtual X server did not start")


def private_environment(base, work, name):
    """A home and XDG directories of its own, as a new user has."""
    root = tempfile.mkdtemp(prefix=name + ".", dir=work)
    env = dict(base)
    for key, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"),
                     ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache"),
                     ("XDG_RUNTIME_DIR", "runtime")):
        path = os.path.join(root, sub)
        os.makedirs(path, mode=0o700)
        env[key] = path
    return env


def driver_results(output):
    results = []
    for line in output.splitlines():
        line = line.strip()
        if line.startswith("{"):
            results.append(json.loads(line))
    return results


def run_bare(build_dir, env):
    """A cold launch in fresh folders, then a warm one in the folders it filled."""
    driver = os.path.join(build_dir, "bench/startup/startupdriver")
    bare = os.path.join(build_dir, "bench/startup/barewindow")
    results = []
    for _ in ("cold", "warm"):
        out = subprocess.run([driver, "bare", bare], env=env, capture_output=True, text=True,
                             timeout=180)
        results += driver_results(out.stdout) or [{"error": "no result"}]
    return results


def run_app_round(build_dir, env, site):
    """The new user's sign-in, then the stored session's launches: one with an empty cache
    folder of its own (cold), one in the folder that launch filled (warm)."""
    driver = os.path.join(build_dir, "bench/startup/startupdriver")
    app = os.path.join(build_dir, "app/zolu")
    cold_cache = tempfile.mkdtemp(prefix="cache.", dir=os.path.dirname(env["XDG_CACHE_HOME"]))
    script = ('"$0" signin "$1" "$2" "$3" "$4"; '
              'XDG_CACHE_HOME="$5" "$0" signedin "$1"; '
              'XDG_CACHE_HOME="$5" "$0" signedin "$1"')
    out = subprocess.run(["dbus-run-session", "--", os.path.join(HERE, "with-keyring.sh"),
                          "sh", "-c", script, driver, app, site, USER, PASSWORD, cold_cache],
                         env=env, capture_output=True, text=True, timeout=600)
    results = driver_results(out.stdout)
    if len(results) != 3:
        sys.stderr.write(out.stderr[-4000:])
    return results


def curl(args):
    out = subprocess.run(["curl", "-sS", "-f", "-u", USER + ":" + PASSWORD,
                          "-H", "Accept: application/json",
                          "-H", "Content-Type: application/json"] + args,
                         capture_output=True, text=True, check=True)
    return json.loads(out.stdout)


def fetch_with_curl(site, history_ms):
    """The answers a sign-in needs, one request after another; returns milliseconds."""
    begin = time.monotonic()
    curl([site + "/rest/api/2/myself"])
    since = int(time.time() * 1000) - history_ms
    updated = curl([site + "/rest/api/2/worklog/updated?since=%d" % since])
    ids = [v["worklogId"] for v in updated["values"]]
    worklogs = curl(["-X", "POST", "--data", json.dumps({"ids": ids}),
                     site + "/rest/api/2/worklog/list"])
    curl([site + "/rest/api/2/worklog/deleted?since=%d" % since])
    issue_ids = sorted({w["issueId"] for w in worklogs})
    start = 0
    while True:
        page = curl(["-X", "POST", "--data",
                     json.dumps({"jql": "id in (%s)" % ",".join('"%s"' % i for i in issue_ids),
                                 "expand": ["renderedFields"], "startAt": start,
                                 "maxResults": 100}),
                     site + "/rest/api/2/search"])
        start += len(page["issues"])
        if not page["issues"] or start >= page.get("total", 0):
            break
    curl([site + "/rest/api/2/filter/favourite"])
    return (time.monotonic() - begin) * 1000


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    args = parser.parse_args()

    build(args.build)
    work = tempfile.mkdtemp(prefix="startup-bench.")
    xserver, display = start_xserver(work)
    base = dict(os.environ)
    base.update({"DISPLAY": display, "QT_QPA_PLATFORM": "xcb", "LC_ALL": "C.UTF-8",
                 "LANG": "C.UTF-8", "TZ": "UTC",
                 # The cloud tab's page is not needed: its address answers nothing.
                 "ZOLU_OAUTH_AUTH_SERVER": "http://127.0.0.1:9"})
    base.pop("DBUS_SESSION_BUS_ADDRESS", None)
    base.pop("WAYLAND_DISPLAY", None)
    if os.getuid() == 0:
        base["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    server = subprocess.Popen([os.path.join(args.build, "tests/fakejira/fakejiraserver"),
                               "--user", USER, "--password", PASSWORD, "--worklogs", "1000",
                               "--days", "30"],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    site = server.stdout.readline().strip()
    if not site.startswith("http://127.0.0.1:"):
        sys.exit("startup-bench: the fake Jira did not start")

    bare_cold, bare_warm, first, cold, warm, curls = [], [], [], [], [], []
    try:
        for run in range(args.runs):
            print("run %d of %d ..." % (run + 1, args.runs), file=sys.stderr)
            bare = run_bare(args.build, private_environment(base, work, "bare"))
            bare_cold += bare[:1]
            bare_warm += bare[1:2]
            round_results = run_app_round(args.build, private_environment(base, work, "app"),
                                          site)
            if len(round_results) == 3:
                first.append(round_results[0])
                cold.append(round_results[1])
                warm.append(round_results[2])
            # Enough history for every worklog (the fake spreads them over 30 days).
            curls.append(fetch_with_curl(site, 31 * 24 * 3600 * 1000))
    finally:
        server.stdin.close()
        server.wait(timeout=10)
        xserver.terminate()
        xserver.wait(timeout=10)
        shutil.rmtree(work, ignore_errors=True)

    for results in (bare_cold, bare_warm, first, cold, warm):
        for result in results:
            if "error" in result:
                print("error:", result["error"], file=sys.stderr)

    def m(results, key):
        return median([r.get(key) for r in results if "error" not in r or key in r])

    def mib(results, key):
        value = m(results, key)
        return value and value / 1024

    rows = []
    # Each program against the other in the same state of its caches.
    for state, stored, bare in (("warm", warm, bare_warm), ("cold", cold, bare_cold)):
        reference = "bare window, " + state
        rows += [
            ("launch to first frame, signed in, %s (ms)" % state, m(stored, "firstFrameMs"),
             reference, m(bare, "firstFrameMs"), 1.5),
            ("launch to window mapped, signed in, %s (ms)" % state, m(stored, "mappedMs"),
             reference, m(bare, "mappedMs"), None),
            ("idle memory 3 s after first frame, PSS, %s (MiB)" % state, mib(stored, "pssKiB"),
             reference, mib(bare, "pssKiB"), 1.5),
            ("idle memory 3 s after first frame, RSS, %s (MiB)" % state, mib(stored, "rssKiB"),
             reference, mib(bare, "rssKiB"), None),
            ("launch to first rows, signed in, %s (ms)" % state, m(stored, "launchToRowsMs"),
             reference + ", first frame", m(bare, "firstFrameMs"), None),
        ]
    rows += [
        ("launch to first frame, new user, cold (ms)", m(first, "firstFrameMs"),
         "bare window, cold", m(bare_cold, "firstFrameMs"), None),
        ("sign-in to first rows, 1,000 worklogs (ms)", m(first, "signInToRowsMs"),
         "curl, same answers", median(curls), 3.0),
    ]
    print("cold: a launch with an empty XDG_CACHE_HOME (no compiled QML, shaders or HTTP "
          "cache); warm: a launch in the folders an earlier launch of the same program filled")
    print("| case | ours | reference | ratio | goal |")
    print("|---|---:|---:|---:|---:|")
    for case, ours, ref_name, ref, goal in rows:
        goal_text = ("%.1fx" % goal) if goal else "-"
        if ours is None or ref is None:
            print("| %s | %s | %s (%s) | - | %s |" % (case, ours, ref, ref_name, goal_text))
            continue
        ratio = ours / ref if ref else float("inf")
        mark = "" if goal is None or ratio <= goal else " (over)"
        print("| %s | %.0f | %.0f (%s) | %.2fx%s | %s |"
              % (case, ours, ref, ref_name, ratio, mark, goal_text))
    engine = [r.get("browserEngineLoaded") for r in cold + warm]
    print("browser engine loaded in a signed-in start: %d of %d launches"
          % (sum(1 for e in engine if e), len(engine)))
    print("launches: bare cold %d, bare warm %d, new user %d, signed in cold %d, "
          "signed in warm %d" % (len(bare_cold), len(bare_warm), len(first), len(cold),
                                 len(warm)))


if __name__ == "__main__":
    main()
