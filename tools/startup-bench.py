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

The sign-in is set against fetching the same answers with curl, one request after another as
the application needs them. Prints the medians with the ratios and the goals.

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
                        "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], check=True,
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
    out = subprocess.run([os.path.join(build_dir, "bench/startup/startupdriver"), "bare",
                          os.path.join(build_dir, "bench/startup/barewindow")],
                         env=env, capture_output=True, text=True, timeout=180)
    return driver_results(out.stdout)


def run_app_round(build_dir, env, site):
    driver = os.path.join(build_dir, "bench/startup/startupdriver")
    app = os.path.join(build_dir, "app/zolu")
    script = ('"$0" signin "$1" "$2" "$3" "$4"; "$0" signedin "$1"')
    out = subprocess.run(["dbus-run-session", "--", os.path.join(HERE, "with-keyring.sh"),
                          "sh", "-c", script, driver, app, site, USER, PASSWORD],
                         env=env, capture_output=True, text=True, timeout=600)
    results = driver_results(out.stdout)
    if len(results) != 2:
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

    bare, first, stored, curls = [], [], [], []
    try:
        for run in range(args.runs):
            print("run %d of %d ..." % (run + 1, args.runs), file=sys.stderr)
            bare += run_bare(args.build, private_environment(base, work, "bare"))
            round_results = run_app_round(args.build, private_environment(base, work, "app"),
                                          site)
            if len(round_results) == 2:
                first.append(round_results[0])
                stored.append(round_results[1])
            # Enough history for every worklog (the fake spreads them over 30 days).
            curls.append(fetch_with_curl(site, 31 * 24 * 3600 * 1000))
    finally:
        server.stdin.close()
        server.wait(timeout=10)
        xserver.terminate()
        xserver.wait(timeout=10)
        shutil.rmtree(work, ignore_errors=True)

    for results in (bare, first, stored):
        for result in results:
            if "error" in result:
                print("error:", result["error"], file=sys.stderr)

    def m(results, key):
        return median([r.get(key) for r in results if "error" not in r or key in r])

    rows = [
        ("launch to first frame, signed in (ms)", m(stored, "firstFrameMs"),
         "bare window", m(bare, "firstFrameMs"), 1.5),
        ("launch to window mapped, signed in (ms)", m(stored, "mappedMs"),
         "bare window", m(bare, "mappedMs"), None),
        ("launch to first frame, new user (ms)", m(first, "firstFrameMs"),
         "bare window", m(bare, "firstFrameMs"), None),
        ("idle memory 3 s after first frame, PSS (MiB)",
         m(stored, "pssKiB") and m(stored, "pssKiB") / 1024, "bare window",
         m(bare, "pssKiB") and m(bare, "pssKiB") / 1024, 1.5),
        ("idle memory 3 s after first frame, RSS (MiB)",
         m(stored, "rssKiB") and m(stored, "rssKiB") / 1024, "bare window",
         m(bare, "rssKiB") and m(bare, "rssKiB") / 1024, None),
        ("sign-in to first rows, 1,000 worklogs (ms)", m(first, "signInToRowsMs"),
         "curl, same answers", median(curls), 3.0),
        ("launch to first rows, signed in (ms)", m(stored, "launchToRowsMs"),
         "bare window, first frame", m(bare, "firstFrameMs"), None),
    ]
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
    engine = [r.get("browserEngineLoaded") for r in stored]
    print("browser engine loaded in a signed-in start: %d of %d launches"
          % (sum(1 for e in engine if e), len(engine)))
    print("launches: bare %d, new user %d, signed in %d" % (len(bare), len(first), len(stored)))


if __name__ == "__main__":
    main()
