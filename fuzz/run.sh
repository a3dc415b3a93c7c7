#!/usr/bin/env bash
# fuzz/run.sh SECONDS: builds the fuzz targets (build-fuzz/, clang) and runs every one of them
# for SECONDS at once, one per core, each on its own corpus kept in build-fuzz/fuzz/work/. Prints
# per target the executions, the corpus size and the coverage; fails when any target found
# something (the reproducers stay in build-fuzz/fuzz/work/<target>/artifacts/).
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh SECONDS}
top=$(cd "$(dirname "$0")/.." && pwd)
if [[ ! -f "$top/build-fuzz/CMakeCache.txt" ]]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -G Ninja -DKW_FUZZ=ON \
    -DKW_BUILD_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$top/build-fuzz" --target kw_fuzzers --parallel "$(nproc)"
KW_FUZZ_SECONDS=$seconds ctest --test-dir "$top/build-fuzz" -L fuzz -j "$(nproc)" --output-on-failure -V \
  | grep -E '^[0-9]+: ([a-z_]+_fuzzer[: ]|.*(ERROR|SUMMARY|fuzz property failed|artifacts))|tests passed|FAILED|^[0-9]+/[0-9]+ Test'
