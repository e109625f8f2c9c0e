#!/usr/bin/env python3
"""Plays one scenario exactly as the README writes it, `bash tools/build_and_run.sh
tools/scenarios/NAME.scenario` from the top of the source tree, with nothing else set up:
the scenario's own header says what it needs and the script provides it. Passes when the
command exits 0 and its last line says that the scenario reached its end, with its trace
and pictures in the scenario's own folder."""
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
COMMAND_SECONDS = 1500  # the first run builds the Release configuration


def main():
    name, build_dir = sys.argv[1], sys.argv[2]
    environment = dict(os.environ, BUILD_DIR=build_dir)
    environment.setdefault("CMAKE_BUILD_PARALLEL_LEVEL", "4")
    # The ctest run's own switches are no part of a newcomer's command.
    for variable in ("UPDATE_GOLDEN", "STAND_IN_API_PASS", "STAND_IN_CGN_API_PASS", "GAME_START_PLAY_SCREEN"):
        environment.pop(variable, None)
    run = subprocess.run(["bash", "tools/build_and_run.sh", "tools/scenarios/%s.scenario" % name], cwd=ROOT,
                         env=environment, capture_output=True, text=True, timeout=COMMAND_SECONDS)
    lines = run.stdout.strip().splitlines()
    last = lines[-1] if lines else ""
    run_dir = os.path.join(build_dir, "main-job", name)
    trace = os.path.join(run_dir, "trace.txt")
    problems = []
    if run.returncode != 0:
        problems.append("exit %d" % run.returncode)
    if not last.startswith("main job: %s.scenario reached its end" % name):
        problems.append("the last line is not the verdict of the end reached: %r" % last)
    if not os.path.isfile(trace):
        problems.append("no trace at " + trace)
    if problems:
        tail = ""
        if os.path.isfile(trace):
            with open(trace, encoding="utf-8") as f:
                tail = "".join(f.readlines()[-40:])
        sys.stderr.write("; ".join(problems) + "\n--- stdout (end)\n" + "\n".join(lines[-30:]) +
                         "\n--- stderr (end)\n" + run.stderr[-4000:] + "\n--- trace (end)\n" + tail + "\n")
        return 1
    print(last)
    return 0


if __name__ == "__main__":
    sys.exit(main())
