#!/usr/bin/env bash
# Installs the missing Debian packages, builds the Debug configuration with AddressSanitizer
# and UndefinedBehaviorSanitizer, then runs every test. Set WARNINGS_AS_ERRORS=ON to fail on any compiler warning.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_packages.sh

build_dir=${BUILD_DIR:-build/debug-asan}
jobs=$(nproc)
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DENABLE_SANITIZERS=ON \
      -DWARNINGS_AS_ERRORS="${WARNINGS_AS_ERRORS:-OFF}" -DBUILD_BENCHMARKS=ON
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" -j "$jobs" --output-on-failure --timeout 300
