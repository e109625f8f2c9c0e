#!/usr/bin/env python3
"""Runs the road soak for many seeds side by side and prints its figures.

Each run is one road_soak process (its own stand-in server on a free port, its own
working folder): the player's road played while the server answers a seeded share of
the requests with faults. Prints the runs, the faults injected per kind, the store
purchases reported and credited, the runs with currency lost or credited twice, the
failures (with each failed seed's reason) and the wall time; the exit status is 1 when
any run failed.

    python3 tools/run_soak.py [--binary build/debug-asan/tests/road/road_soak]
                              [--first 1] [--runs 200] [--jobs 8] [--share 0.2] [--applied]
"""

import argparse
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_BINARY = os.path.join(HERE, "..", "build", "debug-asan", "tests", "road", "road_soak")
KINDS = ("status", "timeout", "drop", "notjson", "wrongshape", "code")
# The store purchases reported, those credited on the device, and what the server holds
# beyond the device because an answer was lost (a message's heart, a pack refused after the
# stand-in took it, a score upload's experience and level).
MONEY = ("purchases", "credited", "server_ahead_hearts", "server_ahead_gems", "score_upload_lost")
# A run's failure text when currency was lost or credited twice.
MONEY_FAULTS = ("credited twice", "a purchase lost", "coins changed", "not a whole number of packs", "gems: device",
                "coins: device", "store purchases:")
RUN_SECONDS = 600
SUMMARY = re.compile(r"^road_soak: seed=(-?\d+) (passed|FAILED) frames=(\d+) boxes=(\d+) kept_purchase=(\d) "
                     r"faults=(\d+) (.*)$")


def run_one(binary, seed, share, applied):
    """(seed, passed, fault counts by kind, (boxes closed, purchase records kept to the end), failure text)."""
    # Output goes to files and each run is a process group of its own: a run that dies
    # without stopping its stand-in server must neither hold a pipe open nor leave it behind.
    with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
        process = subprocess.Popen([binary, "--seed", str(seed), "--share", str(share)] +
                                   (["--applied"] if applied else []),
                                   stdout=out, stderr=err, stdin=subprocess.DEVNULL, start_new_session=True)
        try:
            returncode = process.wait(RUN_SECONDS)
        except subprocess.TimeoutExpired:
            returncode = None
        finally:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait()
        out.seek(0)
        err.seek(0)
        done = subprocess.CompletedProcess(process.args, returncode, out.read(), err.read())
    if returncode is None:
        return seed, False, {}, (0, 0), "no end within %d s" % RUN_SECONDS
    counts, boxes, kept, summary = {}, 0, 0, None
    money = {}
    for line in done.stdout.splitlines():
        match = SUMMARY.match(line)
        if match and int(match.group(1)) == seed:
            summary = match
    if summary:
        boxes = int(summary.group(4))
        kept = int(summary.group(5))
        for pair in summary.group(7).split():
            name, _, value = pair.partition("=")
            if name in KINDS and value.lstrip("-").isdigit():
                counts[name] = int(value)
            if name in MONEY and value.lstrip("-").isdigit():
                money[name] = int(value)
    counts.update(money)
    passed = done.returncode == 0 and summary is not None and summary.group(2) == "passed"
    if passed:
        return seed, True, counts, (boxes, kept), ""
    reason = [line for line in done.stdout.splitlines() if line.startswith("road_soak: seed=%d:" % seed)]
    sanitizer = [line for line in done.stderr.splitlines() if "Sanitizer" in line or "runtime error" in line]
    text = (reason[0] if reason else "exit status %d" % done.returncode)
    if sanitizer:
        text += " | " + sanitizer[0]
    return seed, False, counts, (boxes, kept), text


def main(argv=None):
    parser = argparse.ArgumentParser(description="Runs many seeds of the road soak and prints the figures.")
    parser.add_argument("--binary", default=DEFAULT_BINARY, help="the road_soak program (a sanitizer build)")
    parser.add_argument("--first", type=int, default=1, help="first seed")
    parser.add_argument("--runs", type=int, default=200, help="number of seeds, from the first on")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2), help="runs side by side")
    parser.add_argument("--share", type=float, default=0.2, help="share of requests answered with a fault")
    parser.add_argument("--applied", action="store_true",
                        help="faulted requests take effect on the server first (answers lost, not requests)")
    arguments = parser.parse_args(argv)
    if not os.access(arguments.binary, os.X_OK):
        parser.error("no road_soak program at %s (build the tests first)" % arguments.binary)
    if arguments.runs < 1 or arguments.jobs < 1 or not 0 <= arguments.share <= 1:
        parser.error("--runs and --jobs must be at least 1, --share 0 to 1")

    started = time.monotonic()
    seeds = range(arguments.first, arguments.first + arguments.runs)
    with ThreadPoolExecutor(max_workers=arguments.jobs) as pool:
        results = list(pool.map(lambda seed: run_one(arguments.binary, seed, arguments.share, arguments.applied), seeds))
    wall = time.monotonic() - started

    totals = {kind: sum(counts.get(kind, 0) for _, _, counts, _, _ in results) for kind in KINDS}
    failures = [(seed, text) for seed, passed, _, _, text in results if not passed]
    print("runs: %d (seeds %d to %d, share %.2f%s)" % (len(results), seeds[0], seeds[-1], arguments.share,
                                                      ", faulted requests applied" if arguments.applied else ""))
    print("faults injected: %d (%s)" % (sum(totals.values()),
                                        ", ".join("%s %d" % (kind, totals[kind]) for kind in KINDS)))
    print("boxes closed: %d" % sum(boxes for _, _, _, (boxes, _), _ in results))
    print("store purchase records still kept at the road's end, delivered by the fault-free attempt: %d"
          % sum(kept for _, _, _, (_, kept), _ in results))
    money = {name: sum(counts.get(name, 0) for _, _, counts, _, _ in results) for name in MONEY}
    print("store purchases reported: %d, credited on the device: %d; the server ahead by %d gems (refused after "
          "it took them) and %d hearts (a message read whose answer was lost)"
          % (money["purchases"], money["credited"], money["server_ahead_gems"], money["server_ahead_hearts"]))
    print("runs whose score upload the server took with its answer lost (the server ahead in experience and "
          "level until the next upload): %d" % money["score_upload_lost"])
    money_failures = [seed for seed, text in failures if any(fault in text for fault in MONEY_FAULTS)]
    print("runs with currency lost or credited twice: %d" % len(money_failures))
    print("failures: %d" % len(failures))
    for seed, text in failures:
        print("  seed %d: %s" % (seed, text))
    print("wall time: %.0f s with %d side by side" % (wall, arguments.jobs))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
