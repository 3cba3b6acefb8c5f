#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each in turn from its
# seed corpus, sharing a time budget: scripts/fuzz.sh [TOTAL_SECONDS]
# (295 by default, which CI uses). A crash or a broken invariant fails the
# script, once every target has run, and the input that did it is printed;
# the summary of each run gives its executions and coverage.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
total_seconds=${1:-295}
dir=$root/build-fuzz

"$root/scripts/setup.sh"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMOLVANE_FUZZ=ON -DMOLVANE_BENCHMARKS=OFF -DMOLVANE_WERROR=ON >/dev/null

# Every folder fuzz/seeds/NAME holds the seeds of the target molvane_NAME_fuzz.
names=()
for folder in "$root"/fuzz/seeds/*/; do
  names+=("$(basename "$folder")")
done
targets=()
for name in "${names[@]}"; do
  targets+=("molvane_${name}_fuzz")
done
cmake --build "$dir" --target "${targets[@]}" -j "$(nproc)"

# Shows a saved input byte by byte (at most 4 KiB of it).
print_input() {
  echo "-- input that failed: $1 ($(stat -c %s "$1") bytes)"
  head -c 4096 "$1" | od -A x -t x1z -v
}

seconds=$((total_seconds / ${#targets[@]}))
failed=()
for name in "${names[@]}"; do
  target=molvane_${name}_fuzz
  seeds=$root/fuzz/seeds/$name
  echo "== $target: ${seconds}s =="
  corpus=$dir/corpus/$target
  artifacts=$dir/artifacts/$target/
  log=$dir/$target.log
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  # The first folder collects new inputs; the seeds are only read.
  status=0
  "$dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -max_len=8192 \
    -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "$seeds" >"$log" 2>&1 ||
    status=$?
  if [ "$status" -eq 0 ]; then
    # The summary: the final progress line and the statistics.
    grep -E '^#[0-9]+.*DONE|^stat::' "$log" || true
  else
    tail -n 60 "$log"
    for input in "$artifacts"*; do
      [ -f "$input" ] && print_input "$input"
    done
    echo "== $target FAILED (exit $status); the whole log is $log =="
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "== fuzzing failed: ${failed[*]} =="
  exit 1
fi
