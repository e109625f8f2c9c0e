#!/usr/bin/env bash
# Installs the missing Debian packages, builds the Release configuration and runs the main
# job: the local stand-in game server starts on loopback with its test authority (where the
# build's CA bundle setting points), also serving the cross-game network's address; the
# desktop host loads libgame.so with the assets folder and plays a scenario, by default the
# whole road of a player's run (tools/scenarios/road.scenario), and the server stops. Each
# scenario plays in a folder of its own, <build>/main-job/<name>/: its trace (trace.txt, with
# the requests the server received), its pictures (snapshots/) and the game's settings file.
# The last line says whether the scenario reached its end.
set -euo pipefail

usage() {
    cat <<'USAGE'
usage: bash tools/build_and_run.sh [SCENARIO]

Builds the Release configuration (BUILD_DIR, default build/release) and plays SCENARIO
(default tools/scenarios/road.scenario) on the desktop host against the local stand-in game
server, with the build's own settings. The run's trace and pictures go into
<build>/main-job/<scenario name>/.

Environment: BUILD_DIR, CMAKE_BUILD_PARALLEL_LEVEL (build jobs; default: every core).
The build settings (GAME_SERVER_BASE_URL and the others) are CMake -D settings of the build
folder's cache, never read from the environment.
Exit status: 0 the scenario reached its end, 1 an expectation failed, 2 a bad script or
option, 3 the stand-in server could not be started.
USAGE
}

case "${1:-}" in
    -h|--help) usage; exit 0 ;;
    -*) echo "build_and_run: unknown option $1" >&2; usage >&2; exit 2 ;;
esac
if [[ $# -gt 1 ]]; then echo "build_and_run: one scenario at most" >&2; usage >&2; exit 2; fi
if [[ -n "${1:-}" && ! -f "$1" ]]; then echo "build_and_run: no scenario file $1" >&2; exit 2; fi
scenario=${1:+$(realpath "$1")}
cd "$(dirname "$0")/.."
root=$(pwd)
scenario=${scenario:-$root/tools/scenarios/road.scenario}
for name in GAME_SERVER_BASE_URL CROSS_GAME_SERVER_URL CA_BUNDLE_PATH GAME_SERVER_API_USER \
            GAME_SERVER_API_PASSWORD CROSS_GAME_API_USER CROSS_GAME_API_PASSWORD; do
    if [[ -n "${!name:-}" ]]; then
        echo "build_and_run: $name in the environment is not read; it is a CMake setting:" \
             "cmake -S . -B ${BUILD_DIR:-build/release} -D$name=..." >&2
    fi
done
bash tools/install_packages.sh

build_dir=${BUILD_DIR:-build/release}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF
cmake --build "$build_dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
build_dir=$(cd "$build_dir" && pwd)

java=java
if [[ -n "${JAVA_HOME:-}" && -x "$JAVA_HOME/bin/java" ]]; then java="$JAVA_HOME/bin/java"; fi

# The server must demand the password the game was built with; it reaches the server through
# the environment only.
setting() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"; }
STAND_IN_API_PASS=$(setting GAME_SERVER_API_PASSWORD)
STAND_IN_CGN_API_PASS=$(setting CROSS_GAME_API_PASSWORD)
export STAND_IN_API_PASS STAND_IN_CGN_API_PASS

# The game keeps its settings file in the working directory: each run starts from none (or
# from the one its scenario names), in the scenario's own folder.
run_dir="$build_dir/main-job/$(basename "$scenario" .scenario)"
rm -rf "$run_dir"
mkdir -p "$run_dir"
cd "$run_dir"
python3 "$root/tools/run_main_job.py" --java "$java" \
        --jar "$build_dir/platform/java/game-java.jar" --library "$build_dir/jni/libgame.so" \
        --assets "$root/assets" --scenario "$scenario" --trace "$run_dir/trace.txt" \
        --base-url "$(setting GAME_SERVER_BASE_URL)" --ca-bundle "$(setting CA_BUNDLE_PATH)" \
        --api-user "$(setting GAME_SERVER_API_USER)" \
        --cross-game-url "$(setting CROSS_GAME_SERVER_URL)" --cgn-api-user "$(setting CROSS_GAME_API_USER)"
