#!/usr/bin/env bash
# Installs the missing Debian packages, builds the Release configuration and runs the main
# job: the local stand-in game server starts on loopback with its test authority (where the
# build's CA bundle setting points), also serving the cross-game network's address; the
# desktop host loads libgame.so with the assets folder and plays a scenario, by default the
# whole road of a player's run (tools/scenarios/road.scenario); the trace is printed with the
# requests the server received, and the server stops. A scenario named as the argument is
# played instead (for example tools/scenarios/start.scenario).
set -euo pipefail
scenario=${1:+$(realpath "$1")}
cd "$(dirname "$0")/.."
root=$(pwd)
scenario=${scenario:-$root/tools/scenarios/road.scenario}
bash tools/install_packages.sh

build_dir=${BUILD_DIR:-build/release}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF
cmake --build "$build_dir" -j "$(nproc)"
build_dir=$(cd "$build_dir" && pwd)

java=java
if [[ -n "${JAVA_HOME:-}" && -x "$JAVA_HOME/bin/java" ]]; then java="$JAVA_HOME/bin/java"; fi

# The server must demand the password the game was built with; it reaches the server through
# the environment only.
setting() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"; }
STAND_IN_API_PASS=$(setting GAME_SERVER_API_PASSWORD)
STAND_IN_CGN_API_PASS=$(setting CROSS_GAME_API_PASSWORD)
export STAND_IN_API_PASS STAND_IN_CGN_API_PASS

# The game keeps its settings file in the working directory: each run starts from none.
run_dir="$build_dir/main-job"
rm -rf "$run_dir"
mkdir -p "$run_dir"
cd "$run_dir"
python3 "$root/tools/run_main_job.py" --java "$java" \
        --jar "$build_dir/platform/java/game-java.jar" --library "$build_dir/jni/libgame.so" \
        --assets "$root/assets" --scenario "$scenario" \
        --base-url "$(setting GAME_SERVER_BASE_URL)" --ca-bundle "$(setting CA_BUNDLE_PATH)" \
        --api-user "$(setting GAME_SERVER_API_USER)" \
        --cross-game-url "$(setting CROSS_GAME_SERVER_URL)" --cgn-api-user "$(setting CROSS_GAME_API_USER)"
