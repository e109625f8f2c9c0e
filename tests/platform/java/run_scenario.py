#!/usr/bin/env python3
"""Runs one scenario through the desktop host and checks its exit code and its trace:
every line of the expected file must appear in the trace, in that order. In expected
lines, @ASSETS@ stands for the absolute assets folder."""
import argparse
import os
import shutil
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser()
    for name in ("java", "jar", "library", "assets", "scenario", "expected", "trace"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--expected-exit", type=int, required=True)
    parser.add_argument("--preload", default="")
    parser.add_argument("--settings", default="", help="a settings file the run starts from")
    for name in ("base-url", "ca-bundle", "api-user", "cross-game-url", "cgn-api-user"):
        parser.add_argument("--" + name, default="")
    args = parser.parse_args()

    environment = dict(os.environ)
    if os.path.exists(args.trace):
        os.remove(args.trace)
    # Every run starts from a fresh settings store, as a new install does (a run that played
    # the first game through would otherwise start the next one past its first-play road),
    # or from the settings file it names.
    settings = os.path.join(os.getcwd(), "UserDefault.json")
    if os.path.exists(settings):
        os.remove(settings)
    if args.settings:
        shutil.copyfile(args.settings, settings)
    if args.base_url:
        main_job = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools",
                                "run_main_job.py")
        command = [sys.executable, os.path.normpath(main_job), "--java", args.java, "--java-option=-Xcheck:jni",
                   "--jar", args.jar, "--library", args.library, "--assets", args.assets,
                   "--scenario", args.scenario, "--trace", args.trace, "--preload=" + args.preload,
                   "--base-url", args.base_url, "--ca-bundle", args.ca_bundle, "--api-user", args.api_user,
                   "--cross-game-url", args.cross_game_url, "--cgn-api-user", args.cgn_api_user]
    else:
        if args.preload:
            environment["LD_PRELOAD"] = args.preload
        command = [args.java, "-Xcheck:jni", "-Xmx256m", "-cp", args.jar, "org.gameengine.host.DesktopHost",
                   "--lib", args.library, "--assets", args.assets, "--size", "640x960",
                   "--scenario", args.scenario, "--trace", args.trace]
    run = subprocess.run(command, env=environment, capture_output=True, text=True, timeout=240)

    trace = ""
    if os.path.exists(args.trace):
        with open(args.trace, encoding="utf-8") as f:
            trace = f.read()

    def fail(message):
        sys.stderr.write(f"{message}\n--- trace\n{trace}\n--- stdout\n{run.stdout}\n--- stderr\n{run.stderr}\n")
        sys.exit(1)

    if run.returncode != args.expected_exit:
        fail(f"exit code {run.returncode}, expected {args.expected_exit}")

    if "WARNING in native method" in run.stdout + run.stderr:
        fail("the VM reported JNI misuse (-Xcheck:jni)")

    lines = trace.splitlines()
    position = 0
    with open(args.expected, encoding="utf-8") as f:
        expected_lines = [line.rstrip("\n").replace("@ASSETS@", os.path.abspath(args.assets))
                          for line in f if line.strip()]
    for expected in expected_lines:
        while position < len(lines) and lines[position] != expected:
            position += 1
        if position == len(lines):
            fail(f"the trace lacks, in order, the line:\n{expected}")
        position += 1
    print(f"ok: {len(expected_lines)} expected lines found")


if __name__ == "__main__":
    main()
