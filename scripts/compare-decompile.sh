#!/usr/bin/env bash
# compare-decompile.sh OLD_KILNWORKS NEW_KILNWORKS MODELS_DIR WORK_DIR: decompiles every model of
# MODELS_DIR (each *.mdl of each sub-folder) with both programs into WORK_DIR/old and WORK_DIR/new
# and compares the folders file by file. Prints per model the files, bytes and seconds of each
# program and every file that differs or is only on one side; exits 1 when any differ. RUNS in
# the environment (default 1) runs each program that many times, alternately, and gives the
# median seconds.
set -uo pipefail
old=$1 new=$2 models=$3 work=$4
rm -rf "$work/old" "$work/new"
mkdir -p "$work/old" "$work/new"
runs=${RUNS:-1}
status=0
total_files=0 total_bytes=0
for mdl in "$models"/*/*.mdl; do
  name=$(basename "$(dirname "$mdl")")
  declare -A times=([old]="" [new]="")
  for ((run = 0; run < runs; ++run)); do
    for side in old new; do
      bin=$old
      [[ $side == new ]] && bin=$new
      # Both write into the same folder: the QC names it.
      rm -rf "$work/run" "$work/$side/$name"
      start=$(date +%s.%N)
      "$bin" decompile "$mdl" -o "$work/run/$name" >"$work/$side/$name.log" 2>&1
      echo "exit $?" >>"$work/$side/$name.log"
      end=$(date +%s.%N)
      mv "$work/run/$name" "$work/$side/$name"
      sed -i "s|$work/run/|OUT/|g" "$work/$side/$name.log"
      times[$side]+="$(echo "$end - $start" | bc) "
    done
  done
  for side in old new; do
    printf -v "secs_$side" '%.3f' \
      "$(tr ' ' '\n' <<<"${times[$side]}" | grep . | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')"
  done
  files=$(find "$work/new/$name" -type f | wc -l)
  bytes=$(du -sb --apparent-size "$work/new/$name" | cut -f1)
  total_files=$((total_files + files)) total_bytes=$((total_bytes + bytes))
  differ=$(diff -rq "$work/old/$name" "$work/new/$name"; diff -q "$work/old/$name.log" "$work/new/$name.log")
  echo "$name: $files files, $bytes bytes, old ${secs_old}s, new ${secs_new}s${differ:+, DIFFERENT}"
  if [[ -n "$differ" ]]; then
    echo "$differ" | sed 's/^/  /'
    status=1
  fi
done
echo "all: $total_files files, $total_bytes bytes"
exit $status
