#!/usr/bin/env bash
# Builds every libFuzzer target fuzz/*_fuzzer.cpp with clang, the address and
# undefined-behaviour sanitizers, into build/fuzz/<target>.
#
# A target names the project sources it needs in comment lines of its own:
#   // fuzz-sources: engine/*.cpp platform/codepage.cpp
#   // fuzz-packages: Qt6Core            (pkg-config names, optional)
# Globs are relative to the repository root.
#
# Usage: fuzz/build.sh [target...]     (default: every target)
#        FUZZ_JOBS=N sets how many build at once (default: one per processor)
# Run:   fuzz/run.sh [seconds] [target...] (seed corpora in fuzz/corpus/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/fuzz"
mkdir -p "$out"
cd "$root"

compiler="${CXX_FUZZ:-clang++}"
flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=undefined -I"$root")

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for file in fuzz/*_fuzzer.cpp; do
    targets+=("$(basename "$file" .cpp)")
  done
fi

# Builds one target; a failure is reported and the other targets go on.
build() {
  local target="$1" file="fuzz/$1.cpp"
  if [ ! -f "$file" ]; then
    echo "$file: no such target" >&2
    return 1
  fi
  if ! grep -q '^// fuzz-sources:' "$file"; then
    echo "$file: no \"// fuzz-sources:\" line names the sources it needs" >&2
    return 1
  fi
  local sources=() pattern matches
  for pattern in $(sed -n 's|^// fuzz-sources:||p' "$file"); do
    matches=($pattern)
    if [ ! -e "${matches[0]}" ]; then
      echo "$file: no file matches $pattern" >&2
      return 1
    fi
    sources+=("${matches[@]}")
  done
  local packages=($(sed -n 's|^// fuzz-packages:||p' "$file")) package_flags=()
  if [ ${#packages[@]} -gt 0 ]; then
    package_flags=($(pkg-config --cflags --libs "${packages[@]}") -fPIC) || return 1
  fi
  echo "building $out/$target"
  "$compiler" "${flags[@]}" "$file" "${sources[@]}" "${package_flags[@]}" -o "$out/$target"
}

# The targets build side by side, one per processor; a failed one is named
# at the end.
jobs="${FUZZ_JOBS:-$(nproc)}"
status="$(mktemp -d)"
trap 'rm -rf "$status"' EXIT
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  { build "$target" || touch "$status/$target"; } &
  running=$((running + 1))
done
wait || true
failed=($(ls "$status"))
if [ ${#failed[@]} -gt 0 ]; then
  echo "not built: ${failed[*]}" >&2
  exit 1
fi
