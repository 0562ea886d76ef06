#!/usr/bin/env bash
# Installs what is missing, builds, and starts the launcher on a disc folder
# (the sample disc in disc/ unless another folder is given, from the folder
# run.sh is called in). Options after the disc go to velmora.
set -euo pipefail
here="$(pwd)"
given=("$@")
cd "$(dirname "$0")"
. scripts/common.sh

disc="${1:-disc}"
if [ $# -gt 0 ]; then
  shift
  case "$disc" in
    /*) ;;
    *) disc="$here/$disc" ;;
  esac
fi
if [ ! -d "$disc" ]; then
  echo "run.sh: no such disc folder: $disc" >&2
  exit 2
fi

# The display is checked before anything is built; without one, only what
# the virtual display needs is installed, so that the advice below works.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  velmora_install_packages xvfb xauth
  echo "run.sh: there is no display to open the Velmora window on." >&2
  echo "Start it on a virtual display instead:" >&2
  echo "    xvfb-run -s '-screen 0 1024x768x24' ./run.sh ${given[*]}" >&2
  exit 1
fi

velmora_install_missing
# The page viewer and vesk share the launcher's libraries: building them too
# adds only their own few files.
velmora_build velmora velmora-view vesk
exec "${VELMORA_BUILD_DIR:-build}/launcher/velmora" "$disc" "$@"
