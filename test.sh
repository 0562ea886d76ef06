#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (headless).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/common.sh

velmora_install_missing
velmora_build

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${VELMORA_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)"

# A short run of the scanner's fuzz target when clang is there, on a copy of
# its seed corpus; a crash fails the script and keeps the input that did it.
if command -v clang++ >/dev/null 2>&1; then
  echo "Fuzzing the scanner for 60 s"
  fuzz_dir="${VELMORA_FUZZ_BUILD_DIR:-build-fuzz}"
  if [ ! -f "$fuzz_dir/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$fuzz_dir" -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >/dev/null
  fi
  cmake --build "$fuzz_dir" -j "$(nproc)" --target fuzz_scanner >/dev/null
  fuzz_work="$(mktemp -d)"
  trap 'rm -rf "$fuzz_work"' EXIT
  mkdir "$fuzz_work/corpus" "$fuzz_work/found"
  cp fuzz/scanner/corpus/* "$fuzz_work/corpus/"
  if ! "$fuzz_dir/fuzz/scanner/fuzz_scanner" -max_total_time=60 -print_final_stats=1 \
         -artifact_prefix="$fuzz_work/found/" "$fuzz_work/corpus" >"$fuzz_work/fuzz.log" 2>&1; then
    tail -n 40 "$fuzz_work/fuzz.log"
    cp "$fuzz_work"/found/* . 2>/dev/null || true
    echo "The scanner's fuzz target failed; the input that did it is kept here as crash-*, timeout-* or leak-*" >&2
    exit 1
  fi
  grep -E "^Done" "$fuzz_work/fuzz.log" || true
else
  echo "clang++ not found: the scanner's fuzz run is skipped"
fi
