#!/usr/bin/env bash
# Installs what is missing, checks the formatting, then builds and runs the whole test suite
# twice: under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), then the normal
# build (build/); in between, the fuzz targets run for a minute each (build-fuzz/). Every build
# treats compiler warnings as errors (KW_WERROR); after the normal build, clang-tidy checks src/
# and tests/. The run ends with ctest's own summary of the normal build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
jobs=$(nproc)

# Quick, so first: a file that differs from .clang-format stops the run before any build.
"$top/scripts/check-format.sh"

"$top/scripts/build.sh" build-asan -DKW_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DKW_SANITIZE=ON -DKW_BUILD_BENCHMARKS=OFF
(cd "$top/build-asan" && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$top/tests/lsan.supp" \
  ctest --output-on-failure -j "$jobs" -LE fuzz)

# The fuzz targets (clang, libFuzzer, own build folder): each runs briefly (label "fuzz");
# fuzz/run.sh runs them longer by hand.
CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -G Ninja -DKW_FUZZ=ON -DKW_WERROR=ON -DKW_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$top/build-fuzz" --target kw_fuzzers --parallel "$jobs"
(cd "$top/build-fuzz" && ctest --output-on-failure -j "$jobs" -L fuzz)

"$top/scripts/build.sh" build -DKW_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
# clang-tidy over src/ and tests/ with the normal build's compile commands (its moc files are
# built by now).
"$top/scripts/check-tidy.sh" "$top/build"
cd "$top/build" && ctest --output-on-failure -j "$jobs"
