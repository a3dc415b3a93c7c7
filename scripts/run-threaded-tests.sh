#!/usr/bin/env bash
# run-threaded-tests.sh <build-dir>: runs, in a ThreadSanitizer build, the tests of the programs
# whose code runs on several threads: the decompiler's worker pool, its job, the batch and the
# animation files written ahead by helpers.
# ctest selects by test name, so the names are taken from the programs that hold them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
programs="decompiler_work_tests decompiler_job_tests decompiler_batch_tests decompiler_anim_tests"
cd "$dir"
names=$(ctest --show-only=json-v1 | python3 -c '
import json, os, re, sys
wanted = set(sys.argv[1].split())
tests = json.load(sys.stdin)["tests"]
names = [t["name"] for t in tests if os.path.basename((t.get("command") or [""])[0]) in wanted]
print("|".join("^" + re.escape(n) + "$" for n in names))' "$programs")
[ -n "$names" ] || { echo "run-threaded-tests: no tests found in $dir" >&2; exit 1; }
# halt_on_error: the first race ends the run with the report; second_deadlock_stack for
# lock-order reports that name both paths. tests/tsan.supp holds the Qt false positives, with why.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$top/tests/tsan.supp" \
  ctest --output-on-failure -j "$(nproc)" -R "$names"
