#!/usr/bin/env bash
# Installs the missing Debian packages, builds the Release configuration and runs the main
# job: the desktop host loads libgame.so with the assets folder and plays the start scenario
# (the company logo, then the landing screen), printing the trace.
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

# The game keeps its settings file in the working directory: each run starts from none.
run_dir="$build_dir/main-job"
rm -rf "$run_dir"
mkdir -p "$run_dir"
cd "$run_dir"
"$java" -Xmx256m -cp "$build_dir/platform/java/game-java.jar" org.gameengine.host.DesktopHost \
        --lib "$build_dir/jni/libgame.so" --assets "$root/assets" --size 640x960 \
        --scenario "$root/tools/scenarios/start.scenario"
