#!/usr/bin/env bash
# run-target.sh FUZZER SECONDS WORKDIR SEEDS [DICT] [OPTIONS]: runs one libFuzzer target for
# SECONDS (KW_FUZZ_SECONDS in the environment overrides it) on its corpus in WORKDIR/corpus, grown
# from the SEEDS folder. A crash, leak, timeout (> KW_FUZZ_INPUT_SECONDS, 10 by default, for one
# input) or out-of-memory (> 1 GB) fails the run; the input that did it is kept in
# WORKDIR/artifacts. OPTIONS names a file of further libFuzzer flags for the target, one a line
# (a tighter memory limit, say). The last lines say what was done.
set -uo pipefail
fuzzer=$1
seconds=${KW_FUZZ_SECONDS:-$2}
work=$3
seeds=$4
dict=${5:-}
options=${6:-}
# Every seed runs in well under a second alone, but the sanitizers and a machine shared with
# other builds can make one several times slower: the limit catches inputs that hang, not those
# that are slow on a busy day.
input_seconds=${KW_FUZZ_INPUT_SECONDS:-10}
name=$(basename "$fuzzer")
# The targets that go through files write them in a scratch folder of their own under TMPDIR: a
# folder in memory, where there is one, keeps the file system from setting the pace.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi
mkdir -p "$work/corpus" "$work/artifacts"
args=(-max_total_time="$seconds" -timeout="$input_seconds" -rss_limit_mb=1024
      -print_final_stats=1 -artifact_prefix="$work/artifacts/" -close_fd_mask=1)
[[ -n "$dict" ]] && args+=(-dict="$dict")
if [[ -n "$options" ]]; then
  while read -r flag; do [[ -n "$flag" ]] && args+=("$flag"); done <"$options"
fi
inputs=("$work/corpus")
[[ -d "$seeds" ]] && inputs+=("$seeds")
log="$work/last-run.log"
"$fuzzer" "${args[@]}" "${inputs[@]}" >"$log" 2>&1
status=$?
executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
final=$(grep -E '^(#[0-9]+[[:space:]]+DONE|Done [0-9]+ runs)' "$log" | tail -1)
coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
corpus=$(find "$work/corpus" -type f | wc -l)
echo "$name: ${seconds}s, ${executions:-?} executions, corpus $corpus files, ${coverage:-no coverage line}"
[[ -n "$final" ]] && echo "$name: $final"
if [[ $status -ne 0 ]]; then
  echo "$name FAILED (exit $status); reproducers kept in $work/artifacts:"
  ls -l "$work/artifacts"
  grep -E 'ERROR|SUMMARY|fuzz property failed|==[0-9]+==' "$log" | head -20
  tail -40 "$log"
fi
exit $status
