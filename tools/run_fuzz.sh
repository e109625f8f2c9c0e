#!/usr/bin/env bash
# Builds the answer-reader fuzzer in its own clang build (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it for a bounded time over a working copy of the
# committed seed corpus. Fails when the fuzzer finds a crash; the input that caused it is
# left in the build directory's fuzz-artifacts/.
#   FUZZ_SECONDS  how long to run (60)
#   BUILD_DIR     the clang build (build/fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build/fuzz}
seconds=${FUZZ_SECONDS:-60}

CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DENABLE_SANITIZERS=ON -DBUILD_FUZZERS=ON -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF \
    -DBUILD_JAVA_HOST=OFF
# The game library is built too: this build, without the Java host, is also the check that
# the game builds without a JDK.
cmake --build "$build_dir" --target answer_reader_fuzz game_classes

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r fuzz/corpus/answer_reader "$work/corpus"
artifacts="$build_dir/fuzz-artifacts"
mkdir -p "$artifacts"

"$build_dir/fuzz/answer_reader_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$work/corpus"
