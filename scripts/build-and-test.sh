#!/usr/bin/env bash
# Installs what is missing, checks the formatting, then builds and runs the whole test suite
# twice: under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), then the normal
# build (build/, Release: -O3); in between, the fuzz targets run for a minute each (build-fuzz/),
# the threaded decompiler tests run under ThreadSanitizer (build-tsan/), and the standard-C++
# libraries are cross-built for Windows and their tests run under wine (build-mingw/). Every build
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

# ThreadSanitizer over the decompiler's worker pool, its job, the batch and the animation files
# written ahead (and the program they run), in a build folder of its own.
# Only those test programs and the program they run are built.
cmake -S "$top" -B "$top/build-tsan" -G Ninja -DKW_TSAN=ON -DKW_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKW_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$top/build-tsan" --parallel "$jobs" \
  --target decompiler_work_tests decompiler_job_tests decompiler_batch_tests decompiler_anim_tests kilnworks
"$top/scripts/run-threaded-tests.sh" "$top/build-tsan"

# The Windows build of the standard-C++ half (mingw-w64); its tests run under wine, in a prefix of
# the build folder's own (cmake/mingw-w64-x86_64.cmake).
"$top/scripts/build.sh" build-mingw -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" -DKW_WERROR=ON -DCMAKE_BUILD_TYPE=Release
(cd "$top/build-mingw" && ctest --output-on-failure -j "$jobs")

"$top/scripts/build.sh" build -DKW_WERROR=ON -DCMAKE_BUILD_TYPE=Release
# clang-tidy over src/ and tests/ with the normal build's compile commands (its moc files are
# built by now).
"$top/scripts/check-tidy.sh" "$top/build"
cd "$top/build" && ctest --output-on-failure -j "$jobs"
