#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset: clang, the fuzzer, address and
# undefined-behaviour sanitizers) and runs them: each first over its seed
# corpus fuzz/corpus/<target>/ with its dictionary fuzz/corpus/<target>.dict,
# then on new inputs until the given number of seconds has passed. New inputs
# go to build/fuzz/corpus/<target>/, the input of a crash to
# build/fuzz/artifacts/. Prints one line per target (runs, coverage) and
# fails when any target crashed, leaked, timed out or could not start.
#
# Usage: fuzz/run.sh [seconds] [target...]   (default: 20 seconds, every target)
#        FUZZ_JOBS=N sets how many run at once (default: one per processor)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/fuzz"
seconds="${1:-20}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for file in "$root"/fuzz/*_fuzzer.cpp; do
    targets+=("$(basename "$file" .cpp)")
  done
fi

cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p "$out/artifacts" "$out/logs"

# Runs one target; its log is build/fuzz/logs/<target>.log.
run() {
  local target="$1" program="$out/fuzz/$1" seeds="$root/fuzz/corpus/$1" log="$out/logs/$1.log"
  local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
                 -print_final_stats=1 -artifact_prefix="$out/artifacts/$target-")
  if [ ! -x "$program" ]; then
    echo "$target: no such fuzz target (fuzz/CMakeLists.txt)" > "$log"
    return 1
  fi
  if [ ! -d "$seeds" ]; then
    echo "$target: no seed corpus $seeds" > "$log"
    return 1
  fi
  if [ -f "$seeds.dict" ]; then
    options+=(-dict="$seeds.dict")
  fi
  mkdir -p "$out/corpus/$target"
  "$program" "${options[@]}" "$out/corpus/$target" "$seeds" > "$log" 2>&1
}

jobs="${FUZZ_JOBS:-$(nproc)}"
status="$(mktemp -d)"
trap 'rm -rf "$status"' EXIT
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  { run "$target" || touch "$status/$target"; } &
  running=$((running + 1))
done
wait || true

for target in "${targets[@]}"; do
  log="$out/logs/$target.log"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
  last="$(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE|INITED)' "$log" | tail -1 || true)"
  coverage="$(sed -n 's/.*\(cov: [0-9]* ft: [0-9]*\).*/\1/p' <<< "$last")"
  if [ -e "$status/$target" ]; then
    echo "$target: FAILED (log: $log)"
    grep -E 'ERROR|SUMMARY|fuzzer:|no such fuzz target|no seed' "$log" | head -5 | sed 's/^/    /'
  else
    echo "$target: ${runs:-?} runs, ${coverage:-no coverage line}"
  fi
done
failed=($(ls "$status"))
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]}" >&2
  exit 1
fi
