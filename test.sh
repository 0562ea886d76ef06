#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (headless).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/common.sh

velmora_install_missing
velmora_build

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${VELMORA_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)"
