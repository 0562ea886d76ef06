#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (headless).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/common.sh

velmora_install_missing clang libclang-rt-14-dev x11-utils libfltk1.3-dev libwxgtk3.2-dev
velmora_build

# Short runs of the fuzz targets when clang is there, each on a copy of its
# seed corpus and of the inputs that once failed it; a crash fails the script
# and keeps the input that did it. The fuzz tree is configured every time
# (cheap), so that a change of its flags or options always reaches it.
run_fuzz_targets() {
  local fuzz_dir="${VELMORA_FUZZ_BUILD_DIR:-build-fuzz}"
  # A tree configured with another compiler is made afresh.
  if [ -f "$fuzz_dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++$' "$fuzz_dir/CMakeCache.txt"; then
    rm -rf "$fuzz_dir"
  fi
  cmake -S . -B "$fuzz_dir" -DCMAKE_CXX_COMPILER=clang++ \
    -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >/dev/null
  local target seconds work
  for entry in scanner:60 bmp:20 image:30 gif:30 builder:30 render:30 pagesource:20; do
    target="${entry%%:*}"
    seconds="${entry##*:}"
    cmake --build "$fuzz_dir" -j "$(nproc)" --target "fuzz_$target" >/dev/null
    work="$(mktemp -d)"
    mkdir "$work/corpus" "$work/found"
    cp "fuzz/$target/corpus/"* "$work/corpus/"
    if [ -d "fuzz/$target/regressions" ]; then cp "fuzz/$target/regressions/"* "$work/corpus/"; fi
    # The page targets are seeded with the test pages as well.
    case "$target" in builder | render) cp tests/fixtures/builder/*.htm "$work/corpus/" ;; esac
    # The hand-made pages (forms, image maps, table attributes) seed every page target.
    case "$target" in builder | render | pagesource) cp fuzz/pages/*.htm "$work/corpus/" ;; esac
    # The GIF target is seeded with the disc's own GIFs as well.
    if [ "$target" = gif ]; then find disc -iname '*.gif' -exec cp {} "$work/corpus/" \; ; fi
    echo "Fuzzing $target for $seconds s"
    if ! QT_QPA_PLATFORM=offscreen "$fuzz_dir/fuzz/$target/fuzz_$target" -max_total_time="$seconds" \
           -timeout=20 -malloc_limit_mb=512 -print_final_stats=1 \
           -artifact_prefix="$work/found/" "$work/corpus" >"$work/fuzz.log" 2>&1; then
      tail -n 40 "$work/fuzz.log"
      cp "$work"/found/* . 2>/dev/null || true
      echo "The $target fuzz target failed; the input that did it is kept here as crash-*, timeout-*, leak-* or oom-*" >&2
      rm -rf "$work"
      exit 1
    fi
    grep -E "^Done|DONE" "$work/fuzz.log" || true
    rm -rf "$work"
  done
}

# VELMORA_NO_FUZZ=1 leaves the fuzz runs out, for a quick run at a desk; CI
# does not set it.
if [ "${VELMORA_NO_FUZZ:-0}" != 0 ]; then
  echo "VELMORA_NO_FUZZ is set: the fuzz runs are skipped (their regressions are still replayed by ctest)"
elif command -v clang++ >/dev/null 2>&1; then
  run_fuzz_targets
else
  echo "clang++ not found: the fuzz runs are skipped"
fi

# The test runner's summary comes last.
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${VELMORA_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)"
