#!/usr/bin/env bash
# Builds the Release configuration and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build/release}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$build_dir" -j "$(nproc)"
"$build_dir/bench/engine_bench"
