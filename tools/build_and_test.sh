#!/usr/bin/env bash
# Installs the missing Debian packages, builds the Debug configuration with AddressSanitizer
# and UndefinedBehaviorSanitizer, then runs every test. Set WARNINGS_AS_ERRORS=ON to fail on any compiler warning.
set -euo pipefail

usage() {
    cat <<'USAGE'
usage: bash tools/build_and_test.sh

Builds the Debug configuration with AddressSanitizer and UndefinedBehaviorSanitizer
(BUILD_DIR, default build/debug-asan) and runs every test with CTest.

Environment: BUILD_DIR; WARNINGS_AS_ERRORS=ON fails on any compiler warning;
CMAKE_BUILD_PARALLEL_LEVEL (build jobs) and CTEST_PARALLEL_LEVEL (tests at once), both
every core by default. The build settings (GAME_SERVER_BASE_URL and the others) are CMake
-D settings of the build folder's cache, never read from the environment.
USAGE
}

case "${1:-}" in
    "") ;;
    -h|--help) usage; exit 0 ;;
    *) echo "build_and_test: unknown argument $1" >&2; usage >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
bash tools/install_packages.sh

build_dir=${BUILD_DIR:-build/debug-asan}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DENABLE_SANITIZERS=ON \
      -DWARNINGS_AS_ERRORS="${WARNINGS_AS_ERRORS:-OFF}" -DBUILD_BENCHMARKS=ON
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" --output-on-failure --timeout 300
