#!/usr/bin/env bash
# Builds the fuzz targets in their own clang build (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for its share of a bounded time over a working
# copy of its committed corpus (fuzz/corpus/<target>/). Fails when a fuzzer finds a crash;
# the input that caused it is left in the build directory's fuzz-artifacts/.
#   FUZZ_SECONDS  the time of the whole run, shared by the targets (60)
#   FUZZ_MERGE    1: merge what the run found back into the committed corpora, minimised
#                 (for a local run; commit the corpora it changes)
#   BUILD_DIR     the clang build (build/fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build/fuzz}
seconds=${FUZZ_SECONDS:-60}
merge=${FUZZ_MERGE:-0}

# target:share:largest input. The answer readers take the largest share and inputs up to a
# friend list of 5,000 (about 1 MB); the file readers take the sizes their files reach, the
# settings file the size of one nested 100,000 levels deep (200 KB).
targets=(
    answer_reader:3:1200000
    localisation:1:4096
    property_list:1:65536
    settings_file:1:262144
    png:1:262144
    jpeg:1:262144
    tiff:1:262144
)
shares=0
for target in "${targets[@]}"; do shares=$((shares + $(cut -d: -f2 <<<"$target"))); done

CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DENABLE_SANITIZERS=ON -DBUILD_FUZZERS=ON -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF \
    -DBUILD_JAVA_HOST=OFF
# The game library is built whole too: this build, without the Java host, is also the check
# that the game builds without a JDK.
cmake --build "$build_dir" --target game_classes $(for t in "${targets[@]}"; do echo "${t%%:*}_fuzz"; done)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$build_dir/fuzz-artifacts"
mkdir -p "$artifacts"

for target in "${targets[@]}"; do
    IFS=: read -r name share max_len <<<"$target"
    time_share=$((seconds * share / shares))
    [ "$time_share" -ge 1 ] || time_share=1
    corpus=fuzz/corpus/$name
    cp -r "$corpus" "$work/$name"
    echo "== $name: $time_share s"
    "$build_dir/fuzz/${name}_fuzz" -max_total_time="$time_share" -max_len="$max_len" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" "$work/$name"
    if [ "$merge" = 1 ]; then
        mkdir "$work/$name.merged"
        "$build_dir/fuzz/${name}_fuzz" -merge=1 -max_len="$max_len" -rss_limit_mb=2048 \
            "$work/$name.merged" "$corpus" "$work/$name" 2>"$work/$name.merge.log" ||
            { cat "$work/$name.merge.log"; exit 1; }
        # The seeds of real sizes stay whatever the minimising thinks of them.
        find "$corpus" -name 'large-*' -exec cp {} "$work/$name.merged/" \;
        rm -rf "$corpus"
        mv "$work/$name.merged" "$corpus"
        echo "== $name: corpus merged, $(ls "$corpus" | wc -l) inputs, $(du -sh "$corpus" | cut -f1)"
    fi
done
