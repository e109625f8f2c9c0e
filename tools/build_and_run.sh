#!/usr/bin/env bash
# Installs the missing Debian packages, builds the Release configuration and runs the main
# job: the local stand-in game server starts on loopback with its test authority (where the
# build's CA bundle setting points), the desktop host loads libgame.so with the assets folder
# and plays the start scenario (company logo, landing screen, guest login, daily bonus,
# ranking), the trace is printed with the requests the server received, and the server stops.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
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
export STAND_IN_API_PASS

# The game keeps its settings file in the working directory: each run starts from none.
run_dir="$build_dir/main-job"
rm -rf "$run_dir"
mkdir -p "$run_dir"
cd "$run_dir"
python3 "$root/tools/run_main_job.py" --java "$java" \
        --jar "$build_dir/platform/java/game-java.jar" --library "$build_dir/jni/libgame.so" \
        --assets "$root/assets" --scenario "$root/tools/scenarios/start.scenario" \
        --base-url "$(setting GAME_SERVER_BASE_URL)" --ca-bundle "$(setting CA_BUNDLE_PATH)" \
        --api-user "$(setting GAME_SERVER_API_USER)"
